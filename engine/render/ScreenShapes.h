// Plain shapes and free text on top of a frame, in reference-screen pixels (origin lower left,
// y up), through any drawing back end: lines (solid or dashed), arrow heads, discs, rings and
// labels on a box. For overlays that explain a picture (tools, debug views); sprites are the
// game's own look.
#pragma once

#include <string>

#include "engine/render/DrawBackend.h"

namespace engine {

void DrawLine(DrawBackend& backend, Vec2 from, Vec2 to, float width, Color color);
// Dashes of `dash` pixels with gaps of `gap` between them, the first one starting at `from`.
void DrawDashedLine(DrawBackend& backend, Vec2 from, Vec2 to, float width, float dash, float gap, Color color);
// A filled triangle with its point at `tip`, pointing along `direction`.
void DrawArrowHead(DrawBackend& backend, Vec2 tip, Vec2 direction, float length, float width, Color color);
void DrawDisc(DrawBackend& backend, Vec2 centre, float radius, Color color);
void DrawRing(DrawBackend& backend, Vec2 centre, float radius, float width, Color color);

struct LabelStyle {
    TextStyle text;
    Color box{1, 1, 1, 0.85f}; // alpha 0: no box
    Color border{0, 0, 0, 0};  // alpha 0: no border
    float padding = 4;
};

// A text centred on `centre` on its box; the box's size, none when the text cannot be drawn.
Vec2 DrawLabel(DrawBackend& backend, const std::string& text, Vec2 centre, const LabelStyle& style);
// The size DrawLabel would give the text's box.
Vec2 LabelSize(DrawBackend& backend, const std::string& text, const LabelStyle& style);

} // namespace engine
