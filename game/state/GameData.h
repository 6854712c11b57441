// The game's progress and the state of the level being played. Class-level: one copy for the
// whole run. "LastLevel", "TUTORIAL" and each room's best stars ("Stars1" ... "Stars8") are also
// kept in the settings store.
#pragma once

#include "engine/base/ClassState.h"
#include "game/content/ItemsData.h"

namespace engine {
class SettingsStore;
}

namespace game {

class GameData {
public:
    static constexpr int HintsPerLevel = 3;
    static constexpr int VideoHintsPerLevel = 2;

    static inline int CurrentLevel = 1;
    static inline int LastLevel = 1;
    static inline int TimeLeft = 285;
    static inline bool bOutOfTime = false;
    static inline int VideoBonusTime = 60;
    static inline int CompletedTasks = 0;
    static inline int TotalTasks = 24;
    static inline int HintsLeft = HintsPerLevel;
    static inline int VideoHints = VideoHintsPerLevel;
    static inline bool bWatchVideoReady = false;
    static inline bool bWatchVideoStart = false;
    static inline float AnimationInactiveTime = 3.0f;
    static inline bool TestTutorial = false;
    static inline int TutorialShown = 0;
    static inline const engine::ClassState classState{"GameData",
                                                      {{"CurrentLevel", CurrentLevel},
                                                       {"LastLevel", LastLevel},
                                                       {"TimeLeft", TimeLeft},
                                                       {"bOutOfTime", bOutOfTime},
                                                       {"VideoBonusTime", VideoBonusTime},
                                                       {"CompletedTasks", CompletedTasks},
                                                       {"TotalTasks", TotalTasks},
                                                       {"HintsLeft", HintsLeft},
                                                       {"VideoHints", VideoHints},
                                                       {"bWatchVideoReady", bWatchVideoReady},
                                                       {"bWatchVideoStart", bWatchVideoStart},
                                                       {"AnimationInactiveTime", AnimationInactiveTime},
                                                       {"TestTutorial", TestTutorial},
                                                       {"TutorialShown", TutorialShown}}};

    // Flags that depend on the store; at every level start and when the home scene starts.
    static void Init(engine::SettingsStore& store);
    // Per-level counters for CurrentLevel.
    static void SetNewLevel();
    // Records that CurrentLevel has been completed; the stored "LastLevel" never decreases.
    static void UnlockLevel(engine::SettingsStore& store);
    static void TuturialOver(engine::SettingsStore& store);

    // A room number as the game uses it: 1 to RoomCount.
    static int ClampRoom(int room) { return room < 1 ? 1 : room > RoomCount ? RoomCount : room; }
    // LastLevel from the store, as the map reads it (1 when missing).
    static void LoadLastLevel(const engine::SettingsStore& store);
    // Stored keys that only grow: no copy of the game writes them lower than another one stored.
    static constexpr const char* ProgressKeys[] = {"LastLevel", "TUTORIAL", "Stars1", "Stars2", "Stars3",
                                                   "Stars4",    "Stars5",   "Stars6", "Stars7", "Stars8"};

    // Stars for a room tidied with `timeLeft` of its `roomTime` seconds left: 3 from half of the
    // time left, 2 from a quarter, 1 below.
    static int StarsFor(int timeLeft, int roomTime);
    static constexpr int MaxStars = 3;
    // A room's best stars as stored: 0 for a room never tidied, and for a stored value that is
    // not a whole number from 1 to 3.
    static int BestStars(const engine::SettingsStore& store, int room);
    // Stores stars won in a room when they beat its best; the best, after.
    static int RecordStars(engine::SettingsStore& store, int room, int stars);
    // Starting over: every room's best goes with its unlock.
    static void ForgetStars(engine::SettingsStore& store);

    // Seconds a room gives: 300 - 15 x room.
    static int TimeForRoom(int room) { return 300 - 15 * room; }
};

} // namespace game
