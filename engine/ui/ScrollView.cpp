/*
 * Moves scrolled content and arranges grid cells by writing local positions directly. Drag events
 * shift the content at once and add up the movement; LateUpdate turns that sum into a velocity
 * while the drag lasts, and spends the velocity as a glide after the release. The grid keeps
 * nothing between passes and recomputes each cell from the current children and its own rectangle.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace engine {

Vec2 ScrollRect::ContentDelta(Vec2 screenDelta) const {
    const Transform* parent = content ? content->GetTransform().Parent() : nullptr;
    Camera* cam = Camera::Main(GetRuntime());
    if (!parent || !cam) return screenDelta;
    // Mapping two screen points and subtracting cancels the camera's and the parent's positions,
    // leaving only the scale and rotation between the spaces.
    Vec3 a = parent->InverseTransformPoint(cam->ScreenToWorldPoint({0, 0, 0}));
    Vec3 b = parent->InverseTransformPoint(cam->ScreenToWorldPoint({screenDelta.x, screenDelta.y, 0}));
    return {b.x - a.x, b.y - a.y};
}

void ScrollRect::OnBeginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity = {0, 0};
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    if (!content) return;
    Vec2 d = ContentDelta(e.delta);
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    Transform& t = content->GetTransform();
    Vec3 p = t.LocalPosition();
    t.SetLocalPosition({p.x + d.x, p.y + d.y, p.z});
    // Several drag events may arrive before one LateUpdate, so the movement is summed rather than
    // overwritten.
    dragMoved_ = {dragMoved_.x + d.x, dragMoved_.y + d.y};
}

void ScrollRect::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    // Unscaled time keeps scrolling independent of the game's time scale; a zero step would divide
    // by zero below.
    float dt = GetRuntime().GetTime().UnscaledDeltaTime();
    if (dt <= 0) return;
    if (dragging_) {
        // The velocity follows the drag, smoothed over a few frames.
        Vec2 now{dragMoved_.x / dt, dragMoved_.y / dt};
        // Goes halfway to the newest speed each frame: from 0 towards 100 it reads 50, then 75.
        // Holding still halves it each frame, so a pause before the release weakens the glide.
        velocity = {velocity.x + (now.x - velocity.x) * 0.5f, velocity.y + (now.y - velocity.y) * 0.5f};
        dragMoved_ = {0, 0};
        return;
    }
    dragMoved_ = {0, 0};
    if (!content || !inertia || (velocity.x == 0 && velocity.y == 0)) return;
    // The velocity is a public field; a non-finite one would spoil the content's position and
    // never decay.
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) {
        velocity = {0, 0};
        return;
    }
    Transform& t = content->GetTransform();
    Vec3 p = t.LocalPosition();
    t.SetLocalPosition({p.x + (horizontal ? velocity.x * dt : 0), p.y + (vertical ? velocity.y * dt : 0), p.z});
    // The power makes the decay independent of frame rate: two steps of half a second leave the
    // same 0.135 as one full second.
    float keep = std::pow(decelerationRate, dt);
    velocity = {velocity.x * keep, velocity.y * keep};
    // Decay alone only approaches zero, so the glide ends once both axes are below one unit per
    // second.
    if (std::abs(velocity.x) < 1 && std::abs(velocity.y) < 1) velocity = {0, 0};
}

void GridLayoutGroup::Layout() {
    auto* own = GetComponent<RectTransform>();
    if (!own) return;
    std::vector<RectTransform*> cells;
    for (size_t i = 0; i < GetTransform().ChildCount(); ++i) {
        Object& child = GetTransform().GetChild(i)->GetObject();
        // Skipped children take no slot, so later cells close the gap.
        if (child.ActiveSelf())
            if (auto* rt = child.GetComponent<RectTransform>()) cells.push_back(rt);
    }
    if (cells.empty()) return;
    Rect r = own->LocalRect();
    int n = static_cast<int>(cells.size());
    // At least 1, since the count is used as a divisor.
    int count = std::max(1, constraintCount);
    // How many cells fill the first axis before the next row (or column) starts.
    int perLine;
    if (startAxis == GridAxis::Horizontal) {
        // A fixed row count rounds up: 7 cells in 3 rows need (7 + 2) / 3 = 3 per row. The
        // flexible case adds one spacing because the last cell has none after it: width 320, cells
        // of 100 and spacing 10 give 330 / 110 = 3.
        perLine = constraint == GridConstraint::FixedColumnCount ? count
                  : constraint == GridConstraint::FixedRowCount
                      ? (n + count - 1) / count
                      : std::max(1, static_cast<int>((r.width + spacing.x) / (cellSize.x + spacing.x)));
    } else {
        perLine = constraint == GridConstraint::FixedRowCount ? count
                  : constraint == GridConstraint::FixedColumnCount
                      ? (n + count - 1) / count
                      : std::max(1, static_cast<int>((r.height + spacing.y) / (cellSize.y + spacing.y)));
    }
    for (int i = 0; i < n; ++i) {
        int along = i % perLine, line = i / perLine;
        int column = startAxis == GridAxis::Horizontal ? along : line;
        int row = startAxis == GridAxis::Horizontal ? line : along;
        RectTransform& cell = *cells[static_cast<size_t>(i)];
        // Equal anchors make sizeDelta the exact cell size, whatever the parent's size.
        cell.anchorMin = cell.anchorMax = {0.5f, 0.5f};
        cell.sizeDelta = cellSize;
        float x = r.x + column * (cellSize.x + spacing.x) + cellSize.x * cell.pivot.x;
        // Rows go down while y grows upwards; 1 - pivot.y is the share of the cell above its
        // pivot.
        float y = r.y + r.height - row * (cellSize.y + spacing.y) - cellSize.y * (1 - cell.pivot.y);
        Vec3 p = cell.GetTransform().LocalPosition();
        cell.GetTransform().SetLocalPosition({x, y, p.z});
    }
}

} // namespace engine
