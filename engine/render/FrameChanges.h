// What changed between two frames of quads, for a back end that keeps its last frame on screen and
// draws again only where something changed: the rectangles to draw again (each changed quad's old
// and new bounds, merged where they overlap much; the whole view when most of it changed), and
// which quads can stay in a still layer below the rest (those unchanged for a few frames that lie
// above nothing that changes). Window pixels, origin top left.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // [x0, x1) x [y0, y1)

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long Area() const { return Empty() ? 0 : static_cast<long>(x1 - x0) * static_cast<long>(y1 - y0); }
    bool Intersects(const PixelRect& o) const {
        return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    bool Contains(const PixelRect& o) const {
        return o.Empty() || (x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1);
    }
    PixelRect Intersection(const PixelRect& o) const;
    PixelRect Union(const PixelRect& o) const; // the smallest rectangle holding both
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// One quad as a back end draws it: what decides its pixels, compared from frame to frame, and the
// planner's notes on it.
struct FrameQuad {
    uint64_t texture = 0; // the texture's serial: two pictures never share one
    Vec2 corner[4];       // window pixels, in the texture's order (top left, top right, bottom right, bottom left)
    uint32_t color = 0;   // the tint's bytes, r g b a
    PixelRect clip;       // drawn clipped to this
    bool blends = false;
    // An unscaled upright copy: its pixels are the same however else it is clipped. Any other
    // quad is drawn whole wherever part of it is drawn again.
    bool exact = false;
    PixelRect bounds; // the pixels it may touch, inside its clip

    // Kept by the planner: a quad unchanged since the last frame keeps its id.
    uint32_t id = 0;
    uint32_t steady = 0; // frames it has been unchanged
    uint32_t held = 0;   // frames it is kept out of the layer yet, having been below a change

    bool SameLook(const FrameQuad& o) const;
};

struct FramePlan {
    bool whole = false;            // nothing was kept: the bars and the whole view are drawn
    std::vector<PixelRect> screen; // parts of the view to draw again
    bool useLayer = false;         // the screen's parts start from the layer, then the rest over it
    bool wholeLayer = false;       // the layer is drawn anew (its parts: the view)
    std::vector<PixelRect> layer;  // parts of the layer to draw again first
    std::vector<char> inLayer;     // per quad of the frame: held by the layer
};

class FramePlanner {
public:
    // Frames a quad is unchanged before it may go into the layer, and the frames it stays out
    // after something changing passed below it (so that a drag does not redraw the layer behind it).
    static constexpr uint32_t SteadyFrames = 2;
    static constexpr uint32_t HoldFrames = 30;
    // Past this share of the view the whole view is drawn.
    static constexpr double WholeShare = 0.6;
    static constexpr size_t MaxRects = 48;
    // What drawing one part costs beyond its pixels (a clip, the layer's copy and a call for
    // each thing there), in pixels: parts closer than that are drawn as one.
    static constexpr long PartCost = 4096;

    // Notes the frame's quads (their ids, how long each has held) and plans its drawing. `whole`:
    // the window kept nothing of the last frame (the first, a new size or background, lost pixels);
    // without `allowLayer` every part is drawn from nothing.
    FramePlan Plan(std::vector<FrameQuad>& frame, const PixelRect& view, bool whole, bool allowLayer = true);
    // The layer's pixels are gone: it is drawn anew when next used.
    void LoseLayer();
    // Forgets every frame: the next is drawn whole.
    void Forget();

private:
    struct Held {
        uint32_t id;
        PixelRect bounds;
    };
    void MatchLast(std::vector<FrameQuad>& frame, std::vector<PixelRect>& changed);
    void ChooseLayer(std::vector<FrameQuad>& frame, FramePlan& plan) const;
    std::vector<PixelRect> LayerChanges(const std::vector<FrameQuad>& frame, const FramePlan& plan) const;

    std::vector<FrameQuad> last_;
    std::vector<Held> layer_; // what the layer's pixels hold, bottom to top
    bool layerValid_ = false;
    uint32_t nextId_ = 1;
};

// Merges rectangles whose union costs no more than both apart and a part's cost, and then the
// nearest ones until at most `most` are left.
void MergeRects(std::vector<PixelRect>& rects, size_t most);

} // namespace engine
