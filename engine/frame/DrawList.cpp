/*
 * Walks the runtime's objects from the roots down, passing a WalkState by value so that canvas,
 * alpha, tint and clip reach an object's descendants but not its siblings. Each enabled component
 * that can be drawn becomes a DrawItem stamped with that state and a running number. The items are
 * then sorted by layer, order and number, and GraphicContains tests a point against one of them.
 */
#include "engine/frame/DrawList.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

struct WalkState {
    int canvasLayer = 0;
    int canvasOrder = 0;
    float alpha = 1;
    Color tint{1, 1, 1, 1};
    bool raycasts = true;
    bool clipped = false;
    Vec2 clipMin, clipMax;
    bool parentSpriteShown = true;
};

// The box starts from a real corner, since starting from zero would stretch it to the world
// origin. For a turned rectangle it is larger than the rectangle itself.
void WorldAabb(const RectTransform& rt, Vec2& min, Vec2& max) {
    Vec3 c[4];
    rt.WorldCorners(c);
    min = max = c[0].XY();
    for (auto& p : c) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
}

class Walker {
public:
    std::vector<DrawItem> items;

    void Visit(const Object& o, WalkState state) {
        // An inactive object ends the walk here, so its whole subtree is left out.
        if (!o.ActiveSelf()) return;
        if (auto* canvas = o.GetComponent<Canvas>(); canvas && canvas->Enabled()) {
            state.canvasLayer = SortingLayerIndex(canvas->sortingLayer);
            state.canvasOrder = canvas->sortingOrder;
        }
        if (auto* group = o.GetComponent<CanvasGroup>(); group && group->Enabled()) {
            // Group alphas multiply: 0.5 below 0.5 gives 0.25, while a group that ignores its
            // parents starts afresh at 0.5.
            state.alpha = group->ignoreParentGroups ? group->alpha : state.alpha * group->alpha;
            state.raycasts =
                group->ignoreParentGroups ? group->blocksRaycasts : state.raycasts && group->blocksRaycasts;
        }
        // Like a colour-tint transition: what a button shows is dimmed while it cannot be pressed.
        if (auto* button = o.GetComponent<Button>(); button && button->Enabled() && !button->IsInteractable()) {
            const Color& t = button->disabledTint;
            state.tint = {state.tint.r * t.r, state.tint.g * t.g, state.tint.b * t.b, state.tint.a * t.a};
        }
        const Mask* mask = o.GetComponent<Mask>();
        bool masking = mask && mask->Enabled();
        // The object's own components are added before its mask narrows the clip, so a mask's own
        // graphic is cut by outer masks but not by itself.
        for (auto& c : o.Components()) Add(*c, state, masking && !mask->showMaskGraphic);
        if (masking)
            if (auto* rt = o.GetComponent<RectTransform>()) {
                Vec2 mn, mx;
                WorldAabb(*rt, mn, mx);
                // Nested masks intersect: an outer span of 0 to 10 and an inner one of 4 to 20
                // leave 4 to 10.
                if (state.clipped) {
                    mn = {std::max(mn.x, state.clipMin.x), std::max(mn.y, state.clipMin.y)};
                    mx = {std::min(mx.x, state.clipMax.x), std::min(mx.y, state.clipMax.y)};
                }
                state.clipped = true;
                state.clipMin = mn;
                state.clipMax = mx;
            }
        auto* sprite = o.GetComponent<SpriteRenderer>();
        // Set after Add has run, so it speaks to the children about this object. An object without
        // a sprite renderer counts as shown, whatever its own parent does.
        state.parentSpriteShown = !sprite || sprite->Enabled();
        for (auto& child : o.Children()) Visit(*child, state);
    }

private:
    void Add(Component& c, const WalkState& s, bool hiddenMaskGraphic) {
        if (!c.Enabled()) return;
        DrawItem item{};
        item.component = &c;
        item.alpha = s.alpha;
        item.tint = s.tint;
        item.clipped = s.clipped;
        item.clipMin = s.clipMin;
        item.clipMax = s.clipMax;
        if (auto* sr = dynamic_cast<SpriteRenderer*>(&c)) {
            if (!sr->sprite || (sr->withParentSprite && !s.parentSpriteShown)) return;
            item.kind = DrawItem::Kind::Sprite;
            item.layer = SortingLayerIndex(sr->sortingLayer);
            item.order = sr->sortingOrder;
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(&c)) {
            item.kind = DrawItem::Kind::Particles;
            item.layer = SortingLayerIndex(ps->sortingLayer);
            item.order = ps->sortingOrder;
        } else if (auto* g = dynamic_cast<Graphic*>(&c)) {
            if (!g->Rect()) return;
            // DrawFrame casts by this kind, so a Graphic that is neither a Text nor an Image would
            // need a kind of its own.
            item.kind = dynamic_cast<Text*>(g) ? DrawItem::Kind::Text : DrawItem::Kind::Image;
            item.layer = s.canvasLayer;
            item.order = s.canvasOrder;
            // A hidden mask graphic stays in the list because it can still catch the pointer.
            item.visible = !hiddenMaskGraphic;
            item.raycastable = g->raycastTarget && s.raycasts;
        } else {
            return;
        }
        item.sequence = next_++;
        items.push_back(item);
    }
    uint32_t next_ = 0;
};

} // namespace

std::vector<DrawItem> CollectDrawList(const Runtime& runtime) {
    Walker walker;
    for (Object* root : runtime.Roots()) walker.Visit(*root, WalkState{});
    std::stable_sort(walker.items.begin(), walker.items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    // The list is a member of walker, so without the move the return would copy it.
    return std::move(walker.items);
}

// Edges count as inside. An item that is not a UI graphic, or has no rectangle, gives false.
bool GraphicContains(const DrawItem& item, Vec2 world) {
    if (item.clipped &&
        (world.x < item.clipMin.x || world.x > item.clipMax.x || world.y < item.clipMin.y || world.y > item.clipMax.y))
        return false;
    auto* g = dynamic_cast<Graphic*>(item.component);
    RectTransform* rt = g ? g->Rect() : nullptr;
    return rt && rt->ContainsWorldPoint({world.x, world.y, 0});
}

} // namespace engine
