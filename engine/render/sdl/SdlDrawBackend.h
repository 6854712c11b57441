// The SDL2 drawing back end: textured quads through SDL_RenderGeometry onto a renderer (a window's
// or an offscreen one), the reference view fitted into the renderer's output and the screen
// going on around it to the output's edges. Back-end
// internal: only engine/platform's window code makes one.
//
// What keeps SDL's software renderer fast: drawings are rasterised at the size they are shown at
// (and again after a resize, a few per frame), so that quads are copied unscaled; textures are in
// the window's own pixel format; opaque pictures are copied without blending; and the frame is
// filled once, or not at all when its first picture is opaque and covers the view. Textures not
// drawn lately are given back when their bytes pass a budget.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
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
    // Bytes of sprite textures kept once they are not drawn (a frame's own are kept even above it).
    static constexpr size_t DefaultTextureBudget = size_t{16} << 20;

    // The renderer outlives the back end.
    explicit SdlDrawBackend(SDL_Renderer* renderer, size_t textureBudget = DefaultTextureBudget);
    ~SdlDrawBackend() override;
    SdlDrawBackend(const SdlDrawBackend&) = delete;
    SdlDrawBackend& operator=(const SdlDrawBackend&) = delete;

    void BeginFrame(Color background) override;
    Texture SpriteTexture(const Sprite& sprite) override;
    Texture SpriteTextureAt(const Sprite& sprite, Vec2 shown) override;
    void Want(const Sprite& sprite, Vec2 shown) override;
    void MakeWanted() override;
    Texture TextTexture(const std::string& text, const TextStyle& style) override;
    Texture WhiteTexture() override;
    Texture DotTexture() override;
    void SetClip(const std::optional<Rect>& clip) override;
    void DrawQuad(Texture texture, const Quad& quad, Color tint) override;
    Rect ShownArea() const override { return box_.Shown(); }
    void EndFrame(bool present) override;
    Result<void> SaveScreenshot(const std::filesystem::path& file) override;

    size_t TextureBytes() const { return textureBytes_; }
    // Off: every quad is drawn every frame (no layer of what stays the same).
    void SetLayered(bool on) {
        layered_ = on && layered_;
        if (!layered_) DropLayer();
    }
    // Off: drawings are made at their own size and scaled when drawn, as pictures files are.
    void SetPicturesAtShownSize(bool on) { atShownSize_ = on; }

private:
    struct CachedText {
        Texture texture;
        uint64_t lastUsed = 0;
    };
    struct Slot {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0; // pixels
        bool opaque = false;
        bool blending = true; // the blend mode set on it
        uint64_t lastUsed = 0;
    };
    // One sprite's texture at one size in pixels; none where it cannot be made.
    struct Sized {
        int width = 0, height = 0;
        Texture texture;
    };
    // A size asked for that is not made yet: since which frame, and when last.
    struct Wanted {
        int width = 0, height = 0;
        uint64_t since = 0, last = 0;
    };
    struct SpriteTextures {
        std::vector<Sized> sizes;
        std::vector<Wanted> wanted;
        bool broken = false; // cannot be made at any size
        bool tagged = false; // shows names or lettering in the language it was made in
    };
    Texture Keep(SDL_Texture* texture, int width, int height, bool opaque, float shownWidth, float shownHeight);
    // Turns the pixels into the texture's format on the way.
    Texture FromPixels(Pixels& pixels);
    Texture MakeSprite(const Sprite& sprite, int width, int height, SpriteTextures& entry);
    void Release(Texture texture);
    void Flush();
    void FillPending();
    void DoBeginFrame(Color background, bool draw = true);
    void DoSetClip(const std::optional<Rect>& clip);
    void DoDrawQuad(Texture texture, const Quad& quad, Color tint);
    // A frame as asked for, drawn at its end.
    struct Command {
        enum class Kind { Begin, Clip, Quad } kind;
        Texture texture;
        Quad quad;
        Color color; // the background or the tint
        std::optional<Rect> clip;
        bool operator==(const Command& o) const;
    };
    void Replay(size_t from, size_t to);
    void DrawRecorded();
    void ForgetLayer();
    void DropLayer();
    void PurgeTexts();
    void PurgeSprites();
    void ForgetTagged();

    SDL_Renderer* renderer_;
    size_t textureBudget_;
    bool atShownSize_ = true;
    bool layered_ = false; // software renderer: frames are recorded, their steady start kept in a layer
    std::vector<Command> frame_cmds_, last_cmds_, last_layer_;
    SDL_Texture* layer_ = nullptr;
    int layerWidth_ = 0, layerHeight_ = 0;
    size_t layerLength_ = 0, lastSame_ = 0;
    int steady_ = 0;
    bool layerValid_ = false;
    Uint32 opaqueFormat_ = SDL_PIXELFORMAT_RGBA32, alphaFormat_ = SDL_PIXELFORMAT_RGBA32;

    FontCache fonts_;
    Letterbox box_;
    SDL_Rect view_{0, 0, 0, 0};
    float textScale_ = 1;
    uint64_t frame_ = 0;
    uint64_t textsGeneration_ = 0; // of the names the tagged pictures show

    std::vector<Slot> textures_; // by id - 1; null where released
    std::vector<uint32_t> freeIds_;
    size_t textureBytes_ = 0;
    std::unordered_map<std::string, SpriteTextures> sprites_;
    // Drawings to make before the frame: shown for the first time.
    struct Missing {
        const Sprite* sprite;
        int width, height;
    };
    std::vector<Missing> missing_;
    Uint64 resizeSpent_ = 0; // performance counter ticks spent this frame on new sizes
    bool fillPending_ = false, clipped_ = false;
    SDL_Color fill_{0, 0, 0, 255};
    std::unordered_map<std::string, CachedText> texts_;
    Texture white_, dot_;

    uint32_t batchTexture_ = 0;
    bool batchBlends_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace engine
