/*
 * Runs the room layout tool as a child process and judges it by its exit code, its printed text
 * and the PNG it writes. Pictures are checked by size and by counting pixels past a threshold, so
 * small changes in the art do not break the tests. Each test writes into its own temporary folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Pixels.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

ProgramRun RunRoomLayout(const std::string& args) { return RunProgram(std::string(TIDY_ROOM_LAYOUT) + " " + args); }

TEST(RoomLayoutTest, DrawsTheRoomWithItsLayoutIntoAReferenceSizedPicture) {
    TempDir dir;
    std::filesystem::path file = dir.Path() / "room2.png";
    ProgramRun run = RunRoomLayout("--room 2 --out " + file.string());
    ASSERT_EQ(run.code, 0) << run.output;
    // The match is exact and covers stderr too, so a stray warning also fails the test.
    EXPECT_EQ(run.output, "room 2: " + file.string() + "\n");
    auto png = engine::ReadPng(file);
    ASSERT_TRUE(png.Ok()) << png.Message();
    const engine::Pixels& p = png.Value();
    ASSERT_EQ(p.width, 1920);
    ASSERT_EQ(p.height, 1080);
    // The legend lies over the top bar, which the game draws dark.
    engine::Rgba8 legend = p.At(500, 50);
    // The sum passes 660 only when the three channels average more than 220, far brighter than a
    // dark bar.
    EXPECT_GT(legend.r + legend.g + legend.b, 3 * 220) << "the legend's pale box over the top bar";
    // The room itself is drawn under the marks: many colours, not an empty frame with lines.
    int bright = 0;
    // Addition binds tighter than the comparison, so this adds 1 for a pixel whose channels sum to
    // more than 600.
    for (const engine::Rgba8& c : p.data) bright += c.r + c.g + c.b > 3 * 200;
    // A quarter of the picture is 518,400 pixels, more than thin marks could cover.
    EXPECT_GT(bright, p.width * p.height / 4) << "the room's pale background";
}

// As a player sees it on a phone's page: no marks, the view letterboxed in the window; and tidied
// by the built-in player, every task done.
TEST(RoomLayoutTest, DrawsThePlainRoomAtAWindowSizeAtItsStartAndItsEnd) {
    TempDir dir;
    const std::string start = (dir.Path() / "start.png").string(), end = (dir.Path() / "end.png").string();
    ProgramRun a = RunRoomLayout("--room 3 --plain --size 844x390 --out " + start);
    ProgramRun b = RunRoomLayout("--room 3 --plain --finished --size 844x390 --out " + end);
    ASSERT_EQ(a.code, 0) << a.output;
    ASSERT_EQ(b.code, 0) << b.output;
    auto first = engine::ReadPng(start), last = engine::ReadPng(end);
    ASSERT_TRUE(first.Ok() && last.Ok());
    ASSERT_EQ(first.Value().width, 844);
    ASSERT_EQ(first.Value().height, 390);
    int changed = 0;
    for (size_t i = 0; i < first.Value().data.size(); ++i) {
        const engine::Rgba8 &p = first.Value().data[i], &q = last.Value().data[i];
        // Differences are summed over the channels: 20 in each makes 60 and does not count, 21 in
        // each makes 63 and does.
        changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
    }
    // One twentieth of the picture, 16,458 pixels, has to differ.
    EXPECT_GT(changed, 844 * 390 / 20) << "the room was tidied: things moved, dirt went";
}

TEST(RoomLayoutTest, BadFlagsAndMissingRoomsGiveOneLineAndExitCodeTwo) {
    TempDir dir;
    const std::string out = " --out " + (dir.Path() / "x.png").string();
    struct Case {
        // `says` is a fragment to look for, so the rest of the message can be reworded freely.
        std::string args, says;
    };
    const Case cases[] = {
        {"", "say which room"},
        {"--room 9" + out, "there is no room 9"},
        {"--room 0" + out, "there is no room 0"},
        {"--room two" + out, "--room"},
        {"--room 1", "--room needs --out"},
        {"--room 1 --out " + (dir.Path() / "x.jpg").string(), "must end in .png"},
        {"--room 1 --out " + (dir.Path() / "none" / "x.png").string(), "there is no folder"},
        {"--room 1 --all " + dir.Path().string() + out, "excludes"},
        {"--colour red", "--colour"},
        {"--room 1 --size 844" + out, "--size: expected WIDTHxHEIGHT"},
        {"--room 1 --size 8x8" + out, "--size: expected WIDTHxHEIGHT"},
        {"--room 1 --size 844x390x2" + out, "--size: expected WIDTHxHEIGHT"},
        // Content without the room scene: the room cannot be built.
        {"--room 1 --assets " + WindowFixture().string() + out, "Room"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ProgramRun run = RunRoomLayout(c.args);
        EXPECT_EQ(run.code, 2) << run.output;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(run.output.rfind("room_layout: ", 0), 0u) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // The first newline must also be the last character. Empty output would slip through, as
        // both sides wrap to npos, but the prefix check above catches it.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
        // The cases share one folder, so a picture left by one would fail the later ones as well.
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "x.png"));
    }
}

} // namespace
} // namespace tidytest
