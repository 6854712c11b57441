// The least a drawn frame can cost on a display: clear, one full-screen texture, present. The
// drawing and memory figures are read against it, so that they say what the game adds.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/render/DrawBackend.h"
#include "engine/render/Sprite.h"

namespace bench {

class FloorFrame {
public:
    // Makes the texture at once, so that drawing only draws.
    explicit FloorFrame(engine::DrawBackend& backend) : backend_(backend) {
        const engine::Vec2 size = engine::Camera::ScreenSize;
        picture_ = {{"size", {size.x, size.y}},
                    {"shapes", {{{"rect", {0, 0, size.x, size.y}}, {"fill", "#6a4c93"}}}}};
        sprite_.path = "bench/floor";
        sprite_.width = size.x;
        sprite_.height = size.y;
        sprite_.drawing = &picture_;
        texture_ = backend_.SpriteTexture(sprite_);
    }

    bool Ready() const { return static_cast<bool>(texture_); }

    void Draw() {
        const engine::Vec2 size = engine::Camera::ScreenSize;
        backend_.BeginFrame(engine::Color{0, 0, 0, 1});
        backend_.DrawQuad(texture_, {{{0, size.y}, {size.x, size.y}, {size.x, 0}, {0, 0}}}, engine::Color{1, 1, 1, 1});
        backend_.EndFrame(true);
    }

private:
    engine::DrawBackend& backend_;
    nlohmann::json picture_;
    engine::Sprite sprite_;
    engine::Texture texture_;
};

} // namespace bench
