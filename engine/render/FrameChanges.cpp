#include "engine/render/FrameChanges.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace engine {
namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

uint64_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

uint64_t LookHash(const FrameQuad& q) {
    uint64_t h = Mix(q.texture, q.color);
    for (const Vec2& c : q.corner) h = Mix(Mix(h, Bits(c.x)), Bits(c.y));
    h = Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(q.clip.x0)) << 32 | static_cast<uint32_t>(q.clip.y0));
    h = Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(q.clip.x1)) << 32 | static_cast<uint32_t>(q.clip.y1));
    return Mix(h, q.blends);
}

long TotalArea(const std::vector<PixelRect>& rects) {
    long sum = 0;
    for (const PixelRect& r : rects) sum += r.Area();
    return sum;
}

// A quad that is not an exact copy is drawn whole wherever part of it is drawn: the rectangles
// grow to hold every such quad they touch (and merge again when they grow into each other).
void HoldWhole(std::vector<PixelRect>& rects, const std::vector<FrameQuad>& frame, const std::vector<char>& drawn,
               const PixelRect& view) {
    for (bool grew = true; grew;) {
        grew = false;
        for (PixelRect& r : rects)
            for (size_t i = 0; i < frame.size(); ++i) {
                const FrameQuad& q = frame[i];
                if (!drawn[i] || q.exact || !q.bounds.Intersects(r) || r.Contains(q.bounds)) continue;
                r = r.Union(q.bounds).Intersection(view);
                grew = true;
            }
        if (grew) MergeRects(rects, FramePlanner::MaxRects);
    }
}

// The rectangles, or the whole view when they are most of it.
void WholeWhenMost(std::vector<PixelRect>& rects, const PixelRect& view) {
    if (static_cast<double>(TotalArea(rects)) > FramePlanner::WholeShare * static_cast<double>(view.Area()))
        rects = {view};
}

} // namespace

PixelRect PixelRect::Intersection(const PixelRect& o) const {
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.Empty() ? PixelRect{} : r;
}

PixelRect PixelRect::Union(const PixelRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

bool FrameQuad::SameLook(const FrameQuad& o) const {
    if (texture != o.texture || color != o.color || blends != o.blends || !(clip == o.clip)) return false;
    for (int i = 0; i < 4; ++i)
        if (corner[i].x != o.corner[i].x || corner[i].y != o.corner[i].y) return false;
    return true;
}

void MergeRects(std::vector<PixelRect>& rects, size_t most) {
    std::erase_if(rects, [](const PixelRect& r) { return r.Empty(); });
    // Pairs whose union costs no more than the two apart and a part's cost; then, while there are
    // too many, those whose union costs twice that more, and so on: near ones go together first,
    // so that many small changes far apart (confetti) stay small parts.
    auto mergeWhile = [&](long extra) {
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < rects.size(); ++i)
                for (size_t j = i + 1; j < rects.size();) {
                    PixelRect u = rects[i].Union(rects[j]);
                    if (u.Area() > rects[i].Area() + rects[j].Area() + extra) {
                        ++j;
                        continue;
                    }
                    rects[i] = u;
                    rects.erase(rects.begin() + static_cast<long>(j));
                    merged = true;
                }
        }
    };
    for (long extra = FramePlanner::PartCost;; extra *= 2) {
        mergeWhile(extra);
        if (rects.size() <= std::max<size_t>(most, 1)) break;
    }
}

// Each quad of the frame is matched with the same-looking one of the last frame, in order (a
// quad matched keeps its id and counts one more steady frame); what is left over on either side
// changed, and its bounds are to be drawn again.
void FramePlanner::MatchLast(std::vector<FrameQuad>& frame, std::vector<PixelRect>& changed) {
    std::unordered_map<uint64_t, std::vector<uint32_t>> byLook;
    byLook.reserve(last_.size());
    for (uint32_t j = 0; j < last_.size(); ++j) byLook[LookHash(last_[j])].push_back(j);
    std::vector<char> matched(last_.size(), 0);
    size_t next = 0; // the first old quad still free to match: matches keep their order
    for (size_t i = 0; i < frame.size(); ++i) {
        FrameQuad& q = frame[i];
        std::optional<size_t> found;
        if (auto it = byLook.find(LookHash(q)); it != byLook.end())
            for (auto j = std::lower_bound(it->second.begin(), it->second.end(), next); j != it->second.end(); ++j)
                if (last_[*j].SameLook(q)) {
                    found = *j;
                    break;
                }
        // A quad put in just before the old ones that follow is new, not one from further on.
        if (found && *found > next && i + 1 < frame.size() && last_[next].SameLook(frame[i + 1])) found.reset();
        if (!found) {
            q.id = nextId_++;
            q.steady = q.held = 0;
            changed.push_back(q.bounds);
            continue;
        }
        const FrameQuad& was = last_[*found];
        q.id = was.id;
        q.steady = was.steady + 1;
        q.held = was.held > 0 ? was.held - 1 : 0;
        matched[*found] = 1;
        next = *found + 1;
    }
    for (size_t j = 0; j < last_.size(); ++j)
        if (!matched[j]) changed.push_back(last_[j].bounds);
}

// The layer holds the quads that have held still and lie above nothing outside it: at every pixel
// then what the layer holds comes below all that is drawn over it, as in the frame.
void FramePlanner::ChooseLayer(std::vector<FrameQuad>& frame, FramePlan& plan) const {
    plan.inLayer.assign(frame.size(), 0);
    std::vector<PixelRect> above; // bounds of the quads so far that the layer does not hold
    for (size_t i = 0; i < frame.size(); ++i) {
        FrameQuad& q = frame[i];
        bool steady = q.steady >= SteadyFrames;
        bool overChange =
            std::any_of(above.begin(), above.end(), [&](const PixelRect& r) { return r.Intersects(q.bounds); });
        if (steady && q.held == 0 && !overChange) {
            plan.inLayer[i] = 1;
            continue;
        }
        if (steady && overChange) q.held = HoldFrames;
        if (!q.bounds.Empty()) above.push_back(q.bounds);
    }
}

// Where the layer's pixels must change: the quads it held that it no longer holds, and the new ones.
std::vector<PixelRect> FramePlanner::LayerChanges(const std::vector<FrameQuad>& frame, const FramePlan& plan) const {
    std::unordered_set<uint32_t> now, was;
    for (size_t i = 0; i < frame.size(); ++i)
        if (plan.inLayer[i]) now.insert(frame[i].id);
    for (const Held& h : layer_) was.insert(h.id);
    std::vector<PixelRect> rects;
    for (const Held& h : layer_)
        if (!now.count(h.id)) rects.push_back(h.bounds);
    for (size_t i = 0; i < frame.size(); ++i)
        if (plan.inLayer[i] && !was.count(frame[i].id)) rects.push_back(frame[i].bounds);
    return rects;
}

FramePlan FramePlanner::Plan(std::vector<FrameQuad>& frame, const PixelRect& view, bool whole, bool allowLayer) {
    FramePlan plan;
    std::vector<PixelRect> changed;
    MatchLast(frame, changed);
    ChooseLayer(frame, plan);
    if (!allowLayer) plan.inLayer.assign(frame.size(), 0);
    plan.whole = whole;
    if (whole) {
        plan.screen = {view};
    } else {
        for (PixelRect& r : changed) r = r.Intersection(view);
        MergeRects(changed, MaxRects);
        plan.screen = std::move(changed);
    }

    // The layer is brought up to date only when a frame draws from it.
    bool anyInLayer = std::find(plan.inLayer.begin(), plan.inLayer.end(), 1) != plan.inLayer.end();
    plan.useLayer = anyInLayer && !plan.screen.empty();
    if (plan.useLayer) {
        plan.wholeLayer = !layerValid_;
        if (plan.wholeLayer) {
            plan.layer = {view};
        } else {
            plan.layer = LayerChanges(frame, plan);
            for (PixelRect& r : plan.layer) r = r.Intersection(view);
            MergeRects(plan.layer, MaxRects);
            HoldWhole(plan.layer, frame, plan.inLayer, view);
            WholeWhenMost(plan.layer, view);
            plan.wholeLayer = plan.layer.size() == 1 && plan.layer.front() == view;
        }
        layer_.clear();
        for (size_t i = 0; i < frame.size(); ++i)
            if (plan.inLayer[i]) layer_.push_back({frame[i].id, frame[i].bounds});
        layerValid_ = true;
    }
    std::vector<char> onScreen(frame.size(), 1);
    if (plan.useLayer)
        for (size_t i = 0; i < frame.size(); ++i) onScreen[i] = !plan.inLayer[i];
    if (!whole) {
        HoldWhole(plan.screen, frame, onScreen, view);
        WholeWhenMost(plan.screen, view);
    }
    last_ = frame;
    return plan;
}

void FramePlanner::LoseLayer() {
    layer_.clear();
    layerValid_ = false;
}

void FramePlanner::Forget() {
    last_.clear();
    LoseLayer();
}

} // namespace engine
