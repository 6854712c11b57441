// Drawings described in data (Sprite.h) rasterised at their pixel size or any other, antialiased. The SDL back
// end turns the result into a texture once per sprite; tools and tests read the pixels directly.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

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

// How a drawing's label comes out in the drawings' font at a pixel size: its widest line, the
// height of all its lines and the height of a capital letter, in pixels. Nothing when the font
// does not open.
struct LabelExtent {
    float width = 0, height = 0, capHeight = 0;
};
std::optional<LabelExtent> MeasureLabel(std::string_view text, float pixelSize, bool bold, FontCache* fonts = nullptr);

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
