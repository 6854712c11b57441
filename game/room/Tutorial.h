// The tutorial of the first room played. For now only its class-level state, which the level
// start and the gameplay gates read.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class Tutorial : public engine::Component {
public:
    static bool bTutorial;
    static int TutorialPhase;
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
