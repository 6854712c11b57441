#include <gtest/gtest.h>

#include <sstream>

#include "app/Autoplay.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Screen.h"
#include "game/Game.h"
#include "game/room/Item.h"
#include "game/state/GameData.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

// Each room from a fresh store, as a new player starts it (room 1 with its tutorial, which the
// player follows), played by the built-in player at its human pace, headless: it must be won
// within the room's time.
class AutoplayTest : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayTest, WinsTheRoomInItsTime) {
    const int room = GetParam();
    TestGameOptions o;
    o.seed = 1000 + static_cast<uint64_t>(room);
    o.stepMicros = 16'667;
    TestGame game(o);
    app::Autoplay player(game.Runtime(), nullptr);
    ASSERT_TRUE(game::Boot(game.Runtime(), room).Ok());
    const double roomTime = game::GameData::TimeForRoom(room);
    // The clock stands still through the tutorial, which takes about half a minute.
    for (double t = 0; t < roomTime + 60 && !player.Result().over; t += 0.5) game.StepSeconds(0.5);

    const auto& r = player.Result();
    RecordProperty("tasks", r.tasksDone);
    RecordProperty("timeLeft", r.timeLeft);
    std::cout << "[ autoplay ] " << player.Summary() << std::endl;
    ASSERT_TRUE(r.over) << player.Summary();
    EXPECT_TRUE(r.won) << player.Summary();
    EXPECT_EQ(r.tasksDone, r.totalTasks);
    EXPECT_GT(r.timeLeft, 0);
    EXPECT_EQ(game.Settings().GetInt("TUTORIAL", 0), room == 1 ? 1 : 0) << "only room 1 teaches, and stores it";
}

// A room that refuses every move (here: every item switched off) must not keep a headless run
// going for ever: the player gives up with a message and the run fails.
TEST(AutoplayGiveUpTest, GivesUpWhenTheRoomAcceptsNoMoveForALongStretch) {
    TestGameOptions o;
    o.stepMicros = 16'667;
    TestGame game(o);
    app::Autoplay player(game.Runtime(), nullptr);
    ASSERT_TRUE(game::Boot(game.Runtime(), 2).Ok());
    game.StepSeconds(3);
    ASSERT_EQ(game.Runtime().ActiveSceneName(), "Room");
    std::vector<game::Item*> items;
    game.Get("ImageBG/Room2").GetComponentsInChildren(items, false);
    for (game::Item* item : items) item->SetEnabled(false);
    game.StepSeconds(app::Autoplay::GiveUpSeconds - 5);
    EXPECT_FALSE(player.Result().over) << "not before the stretch is over";
    std::ostringstream err;
    EXPECT_EQ(player.ExitCode(err), 0);
    EXPECT_EQ(err.str(), "");
    game.StepSeconds(10);
    ASSERT_TRUE(player.Result().over);
    EXPECT_TRUE(player.Result().gaveUp);
    EXPECT_FALSE(player.Result().won);
    EXPECT_NE(player.Summary().find("gave up"), std::string::npos) << player.Summary();
    EXPECT_EQ(player.ExitCode(err), 1) << "the run fails";
    EXPECT_TRUE(err.str().starts_with("tidyrooms: the built-in player gave up, the room accepted no move for 60 s ("))
        << err.str();
    EXPECT_TRUE(err.str().ends_with(" gestures)\n")) << err.str();
}

// The smallest window the desktop allows: the HUD stops growing at the smallest phone's size and
// shrinks with the window below it, so that no top bar, hint button or caption covers a thing the
// room needs. Grown on, it covered room 1's palm and the player could not finish.
TEST(AutoplaySmallWindowTest, RoomsAreWonInTheSmallestWindow) {
    for (int room : {1, 2, 8}) {
        SCOPED_TRACE("room " + std::to_string(room));
        TestGameOptions o;
        o.seed = 1000 + static_cast<uint64_t>(room);
        o.stepMicros = 16'667;
        TestGame game(o);
        game.Runtime().Service<engine::Screen>().SetWindow(320, 180);
        app::Autoplay player(game.Runtime(), nullptr);
        ASSERT_TRUE(game::Boot(game.Runtime(), room).Ok());
        const double roomTime = game::GameData::TimeForRoom(room);
        for (double t = 0; t < roomTime + 60 && !player.Result().over; t += 0.5) game.StepSeconds(0.5);
        EXPECT_TRUE(player.Result().won) << player.Summary();
    }
}

INSTANTIATE_TEST_SUITE_P(AllRooms, AutoplayTest, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& p) { return "Room" + std::to_string(p.param); });

} // namespace
} // namespace tidytest
