// The real program plays room 1 to its end from a script of taps and drags, and its state dump
// shows every task done and counted once.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

using nlohmann::json;

int RunTidyrooms(const std::string& args, std::string& output) {
    std::string cmd = TidyroomsBinary().string() + " " + args + " 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe))
        output.append(buf.data(), n);
    int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Items of the room whose task is still open: an enabled Item not yet finished.
void CollectOpen(const json& node, std::vector<std::string>& open) {
    if (node.contains("Item") && node["path"].get<std::string>().starts_with("BackgroundCanvas/ImageBG/") &&
        node["Item"]["enabled"].get<bool>() && !node["Item"]["bTaskCompleted"].get<bool>())
        open.push_back(node["path"]);
    if (node.contains("children"))
        for (const json& child : node["children"])
            CollectOpen(child, open);
}

TEST(PlaythroughTest, Room1PlayedToItsLastTaskCountsEveryTaskOnce) {
    TempDir dir;
    const auto script = std::filesystem::path(__FILE__).parent_path() / "fixtures/room1_playthrough.json";
    const auto dumpFile = dir.Path() / "dump.json";
    std::string output;
    int code = RunTidyrooms("--headless --room 1 --set TUTORIAL=1 --seed 3 --script " + script.string() +
                                " --dump " + dumpFile.string() + " --save-dir " + dir.Path().string(),
                            output);
    ASSERT_EQ(code, 0) << output;
    std::ifstream in(dumpFile);
    ASSERT_TRUE(in) << output;
    json dump = json::parse(in);

    const json& data = dump["classState"]["GameData"];
    EXPECT_EQ(data["TotalTasks"], 24);
    EXPECT_EQ(data["CompletedTasks"], 24);
    EXPECT_EQ(dump["classState"]["RoomScene"]["ToolActionsLeft"], json::array({0, 0, 0}));
    std::vector<std::string> open;
    for (const json& root : dump["objects"])
        CollectOpen(root, open);
    EXPECT_TRUE(open.empty()) << "still open: " << json(open).dump();

    // Counted more than once, some task would have ended the level early (leaving the last one
    // open) or ended it twice.
    int completed = 0;
    for (const json& line : dump["log"])
        completed += line["text"] == "Menu opened";
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(dump["classState"]["MenuManager"]["activeMenu"], "PopUpLevelCompleted");
    EXPECT_EQ(dump["settings"]["LastLevel"], 2) << "room 2 unlocked";
}

} // namespace
} // namespace tidytest
