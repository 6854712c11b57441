// Drawings described in data (Sprite.h) rasterised at their pixel size or any other, antialiased. The SDL back
// end turns the result into a texture once per sprite; tools and tests read the pixels directly.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Math.h"
#include "engine/base/Result.h"
#include "engine/render/Pixels.h"

namespace engine {

class FontCache;

struct RasterizedDrawing {
    Pixels pixels;
    // Shapes that could not be drawn, each naming the place ("where: shapes/3: ..."); the rest are drawn.
    std::vector<std::string> errors;
};

// Fails only when the drawing has no usable size. Labels need fonts: without a cache one is
// opened for this call. A width and height draw it scaled to that many pixels (the size it is
// shown at, so that the picture is crisp and needs no scaling when drawn); 0: its own size.
Result<RasterizedDrawing> RasterizeDrawing(const nlohmann::json& drawing, std::string_view where,
                                           FontCache* fonts = nullptr, int width = 0, int height = 0);
// Only `rows` of its rows from `firstRow` (-1: to the bottom), as they are in the whole picture:
// bands made apart and put together are the picture.
Result<RasterizedDrawing> RasterizeDrawingRows(const nlohmann::json& drawing, std::string_view where, FontCache* fonts,
                                               int width, int height, int firstRow, int rows);

// A font cache for many measurements in a row (each call without one opens the fonts anew).
std::shared_ptr<FontCache> MakeFontCache();

// How a drawing's label comes out in the drawings' font at a pixel size: its widest line, the
// height of all its lines and the height of a capital letter, in pixels. Nothing when the font
// does not open.
struct LabelExtent {
    float width = 0, height = 0, capHeight = 0;
};
std::optional<LabelExtent> MeasureLabel(std::string_view text, float pixelSize, bool bold, FontCache* fonts = nullptr);

// How a text comes out in the drawings' font at a pixel size, wrapped at `wrapWidth` pixels as the
// canvas wraps texts (0: only at its line breaks): its picture's size, and its widest word, which
// no wrapping shortens.
struct WrappedExtent {
    float width = 0, height = 0, widestWord = 0, lineHeight = 0;
};
std::optional<WrappedExtent> MeasureWrapped(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                            FontCache* fonts = nullptr);

// The characters of a text that the drawings' font has no picture of ("\u0416"), each once;
// nothing when the font does not open.
std::vector<std::string> MissingCharacters(const std::string& text, bool bold, FontCache* fonts = nullptr);

// A tag: a plate sized around a name in the player's language, {"tag": "item.sock", "text": "Sock",
// "at": [x, top], "size": 20.5, "wrap": 118, "pad": [16, 7], "ink": "#3a2e2a"} with the plate's
// "fill", "stroke", "width" and "radius". It shows the key's text in the current language, or
// "text" where no table has the key; a name wider than "wrap" goes on two lines, at the space
// nearest its middle; the plate hangs from "at", its top centre. In the drawing's pixels.
struct TagLayout {
    std::string text; // as drawn, with its line break
    Rect plate;
    Vec2 centre; // of the text
    LabelExtent extent;
};
// The text a tag shows now.
std::string TagText(const nlohmann::json& tag);
// How the tag lays out `text`; the error names what is wrong with the shape.
Result<TagLayout> LayOutTag(const nlohmann::json& tag, const std::string& text, FontCache* fonts = nullptr);

// What drawing these would report (bad shapes, colours, sizes, labels), found by making one row of each.
struct NamedDrawing {
    const nlohmann::json* drawing;
    std::string where;
};
std::vector<std::string> DrawingProblems(const std::vector<NamedDrawing>& drawings);

// The folder of the label fonts (DejaVuSans.ttf and DejaVuSans-Bold.ttf); Debian's by default.
void SetFontFolder(std::filesystem::path folder);
const std::filesystem::path& FontFolder();
// A font file that is missing or cannot be opened, each a line; empty when labels can be drawn.
std::vector<std::string> FontProblems();

} // namespace engine
