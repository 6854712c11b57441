#include "game/room/Tutorial.h"

namespace game {

bool Tutorial::bTutorial = false;
TutorialStep Tutorial::TutorialPhase = TutorialStep::None;
engine::Ref<Tutorial> Tutorial::Instance;

std::string Tutorial::FirstChildName(const engine::Ref<engine::Object>& marker) {
    if (!marker || marker->GetTransform().ChildCount() == 0) return "";
    return marker->GetTransform().GetChild(0)->GetObject().Name();
}

size_t Tutorial::ChildCount(const engine::Ref<engine::Object>& marker) {
    return marker ? marker->GetTransform().ChildCount() : 0;
}

void Tutorial::DestroyTut() {
    StopAllRoutines();
    SetEnabled(false);
}

void Tutorial::ResetToStart() {
    bTutorial = false;
    TutorialPhase = TutorialStep::None;
    Instance.Reset();
}

} // namespace game
