// What a room's layout picture shows over the room as the game builds it: every anchor with its
// name, and for every item an arrow from where it starts to where it belongs (dashed to the other
// places that also take it, dotted to the other places where it may start, grey to the bin).
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/DrawBackend.h"

namespace engine {
class Runtime;
}

namespace tools {

struct AnchorMark {
    std::string name;
    engine::Vec2 at;     // reference-screen pixels
    std::string caption; // what ends there ("E2 Pillow_A"), or the name alone
    bool end = false;
    bool help = false; // a help-image anchor that lies apart from its item anchor
    engine::Color color{0.2f, 0.4f, 0.8f, 1};
};

struct ItemArrow {
    engine::Vec2 from, to;
    enum class Kind { Main, Alternative, OtherStart, Bin } kind = Kind::Main;
    engine::Color color;
};

struct RoomLayout {
    int room = 0;
    std::vector<AnchorMark> anchors;
    std::vector<ItemArrow> arrows;
};

// The layout of the room that the runtime has built; an empty anchor list when it has none.
RoomLayout ReadRoomLayout(engine::Runtime& runtime, int room);

// Draws the layout over the frame, with a legend over the top bar.
void DrawRoomLayout(engine::DrawBackend& backend, const RoomLayout& layout);

} // namespace tools
