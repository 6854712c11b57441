#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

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

} // namespace
} // namespace tidytest
