// Turns a scroll view into a carousel: one element at a time, snapping to the nearest one when
// the list comes to rest, the element in focus enlarged, step buttons to either side. Sits on the
// scroll view's content, whose children are the elements and whose parent is the viewport.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widgets.h"

namespace game {

class ScrollRectSnapController : public engine::Component {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    std::vector<float> snapPositions;
    float cellSizeX = 0, cellSizeY = 0;
    float spacing = 0;
    float currentCharCheckTemp = 0;
    engine::Vec3 newLerpPosition{};
    bool lerping = false;
    float lerpingSpeed = 0.2f;
    bool holdingRect = false;
    float focusedElementScale = 1.2f;
    float unfocusedElementsScale = 1;
    std::vector<engine::Ref<engine::Object>> listOfCharacters;
    bool horizontalList = true;
    engine::Ref<engine::Object> backwardButton, forwardButton;
    bool buttonPressed = false;
    int currentCharacter = 0;

    void Awake() override;
    void Update() override;

    void BackwardButtonPressed();
    void ForwardButtonPressed();
    void SetButtonActive(engine::Ref<engine::Object> button);
    void SetButtonInactive(engine::Ref<engine::Object> button);
    void SetLerpPositionToClosestSnapPoint();
    void SetCurrentCharacter();
    engine::Routine ButtonPressed();
    // Glides to element k (the map shows the room the player is at).
    void FocusElement(int k);

private:
    int Count() const { return static_cast<int>(snapPositions.size()); }
    float Along() const;
    // The snap point the position falls in; past either end, that end.
    int ClosestSnapIndex() const;
    float Distance(int element) const;
    float Step() const { return 2 * (currentCharCheckTemp < 0 ? -currentCharCheckTemp : currentCharCheckTemp); }
    void Scale(int element, float s);
    void GlideTo(int element);
    engine::ScrollRect* View() const;
    engine::GridLayoutGroup* Grid() const { return GetComponent<engine::GridLayoutGroup>(); }
};

} // namespace game
