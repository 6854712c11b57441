/*
 * Brings up the rating pop-up by storing five earlier starts and then checks how it answers star
 * numbers, good and bad, and a store page that does not open. Answers are given by calling the
 * pop-up's component directly, and the stored "alreadyRated" key shows whether one counted.
 */
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Widgets.h"
#include "game/menus/Rate.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

// The sixth start offers the rating pop-up on the home scene.
class RateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The start-up scene counts this start before the home scene looks, so 5 becomes the
        // sixth.
        game.Settings().SetInt("appStartedNumber", 5);
        ASSERT_TRUE(game.Runtime().LoadSceneNow("Intro").Ok());
        game.StepFrames(1);
        ASSERT_TRUE(game.Runtime().LoadScene("Home").Ok());
        game.StepSeconds(0.5);
        ASSERT_TRUE(game.Get("Canvas/PopUps/PopUpRate").ActiveSelf());
    }
    // The link opener is global, so one set by a test is taken out again before the next.
    void TearDown() override { engine::SetLinkOpener({}); }
    game::Rate& Prompt() { return *game.Get("Canvas/PopUps/PopUpRate").GetComponent<game::Rate>(); }
    int LitStars() {
        int lit = 0;
        for (int k = 1; k <= 5; ++k)
            lit += game.Get("StarBG" + std::to_string(k))
                       .GetTransform()
                       .Find("Star" + std::to_string(k))
                       ->GetObject()
                       .GetComponent<engine::Image>()
                       ->Enabled();
        // The sum counts the star images that are enabled, from 0 to 5.
        return lit;
    }
    TestGame game;
};

TEST_F(RateTest, AStarNumberOutsideOneToFiveIsIgnored) {
    for (int n : {0, -1, 6, 99}) Prompt().RateClicked(n);
    // Long enough for an accepted answer to be stored and the pop-up closed, as the 3 below shows
    // for the storing.
    game.StepSeconds(1.0);
    EXPECT_FALSE(game.Settings().HasKey("alreadyRated"));
    EXPECT_FALSE(Prompt().rateClicked) << "a real star still answers";
    EXPECT_EQ(LitStars(), 0);
    EXPECT_TRUE(game.Get("Canvas/PopUps/PopUpRate").ActiveSelf());
    Prompt().RateClicked(3);
    game.StepSeconds(1.0);
    EXPECT_EQ(game.Settings().GetInt("alreadyRated"), 1);
}

TEST_F(RateTest, AStorePageThatCannotBeOpenedIsAWarningAndTheAnswerStillCounts) {
    engine::SetLinkOpener([](const std::string&) { return false; });
    // Clears the lines written during the start, so a warning found below comes from the click.
    engine::Log::Clear();
    Prompt().RateClicked(5);
    EXPECT_EQ(LitStars(), 5);
    bool warned = false;
    for (const engine::LogLine& line : engine::Log::Lines())
        warned = warned || (line.level == engine::LogLevel::Warning &&
                            line.text.find("could not be opened: the system could not open it") != std::string::npos);
    EXPECT_TRUE(warned);
    game.StepSeconds(1.5);
    EXPECT_EQ(game.Settings().GetInt("alreadyRated"), 1);
    EXPECT_EQ(game.Find("Canvas/PopUps/PopUpRate"), nullptr) << "closed";
}

} // namespace
} // namespace tidytest
