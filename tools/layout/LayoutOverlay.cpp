/*
 * Turns a built room into a picture of its layout in two stages that share nothing but a
 * RoomLayout value. ReadRoomLayout walks the room's anchors and the active item table, converts
 * positions to screen pixels and collects marks and arrows. DrawRoomLayout later paints that
 * snapshot, without looking at the room again. Reading must come while the items still sit at
 * their start anchors, since an item's start is found by looking for the item under the
 * candidates. Screen y grows upwards throughout, so larger values are nearer the top.
 */
#include "tools/layout/LayoutOverlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenShapes.h"
#include "game/content/ItemsData.h"
#include "game/room/Item.h"

namespace tools {
namespace {

using engine::Color;
using engine::Vec2;

constexpr Color StartColour{0.16f, 0.38f, 0.78f, 1};
constexpr Color HelpColour{0.45f, 0.45f, 0.5f, 1};
constexpr Color BinColour{0.35f, 0.35f, 0.38f, 0.9f};
constexpr Color Ink{0.12f, 0.1f, 0.1f, 1};
// Bright colours that stand apart on the rooms' pale pictures, one per item in turn.
constexpr std::array<Color, 8> ItemColours{{{0.86f, 0.16f, 0.16f, 1},
                                            {0.0f, 0.55f, 0.25f, 1},
                                            {0.85f, 0.42f, 0.0f, 1},
                                            {0.55f, 0.2f, 0.75f, 1},
                                            {0.0f, 0.5f, 0.6f, 1},
                                            {0.8f, 0.1f, 0.5f, 1},
                                            {0.45f, 0.35f, 0.1f, 1},
                                            {0.1f, 0.3f, 0.9f, 1}}};
// Ring radius of an end anchor in pixels. DrawArrow and the label clearance use it too, so arrows
// and captions keep their distance when the ring changes size.
constexpr float EndRadius = 13;

// Without a main camera, one world unit becomes 100 pixels around the middle of a 1920x1080
// screen: (1, -2) gives (1060, 340).
Vec2 ToScreen(engine::Vec3 world) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return {world.x * 100 + 960, world.y * 100 + 540};
    engine::Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The chosen start anchor of an entry: the candidate that holds its item.
engine::Transform* StartAnchorOf(engine::Transform& anchors, const std::vector<std::string>& candidates,
                                 const std::string& name) {
    // Candidates are tried in their listed order and the first that holds the item wins. Null
    // means that the item sits at none of them.
    for (const std::string& c : candidates)
        if (engine::Transform* a = anchors.Find(c))
            for (size_t i = 0; i < a->ChildCount(); ++i) {
                engine::Object& child = a->GetChild(i)->GetObject();
                // The name alone is not enough: a child without an Item component is passed over
                // even if it is called the same.
                if (child.Name() == name && child.GetComponent<game::Item>()) return a;
            }
    return nullptr;
}

// Adds the arrows of one item, all leaving from the anchor where it sits now. An item found at
// none of its starts adds no arrow and no entry in endsHere, so its end anchor is captioned with
// the bare anchor name unless another item fills it.
void AddArrows(RoomLayout& layout, engine::Transform& anchors, const std::string& key, const game::ItemData& d,
               Color colour, std::map<std::string, std::string>& endsHere) {
    std::string name = game::TemplateName(key);
    std::vector<std::string> starts = game::SplitKeepEmpty(d.START_POS_ANCHORS);
    engine::Transform* start = StartAnchorOf(anchors, starts, name);
    if (!start) return;
    Vec2 from = ToScreen(start->Position());
    for (const std::string& s : starts)
        if (engine::Transform* other = anchors.Find(s); other && other != start)
            layout.arrows.push_back({from, ToScreen(other->Position()), ItemArrow::Kind::OtherStart, colour});
    // A disposed item has no place to end, so it returns before the end anchors are looked at. Its
    // arrow is grey instead of the item's own colour, and is left out when the room has no Bin.
    if (d.ACTION == game::ItemActionType::dispose) {
        if (engine::Transform* bin = anchors.Find("Bin"))
            layout.arrows.push_back({from, ToScreen(bin->Position()), ItemArrow::Kind::Bin, BinColour});
        return;
    }
    if (!d.END_POS_ANCHOR.empty())
        if (engine::Transform* end = anchors.Find(d.END_POS_ANCHOR)) {
            layout.arrows.push_back({from, ToScreen(end->Position()), ItemArrow::Kind::Main, colour});
            // Recorded for the main end only, so an alternative end is not captioned with this
            // item. A later item with the same main end replaces the name.
            endsHere[d.END_POS_ANCHOR] = name;
        }
    for (const std::string& alt : game::SplitDropEmpty(d.END_POS_ANCHOR2))
        if (engine::Transform* end = anchors.Find(alt))
            layout.arrows.push_back({from, ToScreen(end->Position()), ItemArrow::Kind::Alternative, colour});
}

// The first letter decides: E2 is an end, A is a start.
bool IsEndAnchor(const std::string& name) { return !name.empty() && name[0] == 'E'; }

} // namespace

// The room number picks the scene objects, but the items come from ItemsData::ActiveRoom, which
// must already point at the table of that same room. If the room's root is not found, the result
// carries the number and empty lists, which the caller can test for.
RoomLayout ReadRoomLayout(engine::Runtime& runtime, int room) {
    RoomLayout layout;
    layout.room = room;
    std::string roomName = "Room" + std::to_string(room);
    engine::Object* root = runtime.Find("ImageBG/" + roomName);
    if (!root) return layout;
    engine::Transform& anchors = root->GetTransform();

    std::map<std::string, std::string> endsHere; // end anchor -> the item that belongs there
    std::map<std::string, Color> colourOf;
    size_t next = 0;
    for (const auto& [key, d] : *game::ItemsData::ActiveRoom) {
        // The counter moves on for every item, even one that gets no arrows. The ninth item has
        // next = 8, and 8 % 8 = 0 gives it the first colour again.
        Color colour = ItemColours[next++ % ItemColours.size()];
        // Stored before AddArrows, which may return early, so the ring takes the item's colour
        // even when no arrow leads to it.
        if (!d.END_POS_ANCHOR.empty()) colourOf[d.END_POS_ANCHOR] = colour;
        AddArrows(layout, anchors, key, d, colour, endsHere);
    }

    // May be null, in which case no help marks are added. A help mark copies the end flag of its
    // anchor, which later decides its label's clearance and turn.
    engine::Object* helpRoot = runtime.Find("HelpImageBG/" + roomName);
    for (size_t i = 0; i < anchors.ChildCount(); ++i) {
        engine::Transform& a = *anchors.GetChild(i);
        const std::string& name = a.GetObject().Name();
        // The bin is a target for arrows but gets no mark or caption of its own.
        if (name == "Bin") continue;
        AnchorMark mark{name, ToScreen(a.Position()), name, IsEndAnchor(name)};
        if (mark.end) {
            if (auto it = endsHere.find(name); it != endsHere.end()) mark.caption = name + " " + it->second;
            if (auto it = colourOf.find(name); it != colourOf.end()) mark.color = it->second;
        }
        layout.anchors.push_back(mark);
        // Help images normally sit exactly where their items end; only a help anchor apart is shown.
        if (engine::Transform* h = helpRoot ? helpRoot->GetTransform().Find(name) : nullptr)
            if (Vec2 at = ToScreen(h->Position()); Length(at - mark.at) > 2)
                layout.anchors.push_back({name, at, "help " + name, mark.end, true, HelpColour});
    }
    return layout;
}

namespace {

struct Box {
    float left, bottom, right, top;
    // Strict comparisons, so boxes that merely touch do not overlap: 0 to 10 and 10 to 20 can
    // stand side by side.
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

// Places labels beside their marks, each where it covers no label placed before it.
class LabelPlacer {
public:
    explicit LabelPlacer(engine::DrawBackend& backend) : backend_(backend) {}

    // Earlier labels are never moved, so the order of calls is the order of priority. Text that
    // measures no width is neither drawn nor remembered.
    void Place(const std::string& text, Vec2 mark, float clearance, const engine::LabelStyle& style) {
        Vec2 size = engine::LabelSize(backend_, text, style);
        if (size.x <= 0) return;
        // Offsets run from the mark to the label's centre. A 60x20 label with clearance 13 gets dx
        // = 43 and dy = 23, so its nearest corner lies 13 pixels from the mark both ways.
        float dx = clearance + size.x / 2, dy = clearance + size.y / 2;
        // In order of preference: upper right, upper left, lower right, lower left, then straight
        // above, below, right and left, these four pushed slightly further out.
        const Vec2 offsets[] = {{dx, dy},    {-dx, dy},    {dx, -dy},   {-dx, -dy},
                                {0, dy + 4}, {0, -dy - 4}, {dx + 8, 0}, {-dx - 8, 0}};
        std::optional<Vec2> best;
        for (Vec2 o : offsets) {
            Vec2 c = mark + o;
            Box b{c.x - size.x / 2, c.y - size.y / 2, c.x + size.x / 2, c.y + size.y / 2};
            bool free = std::none_of(placed_.begin(), placed_.end(), [&](const Box& p) { return p.Overlaps(b); });
            // The first position is kept as a fallback and gives way only to a free one. If all
            // eight are taken, the label goes to the upper right and overlaps.
            if (free || !best) best = c;
            if (free) break;
        }
        placed_.push_back({best->x - size.x / 2, best->y - size.y / 2, best->x + size.x / 2, best->y + size.y / 2});
        engine::DrawLabel(backend_, text, *best, style);
    }

private:
    engine::DrawBackend& backend_;
    // Grows with each label drawn, so a placer serves one picture and a new picture needs a new
    // one.
    std::vector<Box> placed_;
};

engine::LabelStyle LabelOf(Color border, int size = 17) {
    engine::LabelStyle s;
    s.text.pixelSize = size;
    s.text.bold = true;
    s.text.color = Ink;
    s.box = {1, 1, 1, 0.88f};
    s.border = border;
    s.padding = 3;
    return s;
}

void DrawArrow(engine::DrawBackend& backend, const ItemArrow& a) {
    Vec2 d = a.to - a.from;
    float len = Length(d);
    // Points closer than a pixel give no usable direction, and a length of zero would break the
    // division below.
    if (len < 1) return;
    Vec2 unit = d * (1 / len);
    // The arrow stops at the end anchor's ring, so that the ring stays readable.
    Vec2 tip = a.to - unit * (EndRadius + 2);
    Color c = a.color;
    switch (a.kind) {
    case ItemArrow::Kind::Main:
        // The line ends 10 pixels before the tip so that it does not poke through the point of the
        // head. From (0, 0) to (100, 0) the tip is at x = 85 and the line ends at 75.
        engine::DrawLine(backend, a.from, tip - unit * 10, 4, c);
        engine::DrawArrowHead(backend, tip, unit, 18, 16, c);
        break;
    case ItemArrow::Kind::Alternative:
        c.a = 0.8f;
        engine::DrawDashedLine(backend, a.from, tip - unit * 10, 3, 14, 9, c);
        engine::DrawArrowHead(backend, tip, unit, 15, 13, c);
        break;
    case ItemArrow::Kind::OtherStart:
        c.a = 0.55f;
        // Runs to the anchor's centre without a head: it links two possible starts and shows no
        // movement.
        engine::DrawDashedLine(backend, a.from, a.to, 2.5f, 3, 6, c);
        break;
    case ItemArrow::Kind::Bin:
        engine::DrawDashedLine(backend, a.from, a.to - unit * 40, 2, 8, 8, c);
        engine::DrawArrowHead(backend, a.to - unit * 30, unit, 12, 10, c);
        break;
    }
}

void DrawMark(engine::DrawBackend& backend, const AnchorMark& m) {
    constexpr Color White{1, 1, 1, 0.95f};
    // Tested before end, because a help mark can have both flags set and must still become a
    // cross.
    if (m.help) {
        engine::DrawLine(backend, m.at + Vec2{-7, -7}, m.at + Vec2{7, 7}, 3, m.color);
        engine::DrawLine(backend, m.at + Vec2{-7, 7}, m.at + Vec2{7, -7}, 3, m.color);
    } else if (m.end) {
        // The wider white ring goes first and leaves a pale rim around the coloured one, which
        // keeps it visible on any background. The start disc below does the same.
        engine::DrawRing(backend, m.at, EndRadius, 7, White);
        engine::DrawRing(backend, m.at, EndRadius, 4, m.color);
        engine::DrawDisc(backend, m.at, 3, m.color);
    } else {
        engine::DrawDisc(backend, m.at, 8, White);
        engine::DrawDisc(backend, m.at, 5.5f, m.color);
    }
}

// Over the top bar, between the clock and the task counter: the part of the picture that says
// least about the layout.
void DrawLegend(engine::DrawBackend& backend, int room) {
    const float left = 272, bottom = 990, width = 560, height = 86;
    backend.DrawQuad(
        backend.WhiteTexture(),
        engine::Quad{
            {{left, bottom + height}, {left + width, bottom + height}, {left + width, bottom}, {left, bottom}}},
        Color{1, 1, 1, 0.92f});
    engine::LabelStyle plain = LabelOf({0, 0, 0, 0}, 17);
    // The panel already supplies the background, so the labels' own box and border are fully
    // transparent.
    plain.box.a = 0;
    plain.text.bold = false;
    auto say = [&](const std::string& text, float x, float y, bool bold = false) {
        engine::LabelStyle s = plain;
        s.text.bold = bold;
        // DrawLabel takes a centre, so half the width is added to make x the left edge: 80 pixels
        // of text at x = 300 are centred on 340.
        Vec2 size = engine::LabelSize(backend, text, s);
        engine::DrawLabel(backend, text, {x + size.x / 2, y}, s);
    };
    float y1 = bottom + height - 22, y2 = bottom + 22, x = left + 12;
    say("Room " + std::to_string(room), x - 4, y1, true);
    // The anchor samples go through DrawMark, so they follow any change to the real marks.
    DrawMark(backend, {"", {x + 90, y1}, "", false});
    say("A start", x + 104, y1);
    DrawMark(backend, {"", {x + 200, y1}, "", true, false, ItemColours[0]});
    say("E end: what belongs", x + 220, y1);
    // The arrow samples here and below repeat the widths, dash lengths and head sizes from
    // DrawArrow by hand; change both together.
    engine::DrawLine(backend, {x + 410, y1}, {x + 440, y1}, 4, ItemColours[1]);
    engine::DrawArrowHead(backend, {x + 456, y1}, {1, 0}, 18, 16, ItemColours[1]);
    say("goes to", x + 462, y1);
    engine::DrawDashedLine(backend, {x, y2}, {x + 40, y2}, 3, 14, 9, ItemColours[1]);
    engine::DrawArrowHead(backend, {x + 54, y2}, {1, 0}, 15, 13, ItemColours[1]);
    say("also fits", x + 60, y2);
    engine::DrawDashedLine(backend, {x + 160, y2}, {x + 204, y2}, 2.5f, 3, 6, ItemColours[1]);
    say("may also start", x + 212, y2);
    engine::DrawDashedLine(backend, {x + 360, y2}, {x + 396, y2}, 2, 8, 8, BinColour);
    engine::DrawArrowHead(backend, {x + 408, y2}, {1, 0}, 12, 10, BinColour);
    say("into the bin", x + 414, y2);
}

} // namespace

// Later layers cover earlier ones: marks hide the arrow ends beneath them, captions lie over both,
// and the legend comes last so that nothing crosses it.
void DrawRoomLayout(engine::DrawBackend& backend, const RoomLayout& layout) {
    for (const ItemArrow& a : layout.arrows) DrawArrow(backend, a);
    for (const AnchorMark& m : layout.anchors) DrawMark(backend, m);
    LabelPlacer labels(backend);
    // End anchors first: their captions say what belongs there and matter most.
    for (bool ends : {true, false})
        for (const AnchorMark& m : layout.anchors)
            if (m.end == ends)
                labels.Place(m.caption, m.at, m.end ? EndRadius : 7,
                             LabelOf(m.end ? m.color : (m.help ? HelpColour : StartColour)));
    DrawLegend(backend, layout.room);
}

} // namespace tools
