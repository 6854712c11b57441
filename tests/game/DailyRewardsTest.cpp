#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/platform/Clock.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Widgets.h"
#include "game/menus/DailyRewards.h"
#include "game/room/RoomScene.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

using game::DailyRewards;

// The text must be a valid date and minute, because the result is dereferenced unchecked.
engine::DateTime At(const char* text) { return *engine::ParseDateMinute(text); }

class DailyRewardsTest : public ::testing::Test {
protected:
    // The player's last visit (nothing: a first start) and the day they come back.
    void ComeBack(std::optional<std::string> lastVisit, std::optional<int> levelReward, const char* today) {
        clock = new engine::ManualClock(At(today));
        G().Runtime().SetClock(std::unique_ptr<engine::Clock>(clock));
        if (lastVisit) G().Settings().SetString("VremeQuit", *lastVisit);
        if (levelReward) G().Settings().SetInt("LevelReward", *levelReward);
        OpenHome();
    }
    void OpenHome() {
        ASSERT_TRUE(G().Runtime().LoadSceneNow("Intro").Ok());
        G().StepFrames(1);
        ASSERT_TRUE(G().Runtime().LoadScene("Home").Ok());
        G().StepFrames(2);
    }
    // The panel is up: seen and catching the pointer.
    bool Panel() {
        auto* group = G().Get("Canvas/DailyReward").GetComponent<engine::CanvasGroup>();
        return group->blocksRaycasts && group->alpha > 0;
    }
    DailyRewards& Rewards() { return *G().Get("Canvas/DailyReward").GetComponent<DailyRewards>(); }
    std::string Coins() { return G().Get("CoinsHolder/AnimationHolder/Text").GetComponent<engine::Text>()->text; }
    bool Lit(int day) {
        return G().Get("Day" + std::to_string(day) + "/Image").GetComponent<engine::Image>()->color ==
               engine::Color{1, 1, 1, 1};
    }
    int Stored() { return G().Settings().GetInt("LevelReward", -1); }

    // Each case of a table starts from its own fresh run.
    void Fresh() {
        // The old game is destroyed before the new one is built; the assignment alone would have
        // both alive for a moment.
        owned.reset();
        owned = std::make_unique<TestGame>();
    }
    TestGame& G() { return *owned; }
    std::unique_ptr<TestGame> owned = std::make_unique<TestGame>();
    engine::ManualClock* clock = nullptr;
};

// Every date case through the real home scene: "" last visit = never stored. The rule looks at
// days and months only, never at whole dates: it can only give a longer run of days, and a clock
// that once ran ahead costs one restart, not every day until that date.
TEST_F(DailyRewardsTest, TheDayReachedFollowsTheCalendar) {
    struct Case {
        const char* last;
        std::optional<int> stored; // nothing: never stored
        const char* today;
        int day; // the day shown, 0: no panel, FirstStart: no panel and the days start again
    };
    constexpr int FirstStart = -1;
    const Case cases[] = {
        {nullptr, std::nullopt, "2026-12-23 10:00", FirstStart}, // first start
        {"12/23/2026 08:00:00", 3, "2026-12-23 21:00", 0},       // same day
        {"12/22/2026 23:59:00", 3, "2026-12-23 00:01", 4},       // next day
        {"12/21/2026 10:00:00", 3, "2026-12-23 10:00", 1},       // a day missed
        {"12/22/2026 10:00:00", 6, "2026-12-23 10:00", 1},       // after day 6
        {"12/22/2026 10:00:00", 0, "2026-12-23 10:00", 1},
        {"01/31/2027 10:00:00", 1, "2027-02-01 10:00", 2},
        {"04/30/2027 10:00:00", 1, "2027-05-01 10:00", 2},
        {"02/28/2027 10:00:00", 1, "2027-03-01 10:00", 2},
        {"02/27/2027 10:00:00", 1, "2027-03-01 10:00", 1},
        {"01/31/2027 10:00:00", 2, "2027-03-01 10:00", 3}, // only the last visit's day and month count
        {"04/29/2027 10:00:00", 2, "2027-05-01 10:00", 1},
        {"02/29/2028 10:00:00", 2, "2028-03-01 10:00", 3},
        {"12/31/2026 10:00:00", 2, "2027-01-01 10:00", 3},
        {"12/30/2026 10:00:00", 2, "2027-01-01 10:00", 1},
        {"12/31/2024 10:00:00", 2, "2027-01-01 10:00", 3}, // any 31st to any 1st of a later year
        {"06/15/2026 10:00:00", 2, "2027-06-16 10:00", 1}, // a year and a day later
        {"12/20/2026 10:00:00", 2, "2026-12-15 10:00", 0}, // clock set back within the month
        {"12/05/2026 10:00:00", 2, "2026-11-20 10:00", 1}, // clock set back across a month
        {"03/10/2027 10:00:00", 4, "2026-12-23 10:00", 1}, // a visit stored in the future
        {"not a date", 4, "2026-12-23 10:00", FirstStart}, // an unreadable last visit
        {"257/01/2026 10:00:00", 2, "2026-01-02 10:00", FirstStart},
        {"01/01/99999999999 10:00:00", 2, "2026-01-02 10:00", FirstStart},
        {"12/22/2026 10:00:00", 9, "2026-12-23 10:00", 1}, // a stored day out of range counts as none
        {"12/22/2026 10:00:00", -3, "2026-12-23 10:00", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.last ? c.last : "(none)") + " -> " + c.today + ", stored day " +
                     (c.stored ? std::to_string(*c.stored) : "(none)"));
        Fresh();
        ComeBack(c.last ? std::optional<std::string>(c.last) : std::nullopt, c.stored, c.today);
        G().StepSeconds(0.3);
        if (c.day <= 0) {
            EXPECT_FALSE(Panel()) << "no panel";
            EXPECT_EQ(Stored(), c.day == FirstStart ? 0 : c.stored.value_or(-1));
            EXPECT_EQ(G().Settings().GetString("VremeQuit"),
                      c.day == FirstStart ? engine::FormatGeneral(At(c.today)) : std::string(c.last))
                << "a first start begins the calendar today; a day already counted changes nothing";
            continue;
        }
        ASSERT_TRUE(Panel());
        EXPECT_EQ(DailyRewards::LevelReward, c.day);
        EXPECT_EQ(Stored(), c.day);
        for (int d = 1; d <= 6; ++d) {
            EXPECT_EQ(Lit(d), d == c.day) << "day " << d;
            EXPECT_EQ(G().Find("Day" + std::to_string(d) + "/Image/Taken") != nullptr, d < c.day) << "day " << d;
        }
        EXPECT_EQ(G().Get("Day" + std::to_string(c.day)).GetComponent<engine::Animator>()->CurrentStateName(),
                  "DailyRewardDay");
        EXPECT_EQ(G().Settings().GetString("VremeQuit"), engine::FormatGeneral(At(c.today)))
            << "the visit is stored when the day is decided";
        if (*c.stored < 0 || *c.stored > 6) {
            G().StepSeconds(0.4); // the panel arrives
            Rewards().Collect();
            G().StepSeconds(1.0);
            EXPECT_EQ(Coins(), "100") << "a day out of range collects the first day's coins";
        }
    }
}

// A new player who only ever leaves the game from a room (never pausing on the home scene) still
// has a calendar: the first start stores the visit. So does one whose clock once ran ahead.
TEST_F(DailyRewardsTest, TheCalendarRunsForAPlayerWhoAlwaysQuitsFromARoom) {
    struct Case {
        const char* name;
        std::optional<std::string> last;
    };
    for (const Case& c : {Case{"first start", std::nullopt}, Case{"a visit in the future", "03/10/2027 10:00:00"}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        ComeBack(c.last, std::nullopt, "2026-12-10 09:00");
        G().StepSeconds(0.3);
        EXPECT_EQ(Panel(), c.last.has_value()) << "a visit in the future starts the days again";
        for (auto [today, day] : {std::pair{"2026-12-11 20:00", 1}, std::pair{"2026-12-12 08:00", 2}}) {
            game::RoomScene::selectedRoom = 1;
            ASSERT_TRUE(G().Runtime().LoadScene("Room").Ok());
            G().StepSeconds(3);
            G().Restart(); // closed from the room
            ComeBack(std::nullopt, std::nullopt, today);
            G().StepSeconds(0.3);
            ASSERT_TRUE(Panel()) << today;
            EXPECT_EQ(DailyRewards::LevelReward, (c.last ? 1 : 0) + day);
        }
    }
}

// On a sixth start that is also a reward day the rating prompt waits for the panel: it opens once
// the reward has been collected and the panel has gone, and only then counts as offered.
TEST_F(DailyRewardsTest, TheRatingPromptWaitsUntilTheRewardPanelHasGone) {
    G().Settings().SetInt("appStartedNumber", 5);
    ComeBack("12/22/2026 10:00:00", 2, "2026-12-23 10:00");
    auto rateShown = [&] { return G().Find("Canvas/PopUps/PopUpRate") != nullptr; };
    G().StepSeconds(3);
    ASSERT_TRUE(Panel());
    EXPECT_FALSE(rateShown()) << "not over the reward panel";
    EXPECT_EQ(G().Settings().GetInt("appStartedNumber"), 6);
    G().Tap("Canvas/DailyReward/AnimationHolder/Body/BtnCollect");
    G().StepSeconds(0.5);
    EXPECT_FALSE(rateShown()) << "the coins are still counting";
    G().StepSeconds(1.5);
    EXPECT_FALSE(Panel());
    EXPECT_TRUE(rateShown());
    EXPECT_EQ(G().Settings().GetInt("appStartedNumber"), 0);
}

TEST_F(DailyRewardsTest, CollectCountsTheCoinsUpThenThePanelLeaves) {
    ComeBack("12/22/2026 10:00:00", 3, "2026-12-23 10:00");
    G().StepSeconds(0.7); // the panel arrives
    // Five minutes later than the opening, so the time found in the settings below can only come
    // from collecting.
    clock->Set(At("2026-12-23 10:05"));
    G().Tap("Canvas/DailyReward/AnimationHolder/Body/BtnCollect");
    G().StepSeconds(0.15);
    // Stored day 3 makes this day 4, worth 400 coins, so a tenth is 40 and a value partway is a
    // multiple of it.
    int midway = std::stoi(Coins());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 400);
    EXPECT_EQ(midway % 40, 0) << "steps of a tenth";
    EXPECT_FALSE(
        G().Get("Canvas/DailyReward/AnimationHolder/Body/BtnCollect").GetComponent<engine::Button>()->IsInteractable())
        << "collected: the button shows it";
    G().Tap("Canvas/DailyReward/AnimationHolder/Body/BtnCollect"); // a second press counts nothing more
    G().StepSeconds(0.7);
    EXPECT_EQ(Coins(), "400");
    EXPECT_EQ(G().Settings().GetString("VremeQuit"), "12/23/2026 10:05:00");
    G().StepSeconds(1.0);
    EXPECT_FALSE(Panel()) << "gone after departing";
    EXPECT_EQ(Coins(), "400");

    // Back to the home scene the same day: nothing more.
    OpenHome();
    EXPECT_FALSE(Panel());
    EXPECT_EQ(Stored(), 4);
}

// Deciding the day also stores the visit. Otherwise the second opening would still see yesterday's
// date and step from 3 to 4.
TEST_F(DailyRewardsTest, ComingBackToHomeOnTheDayOfARewardDoesNotStepAgain) {
    ComeBack("12/22/2026 10:00:00", 2, "2026-12-23 10:00");
    EXPECT_EQ(Stored(), 3);
    OpenHome(); // map and back, before collecting
    EXPECT_FALSE(Panel());
    EXPECT_EQ(Stored(), 3);
}

TEST_F(DailyRewardsTest, TheCounterEndsOnItsTargetForAnyAmountAndStart) {
    ComeBack("12/22/2026 10:00:00", 1, "2026-12-23 10:00");
    G().Get("CoinsHolder/AnimationHolder/Text").GetComponent<engine::Text>()->text = "7";
    // Ten whole steps of 9 bring 7 only to 97, so the counter has to make up the remaining 5 to
    // end on 7 + 95 = 102.
    Rewards().StartRoutine("moneyCounter", 95);
    G().StepSeconds(1.0);
    EXPECT_EQ(Coins(), "102");
    // Started only after the first count has ended, so it adds to 102.
    Rewards().StartRoutine("moneyCounter", 5); // less than ten: no steps at all
    G().StepSeconds(0.1);
    EXPECT_EQ(Coins(), "107");
}

TEST_F(DailyRewardsTest, DaySixCountsNothingAndStillLeaves) {
    ComeBack("12/22/2026 10:00:00", 5, "2026-12-23 10:00");
    G().StepSeconds(0.7);
    // Called directly instead of tapping the button; the reward counts as completed at once,
    // though the panel stays up for a while.
    Rewards().Collect();
    EXPECT_TRUE(Rewards().rewardCompleted);
    G().StepSeconds(0.5);
    EXPECT_EQ(Coins(), "0");
    ASSERT_TRUE(Panel()) << "the day's own moment first";
    G().StepSeconds(1.5);
    EXPECT_FALSE(Panel());
}

TEST_F(DailyRewardsTest, PauseAndQuitRememberTheVisit) {
    ComeBack(std::nullopt, std::nullopt, "2026-12-23 10:00");
    EXPECT_EQ(G().Settings().GetString("VremeQuit"), "12/23/2026 10:00:00");
    clock->Set(At("2026-12-23 11:30"));
    G().Runtime().SendApplicationPause(false);
    EXPECT_EQ(G().Settings().GetString("VremeQuit"), "12/23/2026 10:00:00") << "resuming writes nothing";
    G().Runtime().SendApplicationPause(true);
    EXPECT_EQ(G().Settings().GetString("VremeQuit"), "12/23/2026 11:30:00");
    clock->Set(At("2026-12-23 12:45"));
    G().Runtime().SendApplicationQuit();
    EXPECT_EQ(G().Settings().GetString("VremeQuit"), "12/23/2026 12:45:00");
}

TEST_F(DailyRewardsTest, ALastVisitStoredAsANumberIsAFirstStartAndTheWarningShowsIt) {
    // Stored as an integer before the scene opens. Passing no last visit to ComeBack leaves it
    // there, and the unreadable visit then resets the stored day from 3 to 0.
    G().Settings().SetInt("VremeQuit", 5);
    ComeBack(std::nullopt, 3, "2026-12-23 10:00");
    EXPECT_FALSE(Panel());
    EXPECT_EQ(Stored(), 0);
    EXPECT_TRUE(G().LogHas("daily reward: the last visit '5' is not a date; starting afresh"));
}

} // namespace
} // namespace tidytest
