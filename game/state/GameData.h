// The game's progress and the state of the level being played. Class-level: one copy for the
// whole run. "LastLevel" and "TUTORIAL" are also kept in the settings store.
#pragma once

namespace game {

class GameData {
public:
    static int CurrentLevel;
    static int LastLevel;
    static int TimeLeft;
    static bool bOutOfTime;
    static int VideoBonusTime;
    static int CompletedTasks;
    static int TotalTasks;
    static int HintsLeft;
    static int VideoHints;
    static bool bWatchVideoReady;
    static bool bWatchVideoStart;
    static float AnimationInactiveTime;
    static bool TestTutorial;
    static int TutorialShown;

    // Flags that depend on the store; at every level start and when the home scene starts.
    static void Init();
    // Per-level counters for CurrentLevel.
    static void SetNewLevel();
    // Records that CurrentLevel has been completed; the stored "LastLevel" never decreases.
    static void UnlockLevel();
    static void TuturialOver();

    // A room number as the game uses it: 1 to 8.
    static int ClampRoom(int room) { return room < 1 ? 1 : room > 8 ? 8 : room; }
    // LastLevel from the store, as the map reads it (1 when missing).
    static void LoadLastLevel();
    // Stored keys that only grow: no copy of the game writes them lower than another one stored.
    static constexpr const char* ProgressKeys[] = {"LastLevel", "TUTORIAL"};

    // Seconds a room gives: 300 - 15 x room.
    static int TimeForRoom(int room) { return 300 - 15 * room; }
    // Values at application start.
    static void ResetToStart();
};

} // namespace game
