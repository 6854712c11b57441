// The SDL back end's sprite textures under a byte budget: pictures not drawn lately are given back
// once the budget is passed, never those of the frame being drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/window/Display.h"
#include "engine/render/Sprite.h"
#include "engine/render/sdl/SdlDrawBackend.h"
#include "tests/support/SdlDisplay.h"

namespace tidytest {
namespace {

// Plain 256 x 256 squares drawn over a whole quad: each one texture of a known size.
constexpr size_t Picture = 256 * 256 * 4;
const nlohmann::json SquareDrawing = {{"size", {256, 256}},
                                      {"shapes", {{{"rect", {0, 0, 256, 256}}, {"fill", "#336699"}}}}};
const engine::Quad quad{{{0, 256}, {256, 256}, {256, 0}, {0, 0}}};

std::vector<engine::Sprite> Squares(size_t count) {
    std::vector<engine::Sprite> sprites(count);
    for (size_t i = 0; i < count; ++i)
        sprites[i] = {"test/" + std::to_string(i), 256, 256, 100, {0.5f, 0.5f}, {}, &SquareDrawing};
    return sprites;
}

TEST(TextureBudgetTest, PicturesNotDrawnLatelyAreGivenBackAboveTheBudget) {
    engine::Display::OpenError error;
    auto display = engine::Display::Open({"test", false, true}, error);
    ASSERT_TRUE(display) << error.message;
    constexpr size_t Budget = 3 * Picture;
    engine::SdlDrawBackend backend(DisplayRenderer(), Budget);
    const std::vector<engine::Sprite> sprites = Squares(8);

    // Four pictures in one frame are all kept, over the budget.
    backend.BeginFrame({0, 0, 0, 1});
    engine::Texture first[4];
    for (int i = 0; i < 4; ++i)
        backend.DrawQuad(first[i] = backend.SpriteTextureAt(sprites[size_t(i)], {256, 256}), quad, {1, 1, 1, 1});
    backend.EndFrame(false);
    EXPECT_EQ(backend.TextureBytes(), 4 * Picture);

    // The next pictures, one a frame, push the old ones out; what is drawn stays.
    for (int frame = 0; frame < 40; ++frame) {
        backend.BeginFrame({0, 0, 0, 1});
        backend.DrawQuad(backend.SpriteTextureAt(sprites[4 + size_t(frame) % 4], {256, 256}), quad, {1, 1, 1, 1});
        backend.DrawQuad(backend.SpriteTextureAt(sprites[0], {256, 256}), quad, {1, 1, 1, 1});
        backend.EndFrame(false);
        EXPECT_LE(backend.TextureBytes(), Budget) << frame;
    }
    // The one drawn every frame was never made again.
    EXPECT_EQ(backend.SpriteTextureAt(sprites[0], {256, 256}).id, first[0].id);
}

// A picture made ahead (a pop-up's, at a room's start) is not given back while others come and go
// over the budget, and the frame that first shows it does not wait; once shown, it is the budget's.
TEST(TextureBudgetTest, PicturesMadeAheadStayUntilShownAndAreShownWithoutWaiting) {
    engine::Display::OpenError error;
    auto display = engine::Display::Open({"test", false, true}, error);
    ASSERT_TRUE(display) << error.message;
    constexpr size_t Budget = 2 * Picture;
    engine::SdlDrawBackend backend(DisplayRenderer(), Budget);
    const std::vector<engine::Sprite> sprites = Squares(6);
    auto frame = [&](const engine::Sprite& sprite) {
        backend.BeginFrame({0, 0, 0, 1});
        backend.DrawQuad(backend.SpriteTextureAt(sprite, {256, 256}), quad, {1, 1, 1, 1});
        backend.EndFrame(false);
        return backend.LastFrameCounts().waited;
    };

    backend.BeginFrame({0, 0, 0, 1});
    backend.Prepare({{&sprites[0], {256, 256}}}, {});
    backend.EndFrame(false);
    backend.FinishPictures();
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(frame(sprites[1 + size_t(i) % 4])) << "each made anew: " << i;
    EXPECT_FALSE(frame(sprites[0])) << "made ahead and kept";
    for (int i = 0; i < 40; ++i) frame(sprites[1 + size_t(i) % 4]);
    EXPECT_TRUE(frame(sprites[0])) << "given back once it was shown and left";
}

} // namespace
} // namespace tidytest
