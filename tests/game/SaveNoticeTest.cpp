#include <gtest/gtest.h>

#include "engine/data/Strings.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Widgets.h"
#include "game/state/SaveNotice.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

TEST(SaveNoticeTest, ShowsWhileProgressCannotBeSavedAndGoesWhenASaveWorks) {
    TestGame game;
    auto& notice = game.Runtime().Service<game::SaveNotice>();
    game.Load("Home");
    game.StepFrames(2);
    EXPECT_FALSE(notice.Shown()) << "nothing to say while saves work";

    // A folder where the settings file should be makes every save fail (it is never replaced).
    const auto blocker = game.SaveDir() / "settings.json";
    std::filesystem::remove(blocker);
    std::filesystem::create_directory(blocker);
    game.Settings().SetInt("LastLevel", 2);
    game.StepFrames(2);
    ASSERT_TRUE(notice.Shown());
    engine::Object& line = game.Get("SaveNotice/Text");
    EXPECT_EQ(game.Runtime().Texts().Text(line.GetComponent<engine::Text>()->text), "progress cannot be saved");
    // White on the dark plate, readable on any scene.
    EXPECT_EQ(line.GetComponent<engine::Text>()->color, (engine::Color{1, 1, 1, 1}));
    auto* plate = game.Get("SaveNotice/Plate").GetComponent<engine::Image>();
    ASSERT_TRUE(plate && plate->sprite);
    EXPECT_EQ(plate->sprite->path, "Home/FpsPlate");
    game.Load("Map");
    game.StepFrames(2);
    EXPECT_TRUE(notice.Shown()) << "the notice stays across scenes";

    std::filesystem::remove(blocker);
    game.StepSeconds(3); // the next try after the pause
    EXPECT_FALSE(notice.Shown());
    EXPECT_EQ(game.Find("SaveNotice"), nullptr);
    EXPECT_EQ(engine::SettingsStore(game.SaveDir() / "settings.json").GetInt("LastLevel"), 2);
}

} // namespace
} // namespace tidytest
