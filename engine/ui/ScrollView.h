// Scroll views and grid layouts. A ScrollRect sits on a viewport; dragging anywhere on it (or on
// anything below it that does not take the drag itself) moves its content along the allowed
// axes, and after the release the content glides on with the drag's velocity, slowing down.
// A GridLayoutGroup places its children in cells of one size, row by row or column by column,
// from its rectangle's upper left corner.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    // Fraction of the velocity left after one second of gliding.
    float decelerationRate = 0.135f;
    // Content units per second.
    Vec2 velocity{0, 0};

    bool Dragging() const { return dragging_; }
    void StopMovement() { velocity = {0, 0}; }

    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void LateUpdate() override;

private:
    // A pointer movement in screen pixels as a movement of the content in its parent's units.
    Vec2 ContentDelta(Vec2 screenDelta) const;
    bool dragging_ = false;
    Vec2 dragMoved_{0, 0};
};

enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public Component {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    // Horizontal: fill a row, then the next; Vertical: fill a column, then the next.
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    // Places and sizes the active children now; also before every drawing.
    void Layout();
    void OnLoaded() override { Layout(); }
    void LateUpdate() override { Layout(); }
};

template <>
struct EnumNames<GridAxis> {
    static constexpr std::array<std::string_view, 2> names{"Horizontal", "Vertical"};
};
template <>
struct EnumNames<GridConstraint> {
    static constexpr std::array<std::string_view, 3> names{"Flexible", "FixedColumnCount", "FixedRowCount"};
};

} // namespace engine
