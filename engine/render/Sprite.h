// Sprites: pictures addressed by resource path ("BGCompressed/Room1", "Items/Room1/Pillow_A").
// A sprite is a PNG file (resources/<path>.png) or, until a picture exists, a drawing described in
// data (resources/<path>.art.json or the "art" section of a catalogue). Headless runs never draw,
// but a sprite always has its size, which renderers and colliders use.
//
// A drawing: {"size": [w, h], "ppu": 100, "pivot": [0.5, 0.5], "shapes": [...]} in pixels with the
// origin at the top left; shapes are {"rect": [x, y, w, h], "radius": r}, {"ellipse": [cx, cy, rx, ry]},
// {"line": [x1, y1, x2, y2]}, {"poly": [[x, y], ...]}, {"text": "Pillow", "at": [x, y], "size": 20},
// each with "fill" and/or "stroke" colours and a stroke "width" (default 2), drawn in order.
// Strokes straddle the outline; lines have round ends and take "stroke" (or "fill"); a label is
// centred on "at", DejaVu Sans, "bold" optional, in its "fill" (default black), turned by "angle"
// degrees (counter-clockwise as seen; pictures stored turned turn their labels too); with a "key" it
// shows that text of the player's language, made smaller where wider than "fit". A {"tag": key, ...}
// is a plate with a name in the player's language on it (DrawingRaster.h). The pivot is the
// point on the object's position, as parts of the width from the left and the height from the bottom.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/Math.h"
#include "engine/base/Result.h"
#include "engine/core/FieldCodec.h"

namespace engine {

class Runtime;

struct Sprite {
    std::string path;
    float width = 0, height = 0; // pixels
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    std::filesystem::path pngFile;           // set for pictures
    const nlohmann::json* drawing = nullptr; // set for drawings (owned by the content cache)

    Vec2 SizeInUnits() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

using SpriteRef = std::shared_ptr<const Sprite>;

// Loads and keeps sprites by path, once each.
class SpriteLibrary {
public:
    explicit SpriteLibrary(Runtime& runtime) : runtime_(runtime) {}
    Result<SpriteRef> TryLoad(std::string_view path);
    // Null, with an error in the log, when the sprite does not exist.
    SpriteRef Load(std::string_view path);

private:
    Runtime& runtime_;
    std::map<std::string, SpriteRef, std::less<>> cache_;
};

// A drawing description's size, pixels per unit and pivot into `sprite`, which then points at it;
// the error names the file and the place.
Result<void> ReadDrawingSprite(const nlohmann::json& art, const std::string& file, Sprite& sprite);

// The current runtime's sprite by path (null and logged when missing).
SpriteRef LoadSprite(std::string_view path);

template <>
struct FieldCodec<SpriteRef> {
    static const char* Kind() { return "sprite"; }
    static bool Read(const nlohmann::json& j, SpriteRef& out, LoadContext& ctx);
    static nlohmann::json Write(const SpriteRef& s) { return s ? nlohmann::json(s->path) : nlohmann::json(nullptr); }
};

} // namespace engine
