/*
 * Works out a rectangle's size and place from its parent's rectangle: anchors are fractions of the
 * parent, sizeDelta is added to the span between them. Sizes are not stored but climb the parents
 * at each call. The place lives in the transform's local position, and the anchored position is
 * read back from it, so a change of anchors, pivot or a parent's size alters that reading until
 * the position is set again.
 */
#include "engine/ui/RectTransform.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
const RectTransform* ParentRect(const Component& c) {
    const Transform* parent = c.GetTransform().Parent();
    // Only the direct parent counts: one without a rectangle ends the climb, and size and
    // reference are then zero.
    return parent ? parent->GetObject().GetComponent<RectTransform>() : nullptr;
}

// Every rectangle below, parents before their children, with its anchored position.
void CollectPlaces(const Transform& t, std::vector<std::pair<RectTransform*, Vec2>>& out) {
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        Transform& child = *t.GetChild(i);
        if (auto* rt = child.GetObject().GetComponent<RectTransform>()) out.emplace_back(rt, rt->AnchoredPosition());
        CollectPlaces(child, out);
    }
}
} // namespace

Vec2 RectTransform::ParentSize() const {
    const RectTransform* p = ParentRect(*this);
    return p ? p->Size() : Vec2{0, 0};
}

Vec2 RectTransform::Size() const {
    Vec2 ps = ParentSize();
    // Anchors 0 and 1 under a parent 200 wide with sizeDelta -20 give 180; equal anchors give
    // sizeDelta itself.
    return {(anchorMax.x - anchorMin.x) * ps.x + sizeDelta.x, (anchorMax.y - anchorMin.y) * ps.y + sizeDelta.y};
}

Vec2 RectTransform::AnchorReference() const {
    const RectTransform* p = ParentRect(*this);
    if (!p) return {0, 0};
    Rect pr = p->LocalRect();
    Vec2 a{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x, anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    return {pr.x + a.x * pr.width, pr.y + a.y * pr.height};
}

Vec2 RectTransform::AnchoredPosition() const {
    Vec3 local = GetTransform().LocalPosition();
    Vec2 ref = AnchorReference();
    return {local.x - ref.x, local.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    anchoredPosition = position;
    // The reference uses the anchors and pivot as they are now, so these must be set first.
    Vec2 ref = AnchorReference();
    Vec3 local = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({ref.x + position.x, ref.y + position.y, local.z});
}

Rect RectTransform::LocalRect() const {
    Vec2 s = Size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::StretchOverParent(Vec2 offsetMin, Vec2 offsetMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {offsetMax.x - offsetMin.x, offsetMax.y - offsetMin.y};
    // The rectangle's pivot point moves with the offsets.
    SetAnchoredPosition(
        {offsetMin.x + (offsetMax.x - offsetMin.x) * pivot.x, offsetMin.y + (offsetMax.y - offsetMin.y) * pivot.y});
}

void RectTransform::SetSize(Vec2 size) {
    Vec2 ps = ParentSize();
    Vec2 ap = AnchoredPosition();
    sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * ps.x, size.y - (anchorMax.y - anchorMin.y) * ps.y};
    SetAnchoredPosition(ap);
}

void RectTransform::Place(Vec2 position, Vec2 size) {
    std::vector<std::pair<RectTransform*, Vec2>> below;
    // Read before the size changes: a child at 90 on the right edge of a 100 wide parent with
    // pivot 0 is at -10, and goes to 190 when the parent becomes 200.
    CollectPlaces(GetTransform(), below);
    sizeDelta = size;
    SetAnchoredPosition(position);
    for (auto& [rect, at] : below) rect->SetAnchoredPosition(at);
}

void RectTransform::WorldCorners(Vec3 out[4]) const {
    Rect r = LocalRect();
    const Transform& t = GetTransform();
    out[0] = t.TransformPoint({r.x, r.y, 0});
    out[1] = t.TransformPoint({r.x, r.y + r.height, 0});
    out[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = t.TransformPoint({r.x + r.width, r.y, 0});
}

bool RectTransform::ContainsWorldPoint(Vec3 world) const {
    Vec3 local = GetTransform().InverseTransformPoint(world);
    // Tested in local space, so a turned or scaled rectangle works too; depth is ignored.
    return LocalRect().Contains({local.x, local.y});
}

} // namespace engine
