/*
 * Moves the player's progress between class-level memory and the settings store. LoadLastLevel and
 * Init read it back; UnlockLevel and RecordStars write a value only when it beats the stored one,
 * and ForgetStars deletes the room keys. SetNewLevel works on memory alone and takes its time from
 * CurrentLevel, so the room must be chosen first.
 */
#include "game/state/GameData.h"

#include <string>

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
    // Only finishing the highest open room opens another: with LastLevel at 3, room 2 leaves it at
    // 3 and room 3 makes it 4.
    if (CurrentLevel == LastLevel && LastLevel < RoomCount) ++LastLevel;
    if (LastLevel > store.GetInt("LastLevel", 1)) store.SetInt("LastLevel", LastLevel);
}

void GameData::LoadLastLevel(const engine::SettingsStore& store) {
    LastLevel = ClampRoom(store.GetInt("LastLevel", 1));
}

int GameData::StarsFor(int timeLeft, int roomTime) {
    // Multiplying avoids a rounded division: of 285 seconds, 143 left earn 3 stars (286 >= 285),
    // 142 earn 2.
    if (timeLeft * 2 >= roomTime) return 3;
    if (timeLeft * 4 >= roomTime) return 2;
    return 1;
}

namespace {
std::string StarsKey(int room) { return "Stars" + std::to_string(room); }
} // namespace

int GameData::BestStars(const engine::SettingsStore& store, int room) {
    const int stored = store.GetInt(StarsKey(room), 0);
    return stored >= 1 && stored <= MaxStars ? stored : 0;
}

int GameData::RecordStars(engine::SettingsStore& store, int room, int stars) {
    const int best = BestStars(store, room);
    if (room < 1 || room > RoomCount || stars <= best || stars > MaxStars) return best;
    store.SetInt(StarsKey(room), stars);
    return stars;
}

void GameData::ForgetStars(engine::SettingsStore& store) {
    for (int room = 1; room <= RoomCount; ++room) store.DeleteKey(StarsKey(room));
}

void GameData::TuturialOver(engine::SettingsStore& store) {
    TutorialShown = 1;
    store.SetInt("TUTORIAL", 1);
}

} // namespace game
