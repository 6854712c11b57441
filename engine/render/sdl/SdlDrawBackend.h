// The SDL2 drawing back end: textured quads through SDL_RenderGeometry onto a renderer (a window's
// or an offscreen one), the reference view letterboxed into the renderer's output. Back-end
// internal: only engine/platform's window code makes one.
#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawBackend.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Pixels.h"
#include "engine/render/sdl/Fonts.h"

namespace engine {

class SdlDrawBackend : public DrawBackend {
public:
    // The renderer outlives the back end.
    explicit SdlDrawBackend(SDL_Renderer* renderer);
    ~SdlDrawBackend() override;
    SdlDrawBackend(const SdlDrawBackend&) = delete;
    SdlDrawBackend& operator=(const SdlDrawBackend&) = delete;

    void BeginFrame(Color background) override;
    Texture SpriteTexture(const Sprite& sprite) override;
    Texture TextTexture(const std::string& text, const TextStyle& style) override;
    Texture WhiteTexture() override;
    Texture DotTexture() override;
    void SetClip(const std::optional<Rect>& clip) override;
    void DrawQuad(Texture texture, const Quad& quad, Color tint) override;
    void EndFrame(bool present) override;
    Result<void> SaveScreenshot(const std::filesystem::path& file) override;

private:
    struct CachedText {
        Texture texture;
        uint64_t lastUsed = 0;
    };
    Texture Keep(SDL_Texture* texture, float width, float height);
    Texture FromPixels(const Pixels& pixels);
    void Release(Texture texture);
    void Flush();
    void PurgeTexts();

    SDL_Renderer* renderer_;
    FontCache fonts_;
    Letterbox box_;
    SDL_Rect view_{0, 0, 0, 0};
    float textScale_ = 1;
    uint64_t frame_ = 0;

    std::vector<SDL_Texture*> textures_; // by id - 1; null where released
    std::vector<uint32_t> freeIds_;
    std::unordered_map<std::string, Texture> sprites_; // none where a sprite cannot be made
    std::unordered_map<std::string, CachedText> texts_;
    Texture white_, dot_;

    uint32_t batchTexture_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace engine
