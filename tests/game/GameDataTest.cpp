/*
 * Exercises the rules for progress, room timing, unlocking and star ratings, mostly by calling
 * GameData's static functions directly with no scene loaded. The level values live in static
 * members, while lasting progress goes through the settings store that each test's own TestGame
 * supplies, so the checks compare memory and store separately. Tests set the statics they depend
 * on before the call under test. One test boots the whole game instead and opens a second store on
 * the same file, to see what a save does with another copy's progress.
 */
#include <gtest/gtest.h>

#include "engine/platform/SettingsStore.h"
#include "game/Game.h"
#include "game/room/Tutorial.h"
#include "game/state/GameData.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

using game::GameData;
using game::Tutorial;
using game::TutorialStep;

TEST(GameDataTest, FirstStartRunsTheTutorialAndUnlocksOnlyRoomOne) {
    TestGame game;
    GameData::Init(game.Settings());
    EXPECT_EQ(GameData::TutorialShown, 0);
    EXPECT_TRUE(Tutorial::bTutorial);
    EXPECT_EQ(Tutorial::TutorialPhase, TutorialStep::None);
    // The 1 comes from the default passed here, so this line passes with the key absent; the
    // HasKey check proves that it is.
    EXPECT_EQ(game.Settings().GetInt("LastLevel", 1), 1);
    EXPECT_FALSE(game.Settings().HasKey("LastLevel")) << "nothing is written by reading";
}

TEST(GameDataTest, InitReadsTheStoredTutorialAndClearsTheLevelFlags) {
    TestGame game;
    game.Settings().SetInt("TUTORIAL", 1);
    // Both values start away from what Init should leave, so the checks below pass only if Init
    // really resets them.
    GameData::bOutOfTime = true;
    Tutorial::TutorialPhase = TutorialStep::DragWait;
    GameData::Init(game.Settings());
    EXPECT_EQ(GameData::TutorialShown, 1);
    EXPECT_FALSE(Tutorial::bTutorial);
    EXPECT_EQ(Tutorial::TutorialPhase, TutorialStep::None);
    EXPECT_FALSE(GameData::bOutOfTime);
}

TEST(GameDataTest, SetNewLevelGivesEachRoomItsTimeAndFreshCounters) {
    TestGame game;
    // Indexed by room - 1, and each room gets 15 s less than the one before: room 8 has 285 - 7 *
    // 15 = 180.
    const int seconds[] = {285, 270, 255, 240, 225, 210, 195, 180};
    for (int room = 1; room <= 8; ++room) {
        GameData::CurrentLevel = room;
        // Used-up values go in first so that a counter SetNewLevel skipped would show; 99 is the
        // one that has to survive.
        GameData::HintsLeft = 0;
        GameData::VideoHints = 0;
        GameData::CompletedTasks = 12;
        GameData::bOutOfTime = true;
        GameData::TotalTasks = 99;
        GameData::SetNewLevel();
        EXPECT_EQ(GameData::TimeLeft, seconds[room - 1]) << "room " << room;
        EXPECT_EQ(GameData::HintsLeft, 3);
        EXPECT_EQ(GameData::VideoHints, 2);
        EXPECT_EQ(GameData::CompletedTasks, 0);
        EXPECT_FALSE(GameData::bOutOfTime);
        EXPECT_EQ(GameData::TotalTasks, 99) << "the room counts its own tasks";
    }
}

TEST(GameDataTest, UnlockRaisesOnlyFromTheHighestRoomAndNeverLowersTheStore) {
    struct Case {
        int lastLevel, currentLevel;
        std::optional<int> stored;
        int expectLast;
        std::optional<int> expectStored;
    };
    const Case cases[] = {
        {5, 5, std::nullopt, 6, 6}, // completing the highest unlocked room unlocks the next
        {5, 5, 5, 6, 6},
        {5, 3, 5, 5, 5}, // an earlier room unlocks nothing
        {3, 3, 6, 4, 6}, // a lower value in memory is never written back
        {8, 8, 8, 8, 8}, // 8 is the top
        {7, 7, std::nullopt, 8, 8},
        {1, 1, std::nullopt, 2, 2},
    };
    for (const Case& c : cases) {
        TestGame game;
        if (c.stored) game.Settings().SetInt("LastLevel", *c.stored);
        // Set directly instead of through the store, so that the two can disagree: with 3 in
        // memory and 6 stored, memory rises to 4 and the store stays at 6.
        GameData::LastLevel = c.lastLevel;
        GameData::CurrentLevel = c.currentLevel;
        GameData::UnlockLevel(game.Settings());
        EXPECT_EQ(GameData::LastLevel, c.expectLast) << c.lastLevel << "/" << c.currentLevel;
        EXPECT_EQ(game.Settings().HasKey("LastLevel"), c.expectStored.has_value());
        if (c.expectStored) { EXPECT_EQ(game.Settings().GetInt("LastLevel"), *c.expectStored); }
    }
}

TEST(GameDataTest, ProgressOutlastsTheRun) {
    TestGame game;
    GameData::LastLevel = GameData::CurrentLevel = 4;
    GameData::UnlockLevel(game.Settings());
    GameData::TuturialOver(game.Settings());
    // The repeat shows that finishing the tutorial sets a flag and doesn't count: both memory and
    // store stay at 1.
    GameData::TuturialOver(game.Settings());
    EXPECT_EQ(GameData::TutorialShown, 1);
    // Gives the changed settings a frame to reach the file before the restart.
    game.StepFrames(1);
    game.Restart();
    EXPECT_EQ(GameData::LastLevel, 1) << "memory starts fresh";
    EXPECT_EQ(game.Settings().GetInt("LastLevel"), 5);
    EXPECT_EQ(game.Settings().GetInt("TUTORIAL"), 1);
    GameData::Init(game.Settings());
    EXPECT_FALSE(Tutorial::bTutorial);
}

// A second copy of the game (here a store of its own on the same file) wins room 1 while this one
// idles on the home scene; this one's next save keeps that progress.
TEST(GameDataTest, StoredProgressIsNeverTakenBackByACopyThatDidNotSeeIt) {
    TestGame game;
    ASSERT_TRUE(game::Boot(game.Runtime(), std::nullopt).Ok());
    game.StepSeconds(3);
    {
        // Closed at the end of this block, so its values are on disk before the first store saves
        // again.
        engine::SettingsStore other(game.Settings().File());
        other.SetInt("LastLevel", 2);
        other.SetInt("TUTORIAL", 1);
        other.SetInt("Stars1", 3);
        ASSERT_TRUE(other.Save());
    }
    game.Settings().SetInt("SoundOn", 0);
    game.StepFrames(1);
    // Read through a new store, because the game's own could answer from memory. The -1 default
    // below tells a written 0 from a missing SoundOn.
    engine::SettingsStore onDisk(game.Settings().File());
    EXPECT_EQ(onDisk.GetInt("LastLevel"), 2);
    EXPECT_EQ(onDisk.GetInt("TUTORIAL"), 1);
    EXPECT_EQ(onDisk.GetInt("Stars1"), 3);
    EXPECT_EQ(onDisk.GetInt("SoundOn", -1), 0);
}

TEST(GameDataTest, StarsComeFromTheShareOfTheRoomsTimeLeft) {
    struct Case {
        int timeLeft, roomTime, stars;
    };
    // Room 1 gives 285 s, room 8 180 s: 3 stars from half of it left, 2 from a quarter.
    for (Case c :
         {Case{285, 285, 3}, Case{143, 285, 3}, Case{142, 285, 2}, Case{72, 285, 2}, Case{71, 285, 1}, Case{0, 285, 1},
          Case{90, 180, 3}, Case{89, 180, 2}, Case{45, 180, 2}, Case{44, 180, 1}, Case{60, 285, 1}}) {
        // Limits are inclusive and not rounded down: half of 285 is 142.5, so 143 earns 3 stars
        // and 142 earns 2; a quarter is 71.25, so 72 earns 2 and 71 earns 1. In room 8, exactly 90
        // and 45 still reach the higher rating. Running down to 0 leaves 1 star.
        EXPECT_EQ(GameData::StarsFor(c.timeLeft, c.roomTime), c.stars) << c.timeLeft << " of " << c.roomTime;
    }
}

TEST(GameDataTest, ARoomKeepsItsBestStarsThroughBetterAndWorseReplays) {
    TestGame game;
    engine::SettingsStore& store = game.Settings();
    EXPECT_EQ(GameData::BestStars(store, 4), 0) << "never tidied";
    // The return value is the room's best after the call, not the stars just earned, so the 1-star
    // replay below still returns 3.
    EXPECT_EQ(GameData::RecordStars(store, 4, 2), 2);
    EXPECT_EQ(GameData::RecordStars(store, 4, 3), 3) << "a better replay";
    EXPECT_EQ(GameData::RecordStars(store, 4, 1), 3) << "a worse one keeps the best";
    EXPECT_EQ(store.GetInt("Stars4"), 3);
    EXPECT_FALSE(store.HasKey("Stars3")) << "other rooms untouched";
    EXPECT_EQ(GameData::RecordStars(store, 9, 3), 0) << "no such room";
    EXPECT_FALSE(store.HasKey("Stars9"));
}

TEST(GameDataTest, DamagedStoredStarsReadAsNoneAndAreOverwrittenByTheNextWin) {
    TestGame game;
    engine::SettingsStore& store = game.Settings();
    store.SetString("Stars1", "three");
    store.SetInt("Stars2", 7);
    store.SetInt("Stars3", -1);
    store.SetFloat("Stars4", 2.5f);
    store.SetFloat("Stars5", 2.0f); // a whole number, however written
    for (int room = 1; room <= 4; ++room) EXPECT_EQ(GameData::BestStars(store, room), 0) << room;
    EXPECT_EQ(GameData::BestStars(store, 5), 2);
    // The stored 7 counts as 0, so even one star beats it and replaces it; taken as a real best,
    // it would block every later win.
    EXPECT_EQ(GameData::RecordStars(store, 2, 1), 1);
    EXPECT_EQ(store.GetInt("Stars2"), 1);
}

} // namespace
} // namespace tidytest
