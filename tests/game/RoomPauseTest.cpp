/*
 * Plays a room through its own buttons and the back key and checks when it is paused, when its
 * input is blocked and what its pop-ups leave behind. RoomPlayTest::Start makes a new game for
 * each run, steps past the opening hold and sets the click count to zero. After that, time passes
 * only as a test steps it, so a wait is written as two checks, one just before the moment and one
 * just after. The pause flag and the input blocker are checked apart, because they end at
 * different times.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Widgets.h"
#include "game/room/Tutorial.h"
#include "tests/game/RoomPlayTest.h"

namespace tidytest {
namespace {

using namespace game;

class PauseTest : public RoomPlayTest {
protected:
    void Pause() { Tap("Canvas/HUD/BtnPause"); }
    void Resume() { Tap(Button("PopUpPause", "BtnResume")); }
    void OpenMoreApps() {
        Tap("Canvas/HUD/BtnMenu");
        Seconds(0.4);
        Tap("Canvas/HUD/MoreOptionsMenu/Panel/BtnMoreApps");
    }
    // The button is mirrored while its menu is open: x is -1 when open and 1 when closed.
    float MenuButtonScale() { return game->Get("Canvas/HUD/BtnMenu/BG").GetTransform().LocalScale().x; }
};

TEST_F(PauseTest, ThePauseIsRefusedWhenItCannotBeResumedSafely) {
    struct Case {
        const char* name;
        std::function<void()> set;
    };
    // Each flag is set after Start, so that starting the room cannot overwrite it. The hint case
    // has to stay last, since the checks after the loop go on in the game it leaves running.
    const Case cases[] = {
        {"tutorial", [] { Tutorial::bTutorial = true; }},
        {"task animation", [] { RoomScene::bTaskAnim = true; }},
        {"all tasks done", [] { GameData::CompletedTasks = GameData::TotalTasks; }},
        // A hint would run out unseen behind the pop-up: the back key cannot pause it either.
        {"hint showing", [this] { Tap("Canvas/HUD/BtnHint"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        c.set();
        game->PressBack();
        Seconds(0.5);
        EXPECT_FALSE(Open("PopUpPause"));
        EXPECT_FALSE(RoomScene::bPause);
    }
    // With the 0.5 s waited in the loop, this is about 2.7 s after the hint was asked for.
    Seconds(2.2); // the hint has gone, the back key is free again
    game->PressBack();
    EXPECT_TRUE(Open("PopUpPause"));
}

// The room takes no input for 3 seconds after a pause or a resume, although the pause pop-up's
// own animations end sooner: a double tap cannot pause and resume, or resume and play.
TEST_F(PauseTest, PauseAndResumeHoldTheRoomForThreeSeconds) {
    Start();
    Pause();
    EXPECT_TRUE(Open("PopUpPause"));
    EXPECT_TRUE(RoomScene::bPause);
    // The waits after Pause add up to 1 + 1.9 = 2.9 s, still blocked, and then to 3.1 s, free.
    Seconds(1);
    EXPECT_TRUE(game->LogHas("Menu opened"));
    EXPECT_TRUE(Blocked()) << "the opened pop-up does not let go of the room's block";
    Seconds(1.9);
    EXPECT_TRUE(Blocked());
    Seconds(0.2);
    EXPECT_FALSE(Blocked());

    const int time = GameData::TimeLeft;
    Seconds(3);
    EXPECT_EQ(GameData::TimeLeft, time) << "paused";
    Resume();
    // The flag drops between 0.6 and 0.8 s after Resume, while the input block goes on to 3 s. The
    // clock therefore runs for a while before the player can act.
    Seconds(0.6);
    EXPECT_TRUE(RoomScene::bPause);
    Seconds(0.2);
    EXPECT_FALSE(RoomScene::bPause) << "the clock runs 0.7 s after resuming";
    EXPECT_TRUE(game->LogHas("Menu closed"));
    EXPECT_TRUE(Blocked());
    Pause();
    Tap("ImageBG/Room1/A15"); // the picture to straighten
    Tap("Canvas/HUD/BtnHint");
    EXPECT_FALSE(Open("PopUpPause")) << "a tap soon after resuming reaches nothing";
    EXPECT_FALSE(HintShown()) << "not even the bulb, which sits over the blocker";
    Seconds(1.9);
    EXPECT_TRUE(Blocked());
    // The same tap on A15 completes a task when the room takes input, so a zero here shows that
    // the picture was not reached.
    EXPECT_EQ(GameData::CompletedTasks, 0);
    Seconds(0.3);
    EXPECT_FALSE(Blocked());
    Pause();
    EXPECT_TRUE(Open("PopUpPause"));
}

TEST_F(PauseTest, TheOptionsMenuHidesItselfAfterFiveUnpausedSecondsAndOnPause) {
    Start();
    Tap("Canvas/HUD/BtnMenu");
    EXPECT_TRUE(RoomScene::bMoreOptionsMenu);
    EXPECT_EQ(MenuButtonScale(), -1);
    Seconds(4.6);
    EXPECT_TRUE(RoomScene::bMoreOptionsMenu);
    Seconds(0.6);
    EXPECT_FALSE(RoomScene::bMoreOptionsMenu);
    EXPECT_EQ(MenuButtonScale(), 1);
    EXPECT_EQ(game->LogCount("HIDE MORE OPTIONS"), 1);

    Tap("Canvas/HUD/BtnMenu");
    // Read after the menu's own tap, so that only the sounds of pausing are counted: one click for
    // the pause and the closing menu together.
    const int clicked = clicks;
    Pause();
    EXPECT_FALSE(RoomScene::bMoreOptionsMenu) << "pausing closes it, with its click";
    EXPECT_EQ(clicks, clicked + 1);
    EXPECT_EQ(MenuButtonScale(), 1);
}

TEST_F(PauseTest, TheSoundAndMusicSwitchesOfTheOptionsMenu) {
    Start();
    Tap("Canvas/HUD/BtnMenu");
    Seconds(0.4);
    const std::string panel = "Canvas/HUD/MoreOptionsMenu/Panel/";
    auto& icon = *game->Get(panel + "BtnSound/Icon").GetComponent<engine::Image>();
    int clicked = clicks;
    Tap(panel + "BtnSound");
    EXPECT_EQ(SoundManager::soundOn, 0);
    EXPECT_EQ(icon.sprite->path, "UI/SoundOff");
    EXPECT_EQ(clicks, clicked) << "turned off: no click";
    Tap(panel + "BtnSound");
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_EQ(icon.sprite->path, "UI/SoundOn");
    EXPECT_EQ(clicks, clicked + 1);

    auto& music = *game->Get("SoundManager/gameplayMusic").GetComponent<engine::AudioSource>();
    auto& marker = *game->Get(panel + "BtnMusic/MusicOnOff").GetComponent<engine::Image>();
    ASSERT_TRUE(music.IsPlaying());
    EXPECT_FALSE(marker.Enabled());
    Tap(panel + "BtnMusic");
    EXPECT_EQ(SoundManager::musicOn, 0);
    EXPECT_TRUE(marker.Enabled());
    EXPECT_FALSE(music.IsPlaying()) << "switched off, the music stops";
    game->Restart();
    // The default of -1 tells a key that was never stored from a stored 0.
    EXPECT_EQ(game->Settings().GetInt("MusicOn", -1), 0) << "stored and saved";
    EXPECT_EQ(game->Settings().GetInt("SoundOn", -1), 1);
}

TEST_F(PauseTest, TheOtherGamesPopUpClosedEitherWayLeavesNothingBehind) {
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "close button");
        Start();
        OpenMoreApps();
        EXPECT_TRUE(Open("PopUpCrossPromotion"));
        EXPECT_TRUE(RoomScene::bPause);
        EXPECT_EQ(BackStack(), (std::vector<std::string>{"btnPauseClick", "btnCloseMoreAppsClick"}));
        Seconds(1);
        if (byBackKey) game->PressBack();
        else Tap(Button("PopUpCrossPromotion", "BtnClose"));
        EXPECT_EQ(BackStack(), (std::vector<std::string>{"btnPauseClick"}));
        // This pop-up frees the room much sooner than the pause pop-up: the block is gone after
        // 0.4 s and the pause after 0.8 s.
        Seconds(0.4);
        EXPECT_FALSE(Blocked()) << "let go once no pop-up moves";
        Seconds(0.4);
        EXPECT_FALSE(RoomScene::bPause);
        Seconds(2);
        Tap("Canvas/HUD/BtnHint");
        EXPECT_EQ(GameData::HintsLeft, 2) << "the hint button works";
        // Lets the hint run out first, because the back key cannot pause while one is showing.
        Seconds(3);
        game->PressBack();
        EXPECT_TRUE(Open("PopUpPause")) << "and the back key pauses";
    }
}

TEST_F(PauseTest, TheOtherGamesPopUpReleasesOnlyAPauseItSetItself) {
    Start();
    Pause();
    // Outlasts the 3 s block, so that a block found at the end could only come from the other
    // pop-up.
    Seconds(3.5);
    engine::Object& camera = game->Get("Main Camera");
    engine::SendMessage(camera, "btnMoreAppsClick"); // allowed while paused
    EXPECT_TRUE(Open("PopUpCrossPromotion"));
    engine::SendMessage(camera, "btnCloseMoreAppsClick");
    Seconds(0.5);
    engine::SendMessage(camera, "btnCloseMoreAppsClick"); // a stray second close
    Seconds(2);
    EXPECT_TRUE(RoomScene::bPause) << "the pause pop-up's pause stays";
    EXPECT_TRUE(Open("PopUpPause"));
    EXPECT_FALSE(Blocked()) << "closing a closed pop-up blocks nothing";
}

} // namespace
} // namespace tidytest
