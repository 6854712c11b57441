/*
 * Turns a grid of one row or one column inside a scroll view into a carousel that comes to rest on
 * one element, scaled apart from the others. Awake sizes the grid and fills snapPositions with the
 * content positions that centre each element. The buttons and FocusElement only set a target and
 * the lerping flag; Update does the moving, and also follows the pointer, picks a snap target once
 * scrolling is slow, scales the elements and dims the buttons at the ends. snapPositions runs from
 * high to low, so in a vertical list element e belongs to index n - 1 - e.
 */
#include "game/menus/ScrollRectSnapController.h"

#include "engine/core/Registry.h"
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace game {

void ScrollRectSnapController::Describe(engine::ComponentRegistry& registry) {
    registry.Register<ScrollRectSnapController>("ScrollRectSnapController")
        .Field("cellSizeX", &ScrollRectSnapController::cellSizeX)
        .Field("cellSizeY", &ScrollRectSnapController::cellSizeY)
        .Field("spacing", &ScrollRectSnapController::spacing)
        .Field("lerpingSpeed", &ScrollRectSnapController::lerpingSpeed)
        .Field("focusedElementScale", &ScrollRectSnapController::focusedElementScale)
        .Field("unfocusedElementsScale", &ScrollRectSnapController::unfocusedElementsScale)
        .Field("horizontalList", &ScrollRectSnapController::horizontalList)
        .Field("backwardButton", &ScrollRectSnapController::backwardButton)
        .Field("forwardButton", &ScrollRectSnapController::forwardButton)
        .Method("BackwardButtonPressed", &ScrollRectSnapController::BackwardButtonPressed)
        .Method("ForwardButtonPressed", &ScrollRectSnapController::ForwardButtonPressed)
        .Method("SetButtonActive", &ScrollRectSnapController::SetButtonActive)
        .Method("SetButtonInactive", &ScrollRectSnapController::SetButtonInactive)
        .Method("FocusElement", &ScrollRectSnapController::FocusElement)
        .Routine("ButtonPressed", &ScrollRectSnapController::ButtonPressed);
}

// The scroll view sits on the parent, since this object is the content that scrolls. Without one,
// Update takes the velocity as 0.
engine::ScrollRect* ScrollRectSnapController::View() const {
    engine::Transform* parent = GetTransform().Parent();
    return parent ? parent->GetObject().GetComponent<engine::ScrollRect>() : nullptr;
}

void ScrollRectSnapController::Awake() {
    lerping = false;
    currentCharacter = 0;
    buttonPressed = false;
    engine::GridLayoutGroup* grid = Grid();
    auto* content = GetComponent<engine::RectTransform>();
    engine::Transform* parent = GetTransform().Parent();
    auto* viewport = parent ? parent->GetObject().GetComponent<engine::RectTransform>() : nullptr;
    engine::ScrollRect* view = View();
    // Without these three the snap points are not built, and the carousel stays idle.
    if (!grid || !content || !viewport) return;

    // A cell size set on the grid wins and is copied into the fields; the fields serve only when
    // the grid has none.
    if (grid->cellSize.x == 0 && grid->cellSize.y == 0) grid->cellSize = {cellSizeX, cellSizeY};
    else {
        cellSizeX = grid->cellSize.x;
        cellSizeY = grid->cellSize.y;
    }
    viewport->SetSize({cellSizeX, cellSizeY});
    if (horizontalList) {
        if (view) {
            view->horizontal = true;
            view->vertical = false;
        }
        if (grid->spacing.x == 0 && grid->spacing.y == 0) grid->spacing = {spacing, 0};
        else if (grid->spacing.x != 0) spacing = grid->spacing.x;
        grid->startAxis = engine::GridAxis::Vertical;
        grid->constraint = engine::GridConstraint::FixedRowCount;
    } else {
        if (view) {
            view->horizontal = false;
            view->vertical = true;
        }
        if (grid->spacing.x == 0 && grid->spacing.y == 0) grid->spacing = {0, spacing};
        else if (grid->spacing.y != 0) spacing = grid->spacing.y;
        grid->startAxis = engine::GridAxis::Horizontal;
        grid->constraint = engine::GridConstraint::FixedColumnCount;
    }
    grid->constraintCount = 1;
    float cell = horizontalList ? cellSizeX : cellSizeY;
    // Half the distance between neighbours, which is the reach of a snap point to either side:
    // cell 300 and spacing 20 give 160.
    currentCharCheckTemp = (cell + spacing) * 0.5f;

    snapPositions.clear();
    listOfCharacters.clear();
    size_t n = GetTransform().ChildCount();
    for (size_t i = 0; i < n; ++i) listOfCharacters.emplace_back(&GetTransform().GetChild(i)->GetObject());
    if (n == 0) return;
    float count = static_cast<float>(n);
    float length;
    if (horizontalList) {
        length = cellSizeX * count + spacing * (count - 1);
        content->SetSize({length, cellSizeY});
        content->SetAnchoredPosition({length - 2 * spacing, content->AnchoredPosition().y});
    } else {
        length = cellSizeY * count + spacing * (count - 1);
        content->SetSize({cellSizeX, length});
        content->SetAnchoredPosition({content->AnchoredPosition().x, -(length - 2 * spacing)});
    }
    grid->Layout();
    float s = cell + spacing;
    // Three cells of 300 with spacing 20 make a length of 940, so the points are 320, 0 and -320.
    // They mirror each other around 0, which Distance relies on for vertical lists.
    snapPositions.push_back(length / 2 - cell / 2);
    Scale(0, focusedElementScale);
    for (size_t i = 1; i < n; ++i) {
        snapPositions.push_back(snapPositions.back() - s);
        Scale(static_cast<int>(i), unfocusedElementsScale);
    }
}

float ScrollRectSnapController::Along() const {
    engine::Vec3 p = GetTransform().LocalPosition();
    return horizontalList ? p.x : p.y;
}

// Needs at least one snap point, as front() and back() are read below; the callers check for an
// empty list first.
int ScrollRectSnapController::ClosestSnapIndex() const {
    const int n = Count();
    const float p = Along(), h = currentCharCheckTemp;
    for (int i = 0; i < n; ++i) {
        float at = snapPositions[static_cast<size_t>(i)];
        // Neighbouring ranges overlap by one unit, so rounding at an edge rarely falls between
        // them, and the lower index wins. With points 320, 0 and -320 and h 160, a position of
        // 159.5 fits indexes 0 and 1 and gives 0.
        if (at - h - 1 < p && p <= at + h) return i;
    }
    // Scrolled past an end (or between snap points by a rounding): the nearer end.
    return std::abs(p - snapPositions.front()) <= std::abs(p - snapPositions.back()) ? 0 : n - 1;
}

void ScrollRectSnapController::SetLerpPositionToClosestSnapPoint() {
    if (Count() == 0) return;
    int i = ClosestSnapIndex();
    float at = snapPositions[static_cast<size_t>(i)];
    if (horizontalList) {
        newLerpPosition = {at, 0, 0};
        currentCharacter = i;
    } else {
        newLerpPosition = {0, at, 0};
        // Turns the snap index into an element: in a vertical list of three, index 0 is element 2.
        currentCharacter = Count() - 1 - i;
    }
    lerping = true;
}

void ScrollRectSnapController::SetCurrentCharacter() {
    if (Count() == 0) return;
    int i = ClosestSnapIndex();
    currentCharacter = horizontalList ? i : Count() - 1 - i;
}

// The vertical case adds because the points mirror around 0. With 320, 0 and -320, element 0 is
// centred at -320, and 320 + (-320) gives distance 0.
float ScrollRectSnapController::Distance(int element) const {
    float at = snapPositions[static_cast<size_t>(element)];
    return horizontalList ? std::abs(at - Along()) : std::abs(at + Along());
}

void ScrollRectSnapController::Scale(int element, float s) {
    if (element < 0 || element >= static_cast<int>(listOfCharacters.size())) return;
    if (engine::Object* o = listOfCharacters[static_cast<size_t>(element)].Get())
        o->GetTransform().SetLocalScale({s, s, 1});
}

void ScrollRectSnapController::Update() {
    const int n = Count();
    if (n == 0) return;
    const engine::Input& input = Engine().Service<engine::Input>();
    // A touch stops a running glide: the target becomes the present position, so the lerping step
    // below finds nothing left to cover and ends it. This is skipped while buttonPressed is set,
    // so that the pointer cannot cancel a glide a button has just begun.
    if ((input.PointerWentDown() || input.PointerHeld()) && !buttonPressed) {
        holdingRect = true;
        SetCurrentCharacter();
        newLerpPosition = GetTransform().LocalPosition();
    }
    if (input.PointerWentUp()) holdingRect = false;

    engine::ScrollRect* view = View();
    float v = view ? (horizontalList ? view->velocity.x : view->velocity.y) : 0;
    // A snap starts only with no glide running, no pointer held and a speed below 100. Otherwise
    // currentCharacter follows the position, so during a button's glide it can name the old
    // element again until the list is about halfway.
    if (!lerping && !holdingRect && std::isfinite(v) && std::abs(v) < 100) SetLerpPositionToClosestSnapPoint();
    else SetCurrentCharacter();

    const float s = Step();
    for (int k = currentCharacter - 1; k <= currentCharacter + 1; ++k) {
        if (k < 0 || k >= n || s <= 0) continue;
        // With scales 1 and 0.7 and a step of 320, distance 0 gives 1, 160 gives 0.85 and 320
        // gives 0.7; the next line keeps the result from falling below the unfocused scale.
        float g = std::abs(Distance(k) * (focusedElementScale - unfocusedElementsScale) / s - focusedElementScale);
        Scale(k, g < unfocusedElementsScale ? unfocusedElementsScale : g);
    }

    if (lerping) {
        engine::Transform& t = GetTransform();
        engine::Vec3 p = t.LocalPosition();
        engine::Vec3 to = newLerpPosition;
        // Each Update covers the fraction lerpingSpeed of what is left: at 0.2, 100 units become
        // 80, then 64. The steps keep shrinking, so the list is put exactly on the target once
        // less than 1 unit remains.
        engine::Vec3 next{p.x + (to.x - p.x) * lerpingSpeed, p.y + (to.y - p.y) * lerpingSpeed, p.z};
        float remaining = horizontalList ? std::abs(to.x - next.x) : std::abs(to.y - next.y);
        if (remaining < 1) {
            t.SetLocalPosition({to.x, to.y, p.z});
            if (view) view->StopMovement();
            lerping = false;
            // The scaling loop above reaches only the current element and its neighbours, so the
            // others may still have a size from when they passed the middle.
            for (int k = 0; k < n; ++k)
                if (k != currentCharacter) Scale(k, unfocusedElementsScale);
        } else {
            t.SetLocalPosition(next);
        }
    }

    const float p = Along();
    // Half a spacing counts as being at the end: with points from 320 to -320 and spacing 20, the
    // limits are -310 and 310. A single element resting on its point is at both ends, so both
    // buttons go off.
    bool atLast = p <= snapPositions.back() + spacing / 2;
    bool atFirst = p >= snapPositions.front() - spacing / 2;
    // A low position shows the last element of a horizontal list but the first of a vertical one,
    // so the two buttons swap roles.
    engine::Ref<engine::Object> forwardOff = horizontalList ? forwardButton : backwardButton;
    engine::Ref<engine::Object> backwardOff = horizontalList ? backwardButton : forwardButton;
    if (atLast) SetButtonInactive(forwardOff);
    else SetButtonActive(forwardOff);
    if (atFirst) SetButtonInactive(backwardOff);
    else SetButtonActive(backwardOff);
}

void ScrollRectSnapController::SetButtonActive(engine::Ref<engine::Object> button) {
    if (!button) return;
    if (auto* image = button->GetComponent<engine::Image>()) image->color = {1, 1, 1, 1};
    if (auto* b = button->GetComponent<engine::Button>()) b->interactable = true;
}

void ScrollRectSnapController::SetButtonInactive(engine::Ref<engine::Object> button) {
    if (!button) return;
    if (auto* image = button->GetComponent<engine::Image>()) image->color = {1, 1, 1, 0.3f};
    if (auto* b = button->GetComponent<engine::Button>()) b->interactable = false;
}

// The element must lie between 0 and n - 1, which the callers check. Only the scroll axis gets a
// new target; the other coordinate keeps its present value.
void ScrollRectSnapController::GlideTo(int element) {
    const int n = Count();
    engine::Vec3 p = GetTransform().LocalPosition();
    if (horizontalList) newLerpPosition = {snapPositions[static_cast<size_t>(element)], p.y, 0};
    else newLerpPosition = {p.x, snapPositions[static_cast<size_t>(n - 1 - element)], 0};
    lerping = true;
}

void ScrollRectSnapController::BackwardButtonPressed() {
    if (currentCharacter <= 0 || buttonPressed || Count() == 0) return;
    --currentCharacter;
    // Further presses are ignored until ButtonPressed clears this 0.4 seconds later, because
    // Update may meanwhile set currentCharacter back and the next press would count from the wrong
    // element.
    buttonPressed = true;
    GlideTo(currentCharacter);
    StartRoutine(&ScrollRectSnapController::ButtonPressed);
}

void ScrollRectSnapController::ForwardButtonPressed() {
    if (currentCharacter >= Count() - 1 || buttonPressed) return;
    ++currentCharacter;
    buttonPressed = true;
    GlideTo(currentCharacter);
    StartRoutine(&ScrollRectSnapController::ButtonPressed);
}

engine::Routine ScrollRectSnapController::ButtonPressed() {
    co_await engine::WaitForSeconds(0.4f);
    buttonPressed = false;
}

// An index out of range is ignored. buttonPressed is left alone, so unlike a button's glide this
// one can be stopped by a touch straight away.
void ScrollRectSnapController::FocusElement(int k) {
    if (k < 0 || k >= Count()) return;
    currentCharacter = k;
    GlideTo(k);
}

} // namespace game
