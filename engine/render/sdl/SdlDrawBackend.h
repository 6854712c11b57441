// The SDL2 drawing back end: textured quads through SDL_RenderGeometry onto a renderer (a window's
// or an offscreen one), the reference view fitted into the renderer's output and the screen going
// on around it to the output's edges. Back-end internal: only engine/window's code makes one.
//
// What keeps SDL's software renderer fast: drawings are rasterised at the size they are shown at
// (a new size on worker threads, the old picture scaled until it is in), turned and mirrored ones
// as they are shown once their turn holds, so that quads are copied unscaled; textures are in the
// window's own pixel format; opaque pictures are copied without blending. The window keeps the
// last frame: only the parts that changed are drawn again, each from a still layer that holds
// what has not changed (at every pixel, all that lies below the first thing that changes) and then
// what lies above it there. Textures not drawn lately are given back when their bytes pass a
// budget that grows with the window.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/FrameChanges.h"
#include "engine/render/DrawBackend.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Pixels.h"
#include "engine/render/sdl/Fonts.h"
#include "engine/render/sdl/RasterWorkers.h"

namespace engine {

class SdlDrawBackend : public DrawBackend {
public:
    // Bytes of sprite textures kept once they are not drawn (a frame's own are kept even above it)
    // for a 1920 x 1080 output; larger outputs have it in proportion to their pixels.
    static constexpr size_t DefaultTextureBudget = size_t{16} << 20;

    // The renderer outlives the back end. A budget of 0: the default, grown with the output.
    explicit SdlDrawBackend(SDL_Renderer* renderer, size_t textureBudget = 0);
    ~SdlDrawBackend() override;
    SdlDrawBackend(const SdlDrawBackend&) = delete;
    SdlDrawBackend& operator=(const SdlDrawBackend&) = delete;

    void BeginFrame(Color background) override;
    Texture SpriteTexture(const Sprite& sprite) override;
    Texture SpriteTextureAt(const Sprite& sprite, Vec2 shown) override;
    void Want(const Sprite& sprite, Vec2 shown) override;
    void MakeWanted() override;
    Texture TurnedSpriteTexture(const Sprite& sprite, int turn, float side) override;
    Texture TextTexture(const std::string& text, const TextStyle& style) override;
    void Prepare(const std::vector<PictureAhead>& pictures, const std::vector<TextAhead>& texts) override;
    Texture WhiteTexture() override;
    Texture DotTexture() override;
    void SetClip(const std::optional<Rect>& clip) override;
    void DrawQuad(Texture texture, const Quad& quad, Color tint) override;
    Rect ShownArea() const override { return box_.Shown(); }
    void EndFrame(bool present) override;
    Result<void> SaveScreenshot(const std::filesystem::path& file) override;

    size_t TextureBytes() const { return textureBytes_; }
    size_t TextureBudget() const;
    // The window's pixels were lost (uncovered, restored): the next frame is drawn and shown whole.
    void Invalidate() { whole_ = true; }

    // For tests and tools. Off: every quad is drawn as it comes, nothing kept from frame to frame
    // (as on an accelerated renderer).
    void SetLayered(bool on);
    // On: every frame is drawn whole, from nothing, but from the same pictures as a layered one.
    void SetRedrawAll(bool on) { redrawAll_ = on; }
    // On: the pictures asked for in a frame are in from the next frame on, however fast the
    // threads are (so that two back ends draw the same frames).
    void SetWaitForPictures(bool on) { waitForPictures_ = on; }
    // Waits for the pictures being made and puts them in.
    void FinishPictures();
    // Off: drawings are made at their own size and scaled when drawn, as picture files are.
    void SetPicturesAtShownSize(bool on) { atShownSize_ = on; }
    // Quads drawn by the last frame, counted by what they cost (for benchmarks).
    struct FrameCounts {
        size_t quads = 0, drawn = 0, parts = 0;
        long pixels = 0;     // of the parts drawn again, the layer's included
        bool waited = false; // for a picture shown for the first time, made on the workers
    };
    const FrameCounts& LastFrameCounts() const { return counts_; }

private:
    struct CachedText {
        Texture texture;
        uint64_t lastUsed = 0;
        bool ahead = false; // made ahead of being shown: kept until it is
    };
    struct Slot {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0; // pixels
        bool opaque = false;
        bool blending = true; // the blend mode set on it
        uint64_t lastUsed = 0;
        uint64_t serial = 0; // never the same for two textures
        std::string sprite;  // the drawing it shows, for its turned pictures
    };
    // The turn of a quad: its top and left edges in window pixels, in eighths of a pixel; or one
    // of the fixed turns (`step`), at whatever size it was made.
    struct TurnKey {
        int ax = 0, ay = 0, bx = 0, by = 0;
        int step = -1;
        friend bool operator==(const TurnKey&, const TurnKey&) = default;
    };
    // One sprite's texture at one size in pixels (and, turned, as that turn shows it); none where
    // it cannot be made.
    struct Sized {
        int width = 0, height = 0;
        std::optional<TurnKey> turn;
        Vec2 phase;            // turned: where in its pixel the quad's first corner lay
        int left = 0, top = 0; // turned: the picture's top left from that pixel
        Texture texture;
        bool ahead = false; // made ahead of being shown: not given back until it is
    };
    // A size asked for that is not made yet: since which frame, and when last.
    struct Wanted {
        int width = 0, height = 0;
        std::optional<TurnKey> turn;
        uint64_t since = 0, last = 0;
    };
    struct SpriteTextures {
        std::vector<Sized> sizes;
        std::vector<Wanted> wanted;
        bool broken = false; // cannot be made at any size
        bool tagged = false; // shows names or lettering in the language it was made in
        // The sprite as last shown, for its turned pictures (valid in that frame only).
        const Sprite* shown = nullptr;
        uint64_t shownFrame = 0;
    };
    // A picture being made on the workers.
    struct Making {
        std::string sprite;
        int width = 0, height = 0;
        std::optional<TurnKey> turn;
        Vec2 phase;
        bool ahead = false;
    };
    // A frame's quad as recorded, to be drawn at its end.
    struct Recorded {
        uint32_t id; // its texture
        SDL_Color color;
    };

    // Texts not drawn for this many frames give their textures back (a countdown makes a new one
    // every second); so do the sizes of a sprite it is no longer shown at.
    static constexpr uint64_t TextKeepFrames = 120;

    static Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
    static int ToPixels(float v) { return static_cast<int>(std::lround(v)); }

    Texture Keep(SDL_Texture* texture, int width, int height, bool opaque, float shownWidth, float shownHeight,
                 const std::string& sprite = {});
    Texture FromPixels(Pixels& pixels);
    Texture MakePictureFile(const Sprite& sprite, SpriteTextures& entry);
    void Release(Texture texture);
    void PurgeTexts();
    void PurgeSprites();
    void ForgetTagged();
    void MakeRoom(size_t needed);
    void GiveBack(const std::function<bool(uint64_t)>& give);
    size_t Bytes(Texture texture) const;
    Uint32 FormatFor(bool opaque) const { return opaque ? opaqueFormat_ : alphaFormat_; }
    PixelLayout Layout(bool opaque) const;

    // Pictures made on the worker threads.
    RasterWorkers& Workers();
    uint64_t Make(const Sprite& sprite, int width, int height, const std::optional<TurnKey>& turn = {}, Vec2 top = {},
                  Vec2 left = {}, Vec2 phase = {});
    std::optional<uint64_t> BeingMade(const std::string& sprite, int width, int height,
                                      const std::optional<TurnKey>& turn) const;
    void PutIn(std::vector<RasterResult> results);
    // Waits for pictures inside a frame (counted for it).
    std::vector<RasterResult> WaitFor(const std::vector<uint64_t>& tickets);
    std::string TextKey(const std::string& text, const TextStyle& style) const;
    // The upright texture of the size nearest to this one; `tried`: one of about that size was made or failed.
    static const Sized* Nearest(const SpriteTextures& entry, int width, int height, bool* tried = nullptr);
    // Whether a size asked for has been asked for long enough to be made.
    bool WantedLongEnough(SpriteTextures& entry, int width, int height, const std::optional<TurnKey>& turn);

    // Drawing as asked (an accelerated renderer, or layering off).
    void DoBeginFrame(Color background);
    void DoSetClip(const std::optional<Rect>& clip);
    void DoDrawQuad(Texture texture, const Quad& quad, Color tint);
    void FillPending();
    void Flush();
    void Batch(uint32_t texture, bool blends, const Vec2 corner[4], SDL_Color color);
    bool FillUpright(bool blends, const Vec2 corner[4], SDL_Color color);

    // Drawing from the record, where it changed (SdlFrameRedraw.cpp).
    void Measure();
    void Record(Texture texture, const Quad& quad, Color tint);
    bool TurnedPicture(uint32_t& texture, Vec2 corner[4]);
    void DrawPlanned();
    void DrawPart(const PixelRect& part, const std::vector<char>& drawn, bool fromLayer);
    bool MakeLayer(int width, int height);
    void Present();
    void DropLayer();

    SDL_Renderer* renderer_;
    size_t textureBudget_;
    bool atShownSize_ = true;
    bool layered_ = false;                 // software renderer: the window keeps the last frame, parts drawn again
    SDL_Window* softwareWindow_ = nullptr; // the window whose own pixels the software renderer draws
    bool redrawAll_ = false, waitForPictures_ = false;
    bool layerPossible_ = true;
    Uint32 opaqueFormat_ = SDL_PIXELFORMAT_RGBA32, alphaFormat_ = SDL_PIXELFORMAT_RGBA32;

    // The frame being recorded and the planner that compares it with the last one.
    std::vector<FrameQuad> quads_;
    std::vector<Recorded> recorded_;
    PixelRect recordClip_;
    SDL_Color background_{0, 0, 0, 255}, lastBackground_{0, 0, 0, 0};
    int outputWidth_ = 0, outputHeight_ = 0;
    bool whole_ = true;
    FramePlanner planner_;
    // What the last frame drew on the window, to be shown; more parts than this are shown whole.
    static constexpr size_t MaxShownParts = FramePlanner::MaxRects;
    bool shownWhole_ = true;
    std::vector<SDL_Rect> shownParts_;
    SDL_Texture* layer_ = nullptr;
    int layerWidth_ = 0, layerHeight_ = 0;
    FrameCounts counts_;
    bool waited_ = false; // in the frame being drawn

    FontCache fonts_;
    Letterbox box_;
    SDL_Rect view_{0, 0, 0, 0};
    float textScale_ = 1;
    uint64_t frame_ = 0;
    uint64_t textsGeneration_ = 0; // of the names the tagged pictures show

    std::vector<Slot> textures_; // by id - 1; null where released
    std::vector<uint32_t> freeIds_;
    uint64_t nextSerial_ = 1;
    size_t textureBytes_ = 0;
    std::unordered_map<std::string, SpriteTextures> sprites_;
    // Drawings a frame shows for the first time: made together before it is drawn.
    struct Missing {
        const Sprite* sprite;
        int width, height;
    };
    std::vector<Missing> missing_;
    std::unordered_map<uint64_t, Making> making_; // by ticket
    std::unique_ptr<RasterWorkers> workers_;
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
