#include <gtest/gtest.h>
#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/data/Strings.h"
#include "engine/ui/Widgets.h"
#include "tests/game/RoomPlayTest.h"

namespace tidytest {
namespace {

using namespace game;
using Outcome = SimulatedAdSettings::VideoOutcome;

class HintTest : public RoomPlayTest {
protected:
    std::string SpriteOf(const std::string& path) {
        auto* image = game->Get(path).GetComponent<engine::Image>();
        return image->sprite ? image->sprite->path : "";
    }
    void Call(const char* method) { engine::SendMessage(game->Get("Main Camera"), method); }
};

TEST_F(HintTest, ThreeFreeHintsCountDownOnTheBadgeThenTheButtonAsksForAVideo) {
    Start(1, Ads(0)); // no video anywhere
    for (int left : {2, 1}) {
        Tap("Canvas/HUD/BtnHint");
        EXPECT_TRUE(HintShown());
        EXPECT_TRUE(Blocked()) << "the room takes no input while the hint shows";
        EXPECT_EQ(GameData::HintsLeft, left);
        EXPECT_EQ(game->Get("Canvas/HUD/BtnHint/Badge/TxtHintsLeft").GetComponent<engine::Text>()->text,
                  std::to_string(left));
        EXPECT_EQ(SpriteOf("Canvas/HUD/BtnHint/Badge"), "UI/HintBadge" + std::to_string(left));
        const int clicked = clicks;
        Tap("Canvas/HUD/BtnHint"); // a second hint while one shows: only the click
        EXPECT_EQ(clicks, clicked + 1);
        EXPECT_EQ(GameData::HintsLeft, left);
        Seconds(2.3);
        EXPECT_TRUE(HintShown()) << "two seconds, then half a second of fading";
        Seconds(0.4);
        EXPECT_FALSE(HintShown());
        EXPECT_FALSE(Blocked());
    }
    Tap("Canvas/HUD/BtnHint");
    EXPECT_EQ(GameData::HintsLeft, 0);
    EXPECT_FALSE(Room().imgHintsLeft->GetObject().ActiveSelf()) << "the badge goes";
    EXPECT_EQ(SpriteOf("Canvas/HUD/BtnHint"), "UI/HintVideo") << "the next hint comes with a video";
    Seconds(2.7);

    Tap("Canvas/HUD/BtnHint");
    EXPECT_FALSE(HintShown()) << "no free hint left: a video is asked for";
    EXPECT_TRUE(Open("PopUpMessage"));
    const std::string& said =
        game->Get(Button("PopUpMessage", "ContentHolder/TextBG/TextMessage")).GetComponent<engine::Text>()->text;
    EXPECT_EQ(game->Runtime().Texts().Text(said), "Video not available at the moment");

    const int time = GameData::TimeLeft;
    GameData::TimeLeft = 2;
    const int clicked = clicks;
    Call("ShowHint");
    EXPECT_EQ(clicks, clicked) << "under 3 seconds left not even the click";
    GameData::TimeLeft = time;
}

// A hint by video: the room waits while it is shown, whatever its outcome, and each outcome
// ends the request.
TEST_F(HintTest, EveryOutcomeOfAHintVideoEndsTheRequestAndGivesTheRoomBack) {
    struct Case {
        const char* name;
        double fill;
        Outcome video;
        bool overlay, rewarded, message;
    };
    const Case cases[] = {
        {"finished", 1, Outcome::Finish, true, true, false},
        {"skipped", 1, Outcome::Skip, true, false, false},
        {"failed to show", 1, Outcome::Fail, false, false, false},
        {"none available", 0, Outcome::Finish, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(1, Ads(c.fill, c.video));
        GameData::HintsLeft = 0;
        const int time = GameData::TimeLeft;
        Tap("Canvas/HUD/BtnHint");
        EXPECT_TRUE(RoomScene::bPause);
        EXPECT_EQ(AdShown(), c.overlay);
        EXPECT_EQ(Open("PopUpMessage"), c.message);
        Seconds(2);
        if (c.overlay || c.message) { EXPECT_EQ(GameData::TimeLeft, time) << "the clock waits"; }
        Seconds(1);
        EXPECT_FALSE(Open("PopUpMessage")) << "the message closes itself after 2.5 s";
        Seconds(2.5); // the video has ended
        EXPECT_FALSE(AdShown());
        if (c.overlay) { EXPECT_EQ(GameData::TimeLeft, time); }
        EXPECT_FALSE(GameData::bWatchVideoStart) << "the request is over";
        EXPECT_EQ(Room().menuWatchVideoName, "");
        EXPECT_EQ(Room().videoBonusHints, c.rewarded ? 1 : 0);
        EXPECT_EQ(HintShown(), c.rewarded);
        Seconds(0.5);
        EXPECT_FALSE(RoomScene::bPause) << "released 0.7 s after the end";
        if (c.rewarded) {
            Seconds(4.3);
            EXPECT_TRUE(HintShown()) << "a hint earned by video stays 5 seconds";
            Seconds(0.6);
            EXPECT_FALSE(HintShown());
        } else {
            Tap("Canvas/HUD/BtnHint");
            const bool askedAgain = AdShown() || game->LogCount("VIDEO CLOSED HintsButton") == 2 ||
                                    game->LogCount("ERROR HintsButton") == 2;
            EXPECT_TRUE(askedAgain);
        }
    }
}

// A release still waiting for an earlier pause (here the first message's) leaves a newer pause
// alone: the second message keeps the room paused, and the back key cannot add the pause pop-up.
TEST_F(HintTest, AStaleReleaseNeverFreesTheRoomUnderANewerMessage) {
    Start(1, Ads(0));
    GameData::HintsLeft = 0;
    Tap("Canvas/HUD/BtnHint");
    Seconds(2.8); // the message has closed itself; its release comes 0.7 s after that
    Tap("Canvas/HUD/BtnHint");
    ASSERT_TRUE(Open("PopUpMessage"));
    Seconds(0.6);
    EXPECT_TRUE(RoomScene::bPause);
    game->PressBack();
    Seconds(0.5);
    EXPECT_FALSE(Open("PopUpPause"));
    Seconds(2.5);
    EXPECT_FALSE(RoomScene::bPause) << "the second message's own release";
}

TEST_F(HintTest, AfterTheSecondVideoHintTheButtonIsOff) {
    Start(1, Ads(1));
    GameData::HintsLeft = 0;
    for (int n = 1; n <= 2; ++n) {
        Tap("Canvas/HUD/BtnHint");
        Seconds(11); // video, release, hint
        EXPECT_EQ(Room().videoBonusHints, n);
    }
    EXPECT_FALSE(game->Get("Canvas/HUD/BtnHint").GetComponent<engine::Button>()->interactable);
    EXPECT_EQ(SpriteOf("Canvas/HUD/BtnHint"), "UI/HintOff");
    const int clicked = clicks;
    Call("ShowHint");
    EXPECT_EQ(clicks, clicked + 1) << "only the click";
    EXPECT_EQ(Room().menuWatchVideoName, "");
    EXPECT_FALSE(AdShown());
}

// Between the last task and "Room tidied!" the level is over: the bulb gives neither a hint nor a
// video, which would play over the pop-up and leave its hint behind it.
TEST_F(HintTest, NoHintOnceTheLastTaskIsDone) {
    for (int hintsLeft : {3, 0}) {
        SCOPED_TRACE(hintsLeft ? "a free hint" : "a hint by video");
        Start(1, Ads(1));
        GameData::HintsLeft = hintsLeft;
        for (int i = 0; i < GameData::TotalTasks; ++i)
            engine::SendMessage(game->Get("Main Camera"), "TaskCompleted", engine::Vec3{0, 0, 0});
        Seconds(0.5);
        const int clicked = clicks;
        Tap("Canvas/HUD/BtnHint");
        EXPECT_FALSE(HintShown());
        EXPECT_FALSE(AdShown());
        EXPECT_EQ(clicks, clicked);
        EXPECT_EQ(GameData::HintsLeft, hintsLeft);
        Seconds(0.6);
        EXPECT_TRUE(Open("PopUpLevelCompleted"));
        Seconds(6);
        EXPECT_FALSE(HintShown());
        EXPECT_EQ(Room().videoBonusHints, 0);
    }
}

// A player who watched a hint video still gets the video for more time: the check at 0:03 starts
// nothing, and the offer's video is there when asked for.
TEST_F(HintTest, TheCheckAtThreeSecondsOnlyLooksAndTheTimeVideoStillWorks) {
    Start(1, Ads(1));
    GameData::HintsLeft = 0;
    Tap("Canvas/HUD/BtnHint");
    Seconds(11);
    ASSERT_EQ(Room().videoBonusHints, 1);
    GameData::TimeLeft = 4;
    Seconds(1.5);
    EXPECT_EQ(game->LogCount("test10s"), 1);
    EXPECT_FALSE(AdShown()) << "no video nobody asked for";
    EXPECT_TRUE(GameData::bWatchVideoReady);
    Seconds(3);
    ASSERT_TRUE(Open("PopUpWatchVideoForTime"));
    Tap(Button("PopUpWatchVideoForTime", "BtnWatch"));
    EXPECT_TRUE(AdShown());
    Seconds(5.2);
    EXPECT_EQ(GameData::TimeLeft, 60);
    EXPECT_FALSE(Open("PopUpWatchVideoForTime"));
    Seconds(2);
    EXPECT_LT(GameData::TimeLeft, 60) << "the clock runs again";
}

// The clock cannot run out under a hint video, and a reward that comes once the level is out of
// time leaves the pause alone: "Need more time?" is never joined by "Time is up".
TEST_F(HintTest, AHintVideoHoldsTheClockAndItsRewardNeverReleasesAnOutOfTimeLevel) {
    Start(1, Ads(1));
    GameData::HintsLeft = 0;
    GameData::TimeLeft = 4;
    Tap("Canvas/HUD/BtnHint");
    Seconds(5.5);
    EXPECT_EQ(GameData::TimeLeft, 4);
    EXPECT_FALSE(Open("PopUpLevelFailed"));
    EXPECT_FALSE(Open("PopUpWatchVideoForTime"));
    GameData::TimeLeft = 100;
    Seconds(5.5);

    Tap("Canvas/HUD/BtnHint");   // the second video hint
    GameData::bOutOfTime = true; // as if the time had run out under it
    engine::SendMessage(game->Get("Main Camera"), "OutOfTime");
    Seconds(6);
    EXPECT_TRUE(Open("PopUpWatchVideoForTime"));
    EXPECT_TRUE(RoomScene::bPause) << "the reward did not release the out-of-time level";
    Seconds(3);
    EXPECT_FALSE(Open("PopUpLevelFailed"));
}

// The last task can finish under the message (a tool's cleaning ends after the tap): the end of
// the level does not share the screen with it, and the message's OK, tapped just before the end
// or as the end closes it, never lets the finished level play on.
TEST_F(HintTest, TheLevelsEndClosesAMessageLeftOpen) {
    for (double okAt : {0.6, 1.1}) {
        SCOPED_TRACE("OK " + std::to_string(okAt) + " s after the last task");
        Start(1, Ads(0));
        GameData::HintsLeft = 0;
        Tap("Canvas/HUD/BtnHint");
        ASSERT_TRUE(Open("PopUpMessage"));
        for (int i = 0; i < GameData::TotalTasks; ++i)
            engine::SendMessage(game->Get("Main Camera"), "TaskCompleted", engine::Vec3{0, 0, 0});
        Seconds(okAt);
        // The player means the message: the tap lands on it, also as it closes, never on
        // "Next room" under it.
        Tap(Button("PopUpMessage", "BtnClose"));
        Seconds(1.1 - okAt);
        EXPECT_TRUE(Open("PopUpLevelCompleted"));
        EXPECT_FALSE(Open("PopUpMessage"));
        Seconds(3);
        EXPECT_TRUE(RoomScene::bPause) << "nothing releases the finished level";
        EXPECT_EQ(RoomScene::selectedRoom, 1);
        EXPECT_TRUE(Open("PopUpLevelCompleted"));
    }
}

// An interstitial shown on leaving a level stays over the next room: that room's clock waits for it.
TEST_F(HintTest, AnInterstitialOverTheNextRoomHoldsItsClock) {
    Start(1, Ads(1));
    engine::SendMessage(game->Get("Main Camera"), "btnNextLevelClick");
    Seconds(2.5);
    ASSERT_EQ(RoomScene::selectedRoom, 2);
    ASSERT_TRUE(AdShown());
    EXPECT_FALSE(RoomScene::bPause) << "the room's own start is over";
    const int time = GameData::TimeLeft;
    Seconds(2);
    EXPECT_EQ(GameData::TimeLeft, time);
    Seconds(1);
    EXPECT_FALSE(AdShown());
    Seconds(1.1);
    EXPECT_LT(GameData::TimeLeft, time);
}

class TimeVideoTest : public HintTest {
protected:
    // The clock runs out with a video to offer.
    // Steps through the time a frame at a time, noting the most pop-ups ever open together.
    void Watch(double seconds) {
        for (int f = static_cast<int>(seconds / 0.02 + 0.5); f > 0; --f) {
            game->StepFrames(1);
            mostOpen = std::max(mostOpen, Menu::OpenMenus().size());
        }
    }
    // Two taps whose releases are `gap` seconds apart: the second lands while the first one's
    // pop-up closes.
    void TapTwice(const std::string& first, const std::string& second, double gap) {
        Tap(first);
        Watch(gap - 0.02);
        Tap(second);
    }
    size_t mostOpen = 0;
    void RunOut(double fill, Outcome video) {
        Start(2, Ads(fill, video));
        GameData::TimeLeft = 4;
        Seconds(2.1);
        GameData::bWatchVideoReady = true; // as if one had loaded at 0:03 (and, unfilled, gone since)
        Seconds(2.1);
        ASSERT_TRUE(Open("PopUpWatchVideoForTime"));
        ASSERT_TRUE(RoomScene::bPause);
    }
};

TEST_F(TimeVideoTest, WatchingForMoreTime) {
    struct Case {
        const char* name;
        double fill;
        Outcome video;
        bool rewarded;
    };
    const Case cases[] = {{"finished", 1, Outcome::Finish, true}, {"skipped", 1, Outcome::Skip, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunOut(c.fill, c.video);
        Tap(Button("PopUpWatchVideoForTime", "BtnWatch"));
        Seconds(5.2);
        EXPECT_FALSE(GameData::bWatchVideoStart);
        EXPECT_EQ(Room().menuWatchVideoName, "");
        if (c.rewarded) {
            EXPECT_EQ(GameData::TimeLeft, 60);
            EXPECT_FALSE(GameData::bOutOfTime);
            EXPECT_FALSE(Open("PopUpWatchVideoForTime"));
            Seconds(0.8);
            EXPECT_FALSE(RoomScene::bPause) << "the room plays 0.7 s after the reward";
        } else {
            EXPECT_TRUE(Open("PopUpWatchVideoForTime")) << "skipped: the offer stays";
            EXPECT_TRUE(RoomScene::bPause);
            EXPECT_FALSE(Blocked());
        }
    }
}

// A request made while an older pause is only on its way out takes the room as its own: the older
// release does not free the room under the video or the other games, and a focus loss waits for
// them instead of opening the pause pop-up underneath.
TEST_F(TimeVideoTest, ARequestMadeWhileAReleaseIsComingKeepsTheRoomAndTheFocusLossWaits) {
    struct Case {
        const char* name;
        bool otherGames;
    };
    for (const Case c : {Case{"hint video", false}, Case{"other games", true}}) {
        SCOPED_TRACE(c.name);
        RunOut(1, Outcome::Finish);
        Tap(Button("PopUpWatchVideoForTime", "BtnWatch"));
        Seconds(5.2); // rewarded: the room is released 0.7 s later
        ASSERT_EQ(GameData::TimeLeft, 60);
        Seconds(0.3);
        GameData::HintsLeft = 0;
        if (c.otherGames) {
            Tap("Canvas/HUD/BtnMenu");
            Tap("Canvas/HUD/MoreOptionsMenu/Panel/BtnMoreApps");
            ASSERT_TRUE(Open("PopUpCrossPromotion"));
        } else {
            Tap("Canvas/HUD/BtnHint");
            ASSERT_TRUE(AdShown());
        }
        Seconds(1);
        EXPECT_TRUE(RoomScene::bPause) << "the older release let the request's pause be";
        game->Runtime().SendApplicationPause(true);
        Seconds(0.5);
        EXPECT_FALSE(Open("PopUpPause")) << "not under the request";
        if (c.otherGames) {
            Tap(Button("PopUpCrossPromotion", "BtnClose"));
        } else {
            Seconds(4); // the video ends, its hint shows for 5 s
            EXPECT_TRUE(HintShown());
            EXPECT_FALSE(Open("PopUpPause")) << "the earned hint is seen";
            Seconds(5.5);
        }
        Seconds(1.5);
        EXPECT_TRUE(Open("PopUpPause")) << "the room pauses as soon as it may";
        game->Runtime().SendApplicationPause(false);
    }
}

TEST_F(TimeVideoTest, NoVideoEndsTheLevelAndTheBackKeyCannotPauseItThen) {
    RunOut(0, Outcome::Finish);
    Tap(Button("PopUpWatchVideoForTime", "BtnWatch"));
    EXPECT_FALSE(Open("PopUpWatchVideoForTime"));
    Seconds(0.4);
    EXPECT_FALSE(Open("PopUpMessage"));
    Seconds(0.2);
    ASSERT_TRUE(Open("PopUpMessage")) << "the message 0.5 s later";
    Seconds(1);
    Tap(Button("PopUpMessage", "BtnClose"));
    EXPECT_TRUE(Blocked());
    Seconds(0.4);
    EXPECT_FALSE(Open("PopUpLevelFailed"));
    Seconds(0.2);
    EXPECT_TRUE(Open("PopUpLevelFailed"));
    Seconds(1);
    EXPECT_TRUE(RoomScene::bPause) << "the pause stays while the level is failed";
    game->PressBack();
    Seconds(0.5);
    EXPECT_FALSE(Open("PopUpPause"));
    EXPECT_TRUE(Open("PopUpLevelFailed"));
}

// Once a pop-up has been answered its buttons take no more presses, however quick the second tap:
// no whole video is played for 60 s that "Time is up" then hides, no message and "Time is up" are
// open together, and no second OK lets the clock run under "Time is up".
TEST_F(TimeVideoTest, AQuickSecondTapOnAnAnsweredPopUpDoesNothing) {
    const std::string watch = Button("PopUpWatchVideoForTime", "BtnWatch");
    const std::string noThanks = Button("PopUpWatchVideoForTime", "BtnNoThanks");
    const std::string ok = Button("PopUpMessage", "BtnClose");
    struct Case {
        const char* name;
        double fill;
        std::string first, second;
        bool messageFirst; // the no-video message comes up and is answered first
    };
    const Case cases[] = {
        {"no thanks, then watch", 1, noThanks, watch, false},
        {"watch with no video, then no thanks", 0, watch, noThanks, true},
        {"OK twice on the no-video message", 0, ok, ok, true},
    };
    for (const Case& c : cases)
        for (double gap : {0.05, 0.2}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(gap) + " s apart");
            RunOut(c.fill, Outcome::Finish);
            mostOpen = 0;
            if (c.first == ok) {
                Tap(watch);
                Watch(1);
                ASSERT_TRUE(Open("PopUpMessage"));
            }
            TapTwice(c.first, c.second, gap);
            EXPECT_FALSE(AdShown());
            Watch(0.8);
            if (c.first == watch) {
                EXPECT_TRUE(Open("PopUpMessage")) << "the message 0.5 s after the offer closed";
                EXPECT_FALSE(Open("PopUpLevelFailed"));
                Tap(ok);
                Watch(0.8);
            }
            EXPECT_TRUE(Open("PopUpLevelFailed"));
            Watch(6);
            EXPECT_EQ(mostOpen, 1u) << "never two pop-ups at once";
            EXPECT_TRUE(Open("PopUpLevelFailed"));
            EXPECT_EQ(GameData::TimeLeft, 0);
            EXPECT_TRUE(RoomScene::bPause) << "the failed level stays paused";
            EXPECT_EQ(Room().menuWatchVideoName, "");
            EXPECT_EQ(game->LogCount("GOTOV VIDEO"), 0);
        }
}

TEST_F(TimeVideoTest, NoThanksFailsTheLevelHalfASecondLaterAndStopsTheClock) {
    RunOut(1, Outcome::Finish);
    Tap(Button("PopUpWatchVideoForTime", "BtnNoThanks"));
    Seconds(0.4);
    EXPECT_FALSE(Open("PopUpLevelFailed"));
    Seconds(0.2);
    EXPECT_TRUE(Open("PopUpLevelFailed"));
    RoomScene::bPause = false;
    Seconds(2);
    EXPECT_EQ(GameData::TimeLeft, 0);
    EXPECT_FALSE(AdShown());
}

// While an advertisement covers the room the back key is the advertisement's.
TEST_F(HintTest, TheBackKeyClosesTheVideoAndNeverReachesTheRoomUnderIt) {
    Start(1, Ads(1));
    GameData::HintsLeft = 0;
    Tap("Canvas/HUD/BtnHint");
    Seconds(1);
    ASSERT_TRUE(AdShown());
    game->PressBack();
    EXPECT_FALSE(AdShown()) << "closed early: skipped";
    EXPECT_FALSE(Open("PopUpPause"));
    EXPECT_EQ(BackStack(), (std::vector<std::string>{"btnPauseClick"}));
    Seconds(0.8);
    EXPECT_FALSE(RoomScene::bPause);
    EXPECT_EQ(Room().videoBonusHints, 0);
    Seconds(1.5);
    game->PressBack();
    EXPECT_TRUE(Open("PopUpPause")) << "with no advertisement the key is the room's again";
}

} // namespace
} // namespace tidytest
