#include "game/room/Tutorial.h"

namespace game {

bool Tutorial::bTutorial = false;
int Tutorial::TutorialPhase = 0;
engine::Ref<Tutorial> Tutorial::Instance;

void Tutorial::DestroyTut() {
    StopAllRoutines();
    SetEnabled(false);
}

void Tutorial::ResetToStart() {
    bTutorial = false;
    TutorialPhase = 0;
    Instance.Reset();
}

} // namespace game
