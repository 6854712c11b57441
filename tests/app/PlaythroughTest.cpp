// The real program plays room 1 to its end from a script of taps and drags, and its state dump
// shows every task done and counted once.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

using nlohmann::json;

// Items of the room whose task is still open: an enabled Item not yet finished.
void CollectOpen(const json& node, std::vector<std::string>& open) {
    if (node.contains("Item") && node["path"].get<std::string>().starts_with("BackgroundCanvas/ImageBG/") &&
        node["Item"]["enabled"].get<bool>() && !node["Item"]["bTaskCompleted"].get<bool>())
        open.push_back(node["path"]);
    if (node.contains("children"))
        for (const json& child : node["children"]) CollectOpen(child, open);
}

TEST(PlaythroughTest, Room1PlayedToItsLastTaskCountsEveryTaskOnce) {
    TempDir dir;
    const auto script = std::filesystem::path(__FILE__).parent_path() / "fixtures/room1_playthrough.json";
    const auto dumpFile = dir.Path() / "dump.json";
    // The script makes the room's moves in its own order, which the tutorial would refuse.
    ProgramRun run = RunTidyrooms("--headless --room 1 --set TUTORIAL=1 --seed 3 --script " + script.string() +
                                  " --dump " + dumpFile.string() + " --save-dir " + dir.Path().string());
    ASSERT_EQ(run.code, 0) << run.output;
    std::ifstream in(dumpFile);
    ASSERT_TRUE(in) << run.output;
    json dump = json::parse(in);

    const json& data = dump["classState"]["GameData"];
    EXPECT_EQ(data["TotalTasks"], 24);
    EXPECT_EQ(data["CompletedTasks"], 24);
    EXPECT_EQ(dump["classState"]["RoomScene"]["ToolActionsLeft"], json::array({0, 0, 0}));
    std::vector<std::string> open;
    for (const json& root : dump["objects"]) CollectOpen(root, open);
    EXPECT_TRUE(open.empty()) << "still open: " << json(open).dump();

    // Counted more than once, some task would have ended the level early (leaving the last one
    // open) or ended it twice.
    int completed = 0;
    for (const json& line : dump["log"]) completed += line["text"] == "Menu opened";
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(dump["classState"]["MenuManager"]["activeMenu"], "PopUpLevelCompleted");
    EXPECT_EQ(dump["settings"]["LastLevel"], 2) << "room 2 unlocked";
}

} // namespace
} // namespace tidytest
