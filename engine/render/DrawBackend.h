// The drawing back ends: what a frame asks of them. The frame (FrameDraw.h) turns the draw list
// into textured quads in reference-screen pixels (1920 x 1080, origin lower left, y up); a back
// end maps them onto its output. Two back ends: SDL2 (a window or an offscreen surface) and null.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Result.h"

namespace engine {

struct Sprite;

// A texture of the back end; id 0 is none (nothing is drawn with it).
struct Texture {
    uint32_t id = 0;
    float width = 0, height = 0; // pixels of the picture; for texts and drawings, the reference pixels it is shown at
    explicit operator bool() const { return id != 0; }
};

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextStyle {
    int pixelSize = 36;
    bool bold = false;
    Color color;
    int wrapWidth = 0; // pixels; 0: break only at new lines
    TextAlign alignment = TextAlign::MiddleCenter;
};

// Corners of a quad in reference-screen pixels, in the order of the texture's top left, top right,
// bottom right and bottom left, so that mirroring is only a different order.
struct Quad {
    Vec2 corner[4];
};

class DrawBackend {
public:
    virtual ~DrawBackend() = default;

    virtual void BeginFrame(Color background) = 0;
    // Textures are made on first use and kept; a sprite that cannot be made gives none (logged once).
    virtual Texture SpriteTexture(const Sprite& sprite) = 0;
    // The sprite's texture for a quad of this size (reference pixels): a back end may make one at
    // the size it is shown at, so that it is drawn without scaling.
    virtual Texture SpriteTextureAt(const Sprite& sprite, Vec2 shown) {
        (void)shown;
        return SpriteTexture(sprite);
    }
    // Told, before a frame is drawn, the pictures it will draw at their sizes, a back end may make
    // the missing ones all at once (on several threads) in MakeWanted.
    virtual void Want(const Sprite& sprite, Vec2 shown) {
        (void)sprite;
        (void)shown;
    }
    virtual void MakeWanted() {}
    // For many small turning things (confetti): the sprite drawn into a square turned by `turn` of
    // TurnSteps steps (counterclockwise), to be drawn upright, made at about `side` reference pixels
    // across. A back end that copies upright pictures much faster than it draws turned ones gives
    // it once it is made; its width and height are the picture's box as a share of the square's
    // side. None: draw the turned quad.
    static constexpr int TurnSteps = 32;
    virtual Texture TurnedSpriteTexture(const Sprite& sprite, int turn, float side) {
        (void)sprite;
        (void)turn;
        (void)side;
        return {};
    }
    virtual Texture TextTexture(const std::string& text, const TextStyle& style) = 0;
    // What a scene will show later (a pop-up not open yet), at the sizes it would be shown at: a
    // back end may make it now (the pictures on other threads) and keep it until it is shown, so
    // that the frame that first shows it does not wait. Each call takes the place of the last.
    struct PictureAhead {
        const Sprite* sprite;
        Vec2 shown;
        bool ownSize = false; // as SpriteTexture gives it (a particle's), not at `shown`
    };
    struct TextAhead {
        std::string text;
        TextStyle style;
    };
    virtual void Prepare(const std::vector<PictureAhead>& pictures, const std::vector<TextAhead>& texts) {
        (void)pictures;
        (void)texts;
    }
    // A white texel (plain rectangles) and a soft round dot (particles without a sprite).
    virtual Texture WhiteTexture() = 0;
    virtual Texture DotTexture() = 0;
    // Clips what follows to a rectangle of the reference screen; none: the whole view.
    virtual void SetClip(const std::optional<Rect>& clip) = 0;
    virtual void DrawQuad(Texture texture, const Quad& quad, Color tint) = 0;
    // The part of the reference screen its output shows (a window of another shape shows more
    // than the 1920 x 1080 at two sides): what lies wholly outside it is not drawn.
    virtual Rect ShownArea() const { return {0, 0, 1920, 1080}; }
    // Shows the frame (a window presents it; waits for vsync where there is one).
    virtual void EndFrame(bool present) = 0;
    // The last frame drawn, the whole output as shown (letterbox bars included).
    virtual Result<void> SaveScreenshot(const std::filesystem::path& file) = 0;
};

// Headless: draws nothing, makes no textures.
class NullDrawBackend : public DrawBackend {
public:
    void BeginFrame(Color) override {}
    Texture SpriteTexture(const Sprite&) override { return {}; }
    Texture TextTexture(const std::string&, const TextStyle&) override { return {}; }
    Texture WhiteTexture() override { return {}; }
    Texture DotTexture() override { return {}; }
    void SetClip(const std::optional<Rect>&) override {}
    void DrawQuad(Texture, const Quad&, Color) override {}
    void EndFrame(bool) override {}
    Result<void> SaveScreenshot(const std::filesystem::path&) override {
        return Error{"a headless run draws no frames"};
    }
};

} // namespace engine
