#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <cstdio>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

ProgramRun RunCheckContent(const std::string& extraArgs) {
    TempDir save;
    return RunTidyrooms("--check-content --save-dir " + save.Path().string() + " " + extraArgs);
}

bool HasLine(const std::string& output, const std::string& line) {
    return ("\n" + output).find("\n" + line + "\n") != std::string::npos;
}

TEST(CheckContentTest, TheGamesContentHasNoProblems) {
    ProgramRun run = RunCheckContent("");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("content check: 0 problems"), std::string::npos) << run.output;
    // Small things are measured in the room as it opens (their templates are all 2 units across).
    EXPECT_NE(run.output.find(" things to pick up are smaller than 1 world unit across"), std::string::npos)
        << run.output;
}

// The fixture's room scene has every anchor of room 1 but the one the blanket belongs on.
TEST(CheckContentTest, AMissingAnchorIsNamedWithItsRoomAndFailsTheCheck) {
    const auto fixture = std::filesystem::path(__FILE__).parent_path() / "fixtures" / "missing_anchor";
    ProgramRun run = RunCheckContent("--assets " + fixture.string());
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_TRUE(HasLine(run.output, "Room1: no anchor ImageBG/Room1/E7")) << run.output;
    // Only the missing one: its neighbours and the help anchor of the same name are there.
    EXPECT_EQ(run.output.find("ImageBG/Room1/E2"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("HelpImageBG/Room1/E7"), std::string::npos) << run.output;
    EXPECT_TRUE(HasLine(run.output, "Room2: no object ImageBG/Room2 in the room scene")) << run.output;
}

// The game's content with one fault put in; the check names it and fails.
TEST(CheckContentTest, MissingFlowScenesLookedUpObjectsBadAdsSettingsAndCloseAnchorsAreReported) {
    namespace fs = std::filesystem;
    auto replaceIn = [](const fs::path& file, const std::string& from, const std::string& to) {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(file) << text;
    };
    struct Case {
        std::function<void(const fs::path&)> breakIt;
        std::string expected;
    };
    const Case cases[] = {
        {[](const fs::path& a) { fs::remove(a / "scenes/Home.json"); }, "there is no scene Home (scenes/Home.json)"},
        {[](const fs::path& a) { fs::remove(a / "scenes/Intro.json"); }, "there is no scene Intro (scenes/Intro.json)"},
        {[&](const fs::path& a) { replaceIn(a / "scenes/Map.json", "\"ButtonPlayRoom3\"", "\"ButtonPlayRoomThree\""); },
         "scene Map: no object ButtonPlayRoom3 (the game looks it up)"},
        {[&](const fs::path& a) { replaceIn(a / "scenes/Room.json", "\"BlockAll\": \"Canvas/BlockAll\",", ""); },
         "scene Room: no object ForegroundBlockAll (the game looks it up)"},
        {[](const fs::path& a) { std::ofstream(a / "ads.json") << "[1, 2]"; },
         "ads.json: expected an object of settings, found a list"},
        {[](const fs::path& a) { std::ofstream(a / "ads.json") << R"({"firstNetwork": {"loadDelay": 1e39}})"; },
         "ads.json: firstNetwork: loadDelay is a number of seconds"},
        {[](const fs::path& a) { std::ofstream(a / "ads.json") << R"({"big": 1e400})"; }, "not valid JSON"},
        {[&](const fs::path& a) { replaceIn(a / "resources/Tools.catalog.json", "{", R"({"big": 1e400, )"); },
         "Tools.catalog.json: not valid JSON"},
        {[&](const fs::path& a) {
             replaceIn(a / "resources/Layouts/Room6.json", "\"anchoredPosition\": [50, 96]",
                       "\"anchoredPosition\": [10, 96]");
         },
         "Room6: anchors E3 and E4 are 1.00 apart, within the drop radius 1.13"},
        {[](const fs::path& a) {
             std::ofstream(a / "scenes/Extra.json")
                 << R"({"objects": [{"name": "X", "components": [{"type": "Image", "sprite": "Bad/Pivot"}]}]})";
             fs::create_directories(a / "resources/Bad");
             std::ofstream(a / "resources/Bad/Pivot.art.json") << R"({"size": [10, 10], "pivot": ["middle", 0.5]})";
         },
         "/pivot: expected [x, y]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        TempDir copy;
        fs::copy(GameAssets(), copy.Path(), fs::copy_options::recursive);
        c.breakIt(copy.Path());
        ProgramRun run = RunCheckContent("--assets " + copy.Path().string());
        EXPECT_EQ(run.code, 1) << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    }
}

// Where things belong and what they are called, with one fault put in: a spot without its outline,
// an outline of another thing, two neighbouring spots for different things that look the same,
// contents that lie outside their holder, a label too small or too wide for its tag.
TEST(CheckContentTest, SpotsThatDoNotShowTheirThingAndLabelsThatDoNotReadAreReported) {
    namespace fs = std::filesystem;
    using nlohmann::json;
    auto replaceIn = [](const fs::path& file, const std::string& from, const std::string& to) {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(file) << text;
    };
    auto editLabel = [](const fs::path& assets, const std::function<void(json&)>& edit) {
        const fs::path file = assets / "resources/Items/Room1.catalog.json";
        json catalogue = json::parse(std::ifstream(file));
        edit(catalogue["art"]["BabyMonitor.label"]["shapes"]);
        std::ofstream(file) << catalogue.dump();
    };
    struct Case {
        std::function<void(const fs::path&)> breakIt;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {[&](const fs::path& a) {
             replaceIn(
                 a / "resources/Layouts/Room1.json",
                 R"(, {"type": "SpriteRenderer", "sprite": "Items/Room1/BabyMonitor.outline", "sortingOrder": 0})", "");
         },
         {"Room1: BabyMonitor has no drawn spot: its end anchor E14 shows no outline"}},
        {[&](const fs::path& a) {
             replaceIn(a / "resources/Layouts/Room2.json", "Items/Room2/Apple2.outline", "Items/Room2/Apple1.outline");
         },
         {"Room2: end anchor E7 shows Items/Room2/Apple1.outline, not the outline Apple2.outline",
          "Room2: end anchors E6 and E7, 1.20 apart, take different things and show the same outline "
          "Items/Room2/Apple1.outline"}},
        {[&](const fs::path& a) {
             replaceIn(a / "resources/Layouts/Room6.json", "\"anchoredPosition\": [-330, -150]",
                       "\"anchoredPosition\": [-330, 150]");
         },
         {"Room6: Ball goes into ToyChestLid_A but its end anchor E13 lies outside the holder's picture"}},
        {[&](const fs::path& a) { editLabel(a, [](json& shapes) { shapes[1]["size"] = 12; }); },
         {"Room1: the label 'Baby\nmonitor' of BackgroundCanvas/ImageBG/Room1/A12/BabyMonitor has capitals"}},
        {[&](const fs::path& a) { editLabel(a, [](json& shapes) { shapes[0]["rect"][2] = 30; }); },
         {"Room1: the label 'Baby\nmonitor' of BackgroundCanvas/ImageBG/Room1/A12/BabyMonitor is clipped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.front());
        TempDir copy;
        fs::copy(GameAssets(), copy.Path(), fs::copy_options::recursive);
        c.breakIt(copy.Path());
        ProgramRun run = RunCheckContent("--assets " + copy.Path().string());
        EXPECT_EQ(run.code, 1) << run.output;
        for (const std::string& line : c.expected) EXPECT_NE(run.output.find(line), std::string::npos) << run.output;
    }
}

} // namespace
} // namespace tidytest
