// The tutorial of the first room played. For now only its class-level state, which the level
// start and the gameplay gates read.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Tutorial : public engine::Component {
public:
    static bool bTutorial;
    static int TutorialPhase;
    // The running tutorial; none when no tutorial runs.
    static engine::Ref<Tutorial> Instance;

    // No tutorial is due: the overlay goes, routines stop and the component switches off.
    void DestroyTut();

    static void ResetToStart();
};

} // namespace game
