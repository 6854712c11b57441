// The window's own events, as SDL delivers them through the offscreen display, pause a room.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/window/Display.h"
#include "engine/platform/SettingsStore.h"
#include "game/menus/MenuManager.h"
#include "game/room/RoomScene.h"
#include "game/state/GameData.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

using game::GameData;
using game::RoomScene;

class WindowPauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Display::OpenError error;
        display = engine::Display::Open({"test", false, true}, error);
        ASSERT_TRUE(display) << error.message;
    }
    // Room 1 past its first 2 seconds; the tutorial stored as done, since the first room of a
    // fresh store runs the tutorial, which cannot be paused.
    void StartRoom() {
        // A test may call this twice. The game object is new each time, but RoomScene and GameData
        // keep their values in statics, which do not go away with the old object.
        game = std::make_unique<TestGame>();
        game->Settings().SetInt("TUTORIAL", 1);
        game->Load("Intro");
        game->StepFrames(1);
        // Set after the frame of Intro and before Room loads, so that the load finds it.
        RoomScene::selectedRoom = 1;
        game->Load("Room");
        game->StepSeconds(2.1);
        // A failed ASSERT in a helper returns from the helper only; the test body carries on with
        // the failure recorded.
        ASSERT_FALSE(RoomScene::bPause);
    }
    // Only queues the event. The game learns of it when Seconds() next pumps the display.
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Frames as the window runs them: its events, then the frame.
    void Seconds(double s) {
        // Counts 50 frames to a second, which relies on TestGame's default step. Adding 0.5 rounds
        // to the nearest frame: 2.1 seconds gives 105 even if the product falls just below it.
        for (int i = 0; i < static_cast<int>(s * 50 + 0.5); ++i) {
            display->PumpEvents(game->Runtime());
            game->StepFrames(1);
        }
    }
    bool Paused() {
        engine::Object* popUp = game->Find("Canvas/PopUps/PopUpPause");
        // All three signs must agree, so a false result may mean that just one of them is missing.
        return RoomScene::bPause && popUp && game::MenuManager::activeMenu == "PopUpPause";
    }
    // Declared before the game, so it is destroyed after it.
    std::unique_ptr<engine::Display> display;
    std::unique_ptr<TestGame> game;
};

TEST_F(WindowPauseTest, LosingFocusOrMinimisingPausesTheRoomAndTheClockWaits) {
    struct Case {
        const char* name;
        Uint8 away, back;
    };
    const Case cases[] = {{"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                          {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRoom();
        const int time = GameData::TimeLeft;
        Window(c.away);
        Seconds(0.1);
        EXPECT_TRUE(Paused()) << "as the pause button does";
        // Long enough for a clock that still ran to show a change in whole seconds.
        Seconds(6);
        EXPECT_EQ(GameData::TimeLeft, time);
        Window(c.back);
        Seconds(1);
        EXPECT_TRUE(Paused()) << "the pop-up waits for the player";
        EXPECT_EQ(GameData::TimeLeft, time);
    }
}

TEST_F(WindowPauseTest, AwayWhileTheRoomCannotPauseTheClockStillWaitsAndThePauseComesWhenItMay) {
    StartRoom();
    game->Tap("Canvas/HUD/BtnHint");
    // Read after the tap, so the comparison below covers both the rest of the hint and the time
    // under the pop-up.
    const int time = GameData::TimeLeft;
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Seconds(1);
    EXPECT_FALSE(Paused()) << "a hint cannot be paused";
    Seconds(2);
    EXPECT_TRUE(Paused()) << "once the hint has gone";
    EXPECT_EQ(GameData::TimeLeft, time);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Seconds(1);
    EXPECT_TRUE(Paused());

    StartRoom();
    // The test never clears this flag, so no pop-up can come and the clock is checked on its own.
    // After focus returns it must run again, although the flag is still set.
    RoomScene::bTaskAnim = true; // nothing pauses during a task's animation
    const int before = GameData::TimeLeft;
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Seconds(4);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(GameData::TimeLeft, before) << "not visible: the clock does not count";
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Seconds(2.1);
    EXPECT_LT(GameData::TimeLeft, before);
}

} // namespace
} // namespace tidytest
