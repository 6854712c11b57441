// The tutorial's class-level state: whether it runs and the step it has reached. The level's start
// (GameData::Init) resets it; the tutorial (game/room/Tutorial) moves it on.
#pragma once

#include "engine/base/ClassState.h"
#include "engine/base/Handle.h"

namespace game {

class Tutorial;

// The tutorial's steps, numbered as the gameplay has always numbered them.
enum class TutorialStep : int {
    None = 0,      // no step yet (every room start)
    ToolDemo = 1,  // the hand shows the first tool
    ToolDrag = 2,  // the player may drag the first tool, and only that one
    ToolDone = 3,  // a clean with the first tool succeeded
    TapWait = 4,   // the player may tap the item under F2Start
    TapDone = 5,   // that tap was accepted
    DragDemo = 6,  // the hand shows the item under F3Start being dragged
    DragWait = 7,  // the player may drag only that item
    DragDone = 8,  // it is snapping to its place
    HintWait = 9,  // the hint button is enabled
    HintDone = 10, // a hint is showing, the hand fades
    Over = 100,    // the hint has faded: tutorial completed
};

struct TutorialState {
    static inline bool bTutorial = false;
    static inline TutorialStep TutorialPhase = TutorialStep::None;
    // The running tutorial; none when no tutorial runs.
    static inline engine::Ref<Tutorial> Instance;
    static inline const engine::ClassState classState{
        "Tutorial",
        {{"bTutorial", bTutorial}, {"TutorialPhase", TutorialPhase}, engine::ClassState::Unlisted(Instance)}};
};

} // namespace game
