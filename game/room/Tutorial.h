// The tutorial of the first room played. For now only its class-level state, which the level
// start and the gameplay gates read.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// The tutorial's steps, numbered as the gameplay has always numbered them.
enum class TutorialStep : int {
    None = 0,        // no step yet (every room start)
    ToolDemo = 1,    // the hand shows the first tool
    ToolDrag = 2,    // the player may drag the first tool, and only that one
    ToolDone = 3,    // a clean with the first tool succeeded
    TapWait = 4,     // the player may tap the item under F2Start
    TapDone = 5,     // that tap was accepted
    DragDemo = 6,    // the hand shows the item under F3Start being dragged
    DragWait = 7,    // the player may drag only that item
    DragDone = 8,    // it is snapping to its place
    HintWait = 9,    // the hint button is enabled
    HintDone = 10,   // a hint is showing, the hand fades
    Over = 100,      // the hint has faded: tutorial completed
};

class Tutorial : public engine::Component {
public:
    static bool bTutorial;
    static TutorialStep TutorialPhase;
    // The running tutorial; none when no tutorial runs.
    static engine::Ref<Tutorial> Instance;

    // Markers set in the scene: the tool demonstration, the item to tap, the item to drag.
    engine::Ref<engine::Object> F1Start, F1End, F2Start, F3Start, F3End, F4Start;

    // The name of a marker's first child ("" when it has none), and its number of children.
    static std::string FirstChildName(const engine::Ref<engine::Object>& marker);
    static size_t ChildCount(const engine::Ref<engine::Object>& marker);

    // No tutorial is due: the overlay goes, routines stop and the component switches off.
    void DestroyTut();

    static void ResetToStart();
};

} // namespace game
