// Layout rectangles of the UI. A RectTransform places its object inside the parent's rectangle:
// anchors (0..1 of the parent's size) give a reference point and, when they differ, stretch the
// rectangle; the anchored position is the object's offset from that point; the pivot is the
// point of the rectangle that sits on the object's position. Units are reference pixels of the
// canvas (the canvas maps 100 of them onto one world unit), and UI objects share the one
// transform tree with the world, so the object's local position is the truth and the anchored
// position is derived from it.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    // As written in a file; placed when the file has been read.
    Vec2 anchoredPosition{0, 0};

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    // The rectangle's size and its corners relative to the object's own origin.
    Vec2 Size() const;
    Rect LocalRect() const;
    // Stretches over the parent with these edge offsets (offsetMin lower left, offsetMax upper right).
    void StretchOverParent(Vec2 offsetMin = {0, 0}, Vec2 offsetMax = {0, 0});
    void SetSize(Vec2 size);
    // Moves and sizes the rectangle; the rectangles below it keep their places relative to their
    // anchors (a stretched one its edge offsets), as a layout does when its parent is resized.
    void Place(Vec2 anchoredPosition, Vec2 sizeDelta);
    // The four corners in world space (lower left, upper left, upper right, lower right).
    void WorldCorners(Vec3 out[4]) const;
    bool ContainsWorldPoint(Vec3 world) const;

    void OnLoaded() override { SetAnchoredPosition(anchoredPosition); }

private:
    Vec2 ParentSize() const;
    Vec2 AnchorReference() const;
};

} // namespace engine
