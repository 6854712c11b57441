#include <gtest/gtest.h>

#include <functional>

#include "app/Monkey.h"
#include "app/Options.h"
#include "app/Replays.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Widgets.h"
#include "game/Game.h"
#include "game/menus/MenuManager.h"
#include "game/room/RoomScene.h"
#include "game/state/GameData.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

// A short run of the restless player in every room; `make monkey` runs a long one.
class MonkeyTest : public ::testing::TestWithParam<int> {};

TEST_P(MonkeyTest, RandomPlayBreaksNoRule) {
    const int room = GetParam();
    TestGameOptions o;
    o.seed = static_cast<uint64_t>(room);
    o.stepMicros = 16'667;
    // Odd rooms start as a new player does (room 1 with its tutorial, room 3 and so on as if it
    // were done); even rooms with the tutorial completed earlier.
    o.tutorialDone = room % 2 == 0;
    TestGame game(o);
    // A skilled one, so that a short run still crosses level ends, pop-ups and new scenes.
    app::Monkey monkey(game.Runtime(), 500 + static_cast<uint64_t>(room), 600, 0.8);
    // Recorded, so that a run that breaks a rule can be played again.
    app::Options run;
    run.room = room;
    run.monkeyEvents = 600;
    run.headless = true;
    app::Recorder recorder(game.Runtime(), run);
    ASSERT_TRUE(game::Boot(game.Runtime(), room).Ok());
    for (int guard = 0; !monkey.Done() && guard < 4000; ++guard) game.StepSeconds(0.5);
    game.StepSeconds(3); // let the last gestures settle
    EXPECT_TRUE(monkey.Done());
    for (const std::string& f : monkey.Failures()) ADD_FAILURE() << "room " << room << " " << f;
    if (!monkey.Failures().empty()) {
        const auto file =
            std::filesystem::temp_directory_path() / ("tidyrooms-monkey-room" + std::to_string(room) + ".replay.json");
        EXPECT_TRUE(recorder.Write(file).Ok());
        ADD_FAILURE() << "the run is recorded in " << file.string() << " (tidyrooms --replay " << file.string()
                      << " plays it again)";
    }
    std::cout << "[ monkey ] room " << room << ": " << monkey.EventsSent() << " events, " << monkey.ScenesLoaded()
              << " scenes, " << monkey.LevelsEnded() << " level ends" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(AllRooms, MonkeyTest, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& p) { return "Room" + std::to_string(p.param); });

// The rules see what a player would call broken: a room that waits with nothing on screen to say
// why, and a level's end over a room that still plays or has time to give.
TEST(MonkeyRulesTest, ARoomHeldWithNothingShownAndALevelEndOverALiveRoomAreBroken) {
    struct Case {
        const char* name;
        std::function<void(TestGame&)> spoil;
        const char* reported;
    };
    const Case cases[] = {
        {"paused with nothing shown", [](TestGame&) { game::RoomScene::bPause = true; }, "paused for 8 s"},
        {"blocked with nothing shown",
         [](TestGame& g) { g.Get("Canvas/BlockAll").GetComponent<engine::CanvasGroup>()->blocksRaycasts = true; },
         "blocked for 8 s"},
        {"time left under \"Time is up\"",
         [](TestGame& g) {
             game::RoomScene::bPause = true;
             auto* room = g.Get("Main Camera").GetComponent<game::RoomScene>();
             g.Get("Canvas").GetComponent<game::MenuManager>()->ShowPopUpMenu(room->PopUpLevelFailed);
             game::GameData::TimeLeft = 60;
         },
         "PopUpLevelFailed is open with the room paused and 60 s left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGameOptions o;
        o.tutorialDone = true;
        TestGame game(o);
        app::Monkey monkey(game.Runtime(), 1, 0); // watches only
        ASSERT_TRUE(game::Boot(game.Runtime(), 2).Ok());
        game.StepSeconds(3);
        ASSERT_TRUE(monkey.Failures().empty());
        c.spoil(game);
        game.StepSeconds(9);
        ASSERT_EQ(monkey.Failures().size(), 1u);
        EXPECT_NE(monkey.Failures()[0].find(c.reported), std::string::npos) << monkey.Failures()[0];
    }
}

} // namespace
} // namespace tidytest
