/*
 * Carries progress between the settings store and the class-level fields, and refills the
 * per-level counters from CurrentLevel, which must be set before SetNewLevel runs.
 */
#include "game/state/GameData.h"

#include "engine/platform/SettingsStore.h"
#include "game/state/TutorialState.h"

namespace game {

void GameData::Init(engine::SettingsStore& store) {
    bOutOfTime = false;
    TutorialShown = store.GetInt("TUTORIAL", 0);
    TutorialState::bTutorial = TutorialShown < 1;
    TutorialState::TutorialPhase = TutorialStep::None;
}

void GameData::SetNewLevel() {
    bOutOfTime = false;
    TimeLeft = TimeForRoom(CurrentLevel);
    HintsLeft = HintsPerLevel;
    VideoHints = VideoHintsPerLevel;
    CompletedTasks = 0;
}

void GameData::UnlockLevel(engine::SettingsStore& store) {
    // Only completing the newest room opens another: with both at 3, LastLevel becomes 4, while
    // replaying room 2 leaves it at 3.
    if (CurrentLevel == LastLevel && LastLevel < RoomCount) ++LastLevel;
    if (LastLevel > store.GetInt("LastLevel", 1)) store.SetInt("LastLevel", LastLevel);
}

void GameData::LoadLastLevel(const engine::SettingsStore& store) {
    LastLevel = ClampRoom(store.GetInt("LastLevel", 1));
}

void GameData::TuturialOver(engine::SettingsStore& store) {
    TutorialShown = 1;
    store.SetInt("TUTORIAL", 1);
}

} // namespace game
