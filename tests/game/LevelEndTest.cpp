/*
 * Plays rooms to their end, won or lost, and checks the pop-ups, stored progress and timer that go
 * with it. The tests do not clean anything: they send the Main Camera messages such as
 * TaskCompleted, OutOfTime and TimerTick, step the game, and read the scene, the settings and the
 * static state in GameData and RoomScene. Because that state is static, a test sets the values it
 * depends on after the room has started. TimerTest builds on the same start-up and drives the
 * clock tick by tick.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Widgets.h"
#include "game/Game.h"
#include "game/menus/EscapeButtonManager.h"
#include "game/menus/MenuManager.h"
#include "game/menus/UiHelpers.h"
#include "game/room/CleaningTool.h"
#include "game/room/GameTimer.h"
#include "game/room/Item.h"
#include "game/room/RoomScene.h"
#include "game/room/Tutorial.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

using namespace game;

// A room started the way the program starts one: the start-up scene, then the room.
class LevelTest : public ::testing::Test {
protected:
    // Settings are written before Boot so that the room starts with them. A failed ASSERT in here
    // ends this helper and not the test that called it.
    void Start(int room, int lastLevel = 1) {
        // The level's end is reached by tasks done at will, which the tutorial would refuse.
        game.Settings().SetInt("TUTORIAL", 1);
        if (lastLevel > 1) game.Settings().SetInt("LastLevel", lastLevel);
        // The static value is set even for 1, since an earlier test may have left a higher one
        // behind.
        GameData::LastLevel = lastLevel;
        ASSERT_TRUE(Boot(game.Runtime(), room).Ok());
        game.StepFrames(2);
        ASSERT_EQ(game.Runtime().ActiveSceneName(), "Room");
        game.StepSeconds(2.1);
    }
    engine::Object& Camera() { return game.Get("Main Camera"); }
    // All n reports go out within one frame; callers step the game afterwards to see the counter
    // and the pop-ups change.
    void CompleteTasks(int n) {
        for (int i = 0; i < n; ++i) engine::SendMessage(Camera(), "TaskCompleted", engine::Vec3{0, 0, 0});
    }
    // A pop-up that cannot be found counts as not shown, so this can be asked before it has ever
    // appeared.
    bool Shown(const char* popUp) {
        engine::Object* o = game.Find(popUp);
        return o && o->ActiveInHierarchy();
    }
    std::string Text(const char* path) { return game.Get(path).GetComponent<engine::Text>()->text; }
    std::string CounterState() {
        return game.Get("Canvas/HUD/TaskCounter").GetComponent<engine::Animator>()->CurrentStateName();
    }
    TestGame game;
};

// Room 1 has 24 tasks, so the first 23 must leave the game running and the last one must pause it
// at once, with the pop-up following a second later.
TEST_F(LevelTest, TheLastTaskEndsTheLevelAndUnlocksTheNextRoomBeforeThePlayerLeaves) {
    Start(1);
    CompleteTasks(23);
    game.StepFrames(1);
    EXPECT_EQ(Text("Canvas/HUD/TaskCounter/TxtCompleted"), "23");
    EXPECT_EQ(CounterState(), "TaskCompleted");
    EXPECT_FALSE(RoomScene::bPause);

    CompleteTasks(1);
    game.StepFrames(1);
    EXPECT_EQ(Text("Canvas/HUD/TaskCounter/TxtCompleted"), "24");
    EXPECT_EQ(CounterState(), "AllTasksCompleted");
    EXPECT_TRUE(RoomScene::bPause);
    EXPECT_FALSE(Shown("PopUpLevelCompleted"));
    // One frame and 0.9 s stay just under the second; the next 0.2 s go past it.
    game.StepSeconds(0.9);
    EXPECT_FALSE(Shown("PopUpLevelCompleted")) << "one second later, not before";
    game.StepSeconds(0.2);
    EXPECT_TRUE(Shown("PopUpLevelCompleted"));
    EXPECT_EQ(MenuManager::activeMenu, "PopUpLevelCompleted");
    // The next room is already stored here, so a player who quits at the pop-up keeps it.
    EXPECT_EQ(game.Settings().GetInt("LastLevel"), 2) << "stored while the pop-up shows";

    CompleteTasks(1); // a stray report after the end
    EXPECT_EQ(GameData::CompletedTasks, 24) << "never above the total";
}

TEST_F(LevelTest, RoomSevenUnlocksRoomEightAndRoomEightWinsWithoutStoring) {
    Start(7, 7);
    CompleteTasks(GameData::TotalTasks);
    game.StepSeconds(1.2);
    EXPECT_TRUE(Shown("PopUpLevelCompleted"));
    EXPECT_EQ(game.Settings().GetInt("LastLevel"), 8);

    // Settings outlive a restart, so the 8 stored by room 7 is still there when room 8 begins.
    game.Restart();
    Start(8, 8);
    CompleteTasks(GameData::TotalTasks);
    game.StepSeconds(1.2);
    EXPECT_TRUE(Shown("PopUpWIN"));
    EXPECT_FALSE(Shown("PopUpLevelCompleted"));
    // There is no room 9 to unlock, so neither the stored nor the static value may go past 8.
    EXPECT_EQ(game.Settings().GetInt("LastLevel"), 8);
    EXPECT_EQ(GameData::LastLevel, 8);
}

// The tidied room is seen with confetti over it and the jingle heard in the second before the
// pop-up, which shows this play's stars and the room's best.
TEST_F(LevelTest, AWinIsCelebratedAndThePopUpShowsItsStarsAndTheRoomsBest) {
    struct Case {
        int room, timeLeft, storedBest, stars, best;
        const char* popUp;
    };
    // Room 3 gives 255 s, room 8 180 s.
    for (Case c : {Case{3, 100, 3, 2, 3, "PopUpLevelCompleted"}, Case{3, 200, 1, 3, 3, "PopUpLevelCompleted"},
                   Case{8, 30, 0, 1, 1, "PopUpWIN"}}) {
        SCOPED_TRACE("room " + std::to_string(c.room) + ", " + std::to_string(c.timeLeft) + " s left");
        game.Restart();
        std::vector<std::string> sounds;
        // The hook is static but refers to this round's list, so it has to be cleared before the
        // list goes out of scope.
        SoundManager::effectStarted = [&](std::string_view effect) { sounds.emplace_back(effect); };
        if (c.storedBest) game.Settings().SetInt("Stars" + std::to_string(c.room), c.storedBest);
        Start(c.room, c.room);
        // Set after Start, because starting the room gives it its own time. The sounds of the
        // start-up are dropped next, so the jingle found later belongs to the win.
        GameData::TimeLeft = c.timeLeft;
        sounds.clear();
        CompleteTasks(GameData::TotalTasks);
        game.StepFrames(2);
        EXPECT_NE(std::ranges::find(sounds, "levelCleared"), sounds.end());
        auto* confetti = game.Get("Confetti").GetComponent<engine::ParticleSystem>();
        std::vector<engine::ParticleSystem*> systems;
        confetti->GetObject().GetComponentsInChildren(systems, true);
        ASSERT_GT(systems.size(), 1u) << "pieces of more than one colour";
        for (auto* ps : systems) EXPECT_FALSE(ps->Particles().empty());
        // Together with the two frames above this stays under one second; the 0.3 s further down
        // pass it.
        game.StepSeconds(0.8);
        EXPECT_FALSE(Shown(c.popUp)) << "the room is seen first";
        EXPECT_FALSE(confetti->Particles().empty()) << "still in the air";
        game.StepSeconds(0.3);
        // An ASSERT because the rows of stars are read from inside the pop-up.
        ASSERT_TRUE(Shown(c.popUp));
        const std::string content = std::string(c.popUp) + "/AnimationHolder/Body/ContentHolder";
        EXPECT_EQ(game.Get(content + "/Stars").GetComponent<StarsRow>()->Shown(), c.stars);
        EXPECT_EQ(game.Get(content + "/Best/Stars").GetComponent<StarsRow>()->Shown(), c.best);
        EXPECT_EQ(game.Settings().GetInt("Stars" + std::to_string(c.room)), c.best);
        SoundManager::effectStarted = nullptr;
    }
}

TEST_F(LevelTest, RunningOutOfTimeOffersAVideoOnceThenFails) {
    Start(2);
    GameData::bWatchVideoReady = true;
    engine::SendMessage(Camera(), "OutOfTime");
    game.StepFrames(1);
    EXPECT_TRUE(RoomScene::bPause);
    EXPECT_TRUE(Shown("PopUpWatchVideoForTime"));
    EXPECT_FALSE(Shown("PopUpLevelFailed"));
    // A second report in the same level, with no new start in between, has to skip the offer.
    engine::SendMessage(Camera(), "OutOfTime");
    game.StepFrames(1);
    EXPECT_TRUE(Shown("PopUpLevelFailed")) << "the offer comes at most once a level";

    // A new level could make the offer again, so here the missing video alone leads to the
    // failure.
    game.Restart();
    Start(2);
    GameData::bWatchVideoReady = false;
    engine::SendMessage(Camera(), "OutOfTime");
    game.StepFrames(1);
    EXPECT_TRUE(Shown("PopUpLevelFailed")) << "no video: failed at once";
    EXPECT_FALSE(Shown("PopUpWatchVideoForTime"));
}

TEST_F(LevelTest, LeavingButtons) {
    Start(3);
    engine::SendMessage(Camera(), "btnNextLevelClick");
    // Read before any frame is stepped, while the old scene still stands: input is blocked from
    // the press itself, so a second press cannot start another change of scene.
    EXPECT_TRUE(game.Get("Canvas/BlockAll").GetComponent<engine::CanvasGroup>()->blocksRaycasts);
    game.StepFrames(2);
    EXPECT_EQ(game.Runtime().ActiveSceneName(), "Room");
    // Both scenes are named Room, so the level number and the count of tasks are what show that
    // the next room was loaded.
    EXPECT_EQ(GameData::CurrentLevel, 4);
    EXPECT_EQ(RoomScene::selectedRoom, 4);
    EXPECT_EQ(GameData::TotalTasks, 35) << "room 4 was built";

    engine::SendMessage(Camera(), "btnReplayClick");
    game.StepFrames(2);
    EXPECT_EQ(GameData::CurrentLevel, 4);
    EXPECT_EQ(GameData::CompletedTasks, 0);

    engine::SendMessage(Camera(), "btnHomeClick");
    game.StepFrames(2);
    EXPECT_EQ(game.Runtime().ActiveSceneName(), "Map") << "the home button leads to the map";
}

// ---- the timer ------------------------------------------------------------------------------

TEST(GameTimerTest, DisplayFormat) {
    // Minutes have no leading zero and seconds always two digits: 285 is 4 times 60 and 45, while
    // 61 gives "1:01".
    for (auto [seconds, shown] : {std::pair{285, "4:45"}, std::pair{60, "1:00"}, std::pair{9, "0:09"},
                                  std::pair{0, "0:00"}, std::pair{180, "3:00"}, std::pair{61, "1:01"}})
        EXPECT_EQ(GameTimer::Format(seconds), shown);
}

class TimerTest : public LevelTest {
protected:
    void SetUp() override { Start(1); }
    // Starts one second higher because the tick takes one off before it shows the time: TickAt(11)
    // sets 12 and "0:11" appears. Sending the tick spares the test a real second of play.
    void TickAt(int timeLeft) {
        GameData::TimeLeft = timeLeft + 1;
        engine::SendMessage(Camera(), "TimerTick");
        game.StepFrames(1);
    }
    bool Blinking() {
        return game.Get("Canvas/HUD/Timer/TxtTimeLeft").GetComponent<engine::Animator>()->GetBool("bTimerBlink");
    }
    // Hides the base class's Shown with its pop-up argument, which is why a test below looks for
    // its pop-up through Find.
    std::string Shown() { return Text("Canvas/HUD/Timer/TxtTimeLeft"); }
};

TEST_F(TimerTest, BlinksInTheLastTenSecondsAndChecksForAVideoOnceAtThree) {
    TickAt(11);
    EXPECT_EQ(Shown(), "0:11");
    EXPECT_FALSE(Blinking());
    // Ten itself already blinks, eleven does not.
    TickAt(10);
    EXPECT_TRUE(Blinking());
    TickAt(3);
    EXPECT_EQ(game.LogCount("test10s"), 1);
    TickAt(2);
    TickAt(1);
    EXPECT_TRUE(Blinking());
    TickAt(0);
    EXPECT_EQ(Shown(), "0:00");
    // The blinking ends with the time, not with the level's pop-up.
    EXPECT_FALSE(Blinking());
    EXPECT_TRUE(GameData::bOutOfTime);
    EXPECT_EQ(game.LogCount("test10s"), 1) << "once a level, whatever comes later";
}

TEST_F(TimerTest, ACleaningInProgressHoldsTheTimeOutOff) {
    CleaningTool::bCleaning = true;
    TickAt(0);
    EXPECT_FALSE(GameData::bOutOfTime);
    EXPECT_FALSE(game.Find("PopUpLevelFailed") && game.Find("PopUpLevelFailed")->ActiveInHierarchy());
    CleaningTool::bCleaning = false;
    Item::bCleaning = true;
    // Sent directly, as TickAt would put the time back to 1. The time is already 0 here, so this
    // tick has nothing left to take off and can only report the time-out.
    engine::SendMessage(Camera(), "TimerTick");
    EXPECT_FALSE(GameData::bOutOfTime) << "an item finishing holds it off too";
    Item::bCleaning = false;
    engine::SendMessage(Camera(), "TimerTick");
    EXPECT_TRUE(GameData::bOutOfTime) << "told on the first tick after the cleaning";
    EXPECT_EQ(GameData::TimeLeft, 0) << "never negative";
}

TEST_F(TimerTest, TheTimeStandsWhileTheTutorialRunsAndCountsAfterIt) {
    GameData::TimeLeft = 100;
    // The pause is lifted so that the tutorial's flag alone can be what holds the clock.
    RoomScene::bPause = false;
    Tutorial::bTutorial = true;
    game.StepSeconds(3);
    EXPECT_EQ(GameData::TimeLeft, 100) << "the tutorial's time is free";
    Tutorial::bTutorial = false;
    game.StepSeconds(3);
    // Not compared with 97, because the exact number of ticks that fall into three seconds does
    // not matter here.
    EXPECT_LT(GameData::TimeLeft, 100);
}

TEST_F(TimerTest, StopTimerFreezesTheDisplay) {
    GameData::TimeLeft = 100;
    engine::SendMessage(Camera(), "StopTimer");
    // No frame has passed since the time was set to 100, so the message itself must write the
    // display.
    EXPECT_EQ(Shown(), "1:40");
    // With the pause lifted, a clock that stands still does so because it was stopped.
    RoomScene::bPause = false;
    game.StepSeconds(3);
    EXPECT_EQ(GameData::TimeLeft, 100);
    EXPECT_EQ(Shown(), "1:40");
}

} // namespace
} // namespace tidytest
