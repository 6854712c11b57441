#include "game/state/GameData.h"

#include "engine/platform/SettingsStore.h"
#include "game/room/Tutorial.h"

namespace game {

int GameData::CurrentLevel = 1;
int GameData::LastLevel = 1;
int GameData::TimeLeft = 285;
bool GameData::bOutOfTime = false;
int GameData::VideoBonusTime = 60;
int GameData::CompletedTasks = 0;
int GameData::TotalTasks = 24;
int GameData::HintsLeft = 3;
int GameData::VideoHints = 2;
bool GameData::bWatchVideoReady = false;
bool GameData::bWatchVideoStart = false;
float GameData::AnimationInactiveTime = 3.0f;
bool GameData::TestTutorial = false;
int GameData::TutorialShown = 0;

void GameData::ResetToStart() {
    CurrentLevel = 1;
    LastLevel = 1;
    TimeLeft = 285;
    bOutOfTime = false;
    VideoBonusTime = 60;
    CompletedTasks = 0;
    TotalTasks = 24;
    HintsLeft = 3;
    VideoHints = 2;
    bWatchVideoReady = false;
    bWatchVideoStart = false;
    AnimationInactiveTime = 3.0f;
    TestTutorial = false;
    TutorialShown = 0;
}

void GameData::Init(engine::SettingsStore& store) {
    bOutOfTime = false;
    TutorialShown = store.GetInt("TUTORIAL", 0);
    Tutorial::bTutorial = TutorialShown < 1;
    Tutorial::TutorialPhase = TutorialStep::None;
}

void GameData::SetNewLevel() {
    bOutOfTime = false;
    TimeLeft = TimeForRoom(CurrentLevel);
    HintsLeft = 3;
    VideoHints = 2;
    CompletedTasks = 0;
}

void GameData::UnlockLevel(engine::SettingsStore& store) {
    if (CurrentLevel == LastLevel && LastLevel < 8) ++LastLevel;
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
