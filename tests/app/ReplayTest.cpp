/*
 * Checks that a recorded run can be played again from its file alone. Some tests start the real
 * program, first with --record and then with --replay, and judge it by its exit code, output and
 * state dump: 0 when the replay ends as recorded, 1 when it ends differently, 2 when the replay is
 * refused. The others call WriteRecording and ReadRecording directly on a small recording built by
 * hand. That recording must stay valid, because the refusal tests change one thing at a time and
 * expect the complaint to be about that change.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Replays.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

using nlohmann::json;

// A missing file reads as empty text, and json::parse throws on that as it does on broken JSON, so
// the calling test fails rather than going on with an empty value.
json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// a program started next reads it. An existing file is replaced.
void WriteText(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// Written as arguments of `env`, where -u removes a variable. These come before any NAME=value
// pair, which is why the windowed case appends its SDL drivers after them.
const std::string NoDesktop = "-u DISPLAY -u WAYLAND_DISPLAY";

// A run recorded, then replayed headless from its file alone: the replayer finds the same end, and
// the two dumps agree on the state, the settings and every object.
TEST(ReplayTest, RecordedRunsReplayToTheSameDump) {
    TempDir dir;
    // A first start as a new player meets it, in a window (offscreen, real time): the intro, home,
    // the map, room 1 and its tutorial's first move.
    WriteText(dir.Path() / "first.json", R"([{"wait": 5}, {"tap": "Canvas/BtnPlay"}, {"wait": 2},
        {"tap": "Canvas/RoomList/Content/ButtonPlayRoom1"}, {"wait": 6},
        {"drag": "Canvas/ToolSlot1/Tool01Mask/Duster", "to": "ImageBG/Room1/A2/Cobweb", "seconds": 1}, {"wait": 2}])");
    struct Case {
        const char* name;
        std::string flags, env;
    };
    const Case cases[] = {
        {"monkey", "--headless --room 4 --set TUTORIAL=1 --seed 9 --monkey 200", NoDesktop},
        {"first start in a window", "--script " + (dir.Path() / "first.json").string(),
         NoDesktop + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new save folder for each case, so that the second one really is a first start and
        // finds no progress from the first.
        TempDir save;
        const auto replay = dir.Path() / "run.json", recorded = dir.Path() / "recorded.json",
                   replayed = dir.Path() / "replayed.json";
        ProgramRun run = RunTidyrooms(c.flags + " --save-dir " + save.Path().string() + " --record " + replay.string() +
                                          " --dump " + recorded.string(),
                                      c.env);
        ASSERT_EQ(run.code, 0) << run.output;
        // No room, seed, settings or script is passed here: whatever shaped the recorded run has
        // to come out of the replay file.
        ProgramRun again = RunTidyrooms("--headless --replay " + replay.string() + " --dump " + replayed.string());
        ASSERT_EQ(again.code, 0) << again.output;
        EXPECT_NE(again.output.find("the game ends as the recorded run did"), std::string::npos) << again.output;
        json a = ReadJson(recorded), b = ReadJson(replayed);
        for (const char* part : {"scene", "frames", "classState", "settings", "objects"})
            EXPECT_EQ(a[part], b[part]) << part;
        // Two dumps would also agree if the script had achieved nothing in either run, so this
        // case also checks that the drag finished a task. The name is made a std::string because
        // comparing two char pointers would compare addresses.
        if (std::string(c.name) == "first start in a window") {
            EXPECT_EQ(a["classState"]["GameData"]["CompletedTasks"], 1) << "the tutorial's move was made";
            EXPECT_EQ(a["classState"]["Tutorial"]["bTutorial"], true);
        }
        EXPECT_LT(std::filesystem::file_size(replay), 200'000u) << "a small file";
    }
}

TEST(ReplayTest, AReplayThatEndsElsewhereSaysWhereItFirstDiffers) {
    TempDir dir, save;
    const auto replay = dir.Path() / "run.json";
    ProgramRun run = RunTidyrooms("--headless --room 2 --set TUTORIAL=1 --seed 3 --monkey 40 --save-dir " +
                                  save.Path().string() + " --record " + replay.string());
    ASSERT_EQ(run.code, 0) << run.output;
    json r = ReadJson(replay);
    // With three checks or more, the one altered below has an untouched one before it and after
    // it.
    ASSERT_GE(r["checks"].size(), 3u);
    // A check is a pair of frame and state text. Spoiling the second leaves the first matching, so
    // the replayer must name the second one's frame, not simply the first or the last it compares.
    r["checks"][1][1] = "0000000000000000";
    r["end"]["classState"]["GameData"]["HintsLeft"] = 99;
    WriteText(replay, r.dump());
    ProgramRun again = RunTidyrooms("--headless --replay " + replay.string());
    EXPECT_EQ(again.code, 1) << again.output;
    // Read from the file, since the frame of the second check is the recorder's choice.
    const std::string frame = std::to_string(r["checks"][1][0].get<int>());
    EXPECT_NE(again.output.find("the state first differs after frame " + frame), std::string::npos) << again.output;
    EXPECT_NE(again.output.find("/classState/GameData/HintsLeft: recorded 99, replayed"), std::string::npos)
        << again.output;
}

// The smallest recording that still has something in every part. Its numbers depend on each other:
// change the frames, and the frame lengths, events and checks must follow.
app::Recording SmallRecording() {
    app::Recording r;
    r.seed = 7;
    r.flags.room = 3;
    r.settings = {{"TUTORIAL", 1}};
    r.frames = 4;
    // Pairs of a frame's length and how many frames in a row had it: 3 + 1 gives the 4 frames
    // above, lasting 83,335 microseconds in all.
    r.frameMicros = {{16'667, 3}, {33'334, 1}};
    using K = engine::OutsideEvent::Kind;
    // The positions are hard to carry through text: fractions with no exact binary form, a
    // negative zero, a tiny value and one close to the largest float. The Quit at frame 5 lies
    // just past the 4 frames, the furthest event used here.
    r.events = {{K::PointerDown, 1, false, {0.1f, 1079.999f}},
                {K::PointerMove, 2, false, {1234.5678f, -0.0f}},
                {K::PointerUp, 2, false, {1e-7f, 3.4e38f}},
                {K::Pause, 3, true, {}},
                {K::Back, 3, false, {}},
                {K::Resume, 3, false, {}},
                {K::Quit, 5, true, {}}};
    r.clock = {{1, "12/22/2026 10:00:00"}};
    r.checks = {{4, "0123456789abcdef"}};
    r.end = {{"scene", "Room"}, {"classState", json::object()}, {"settings", r.settings}};
    return r;
}

TEST(ReplayTest, TheFileKeepsEveryEventExactly) {
    const app::Recording r = SmallRecording();
    auto read = app::ReadRecording(app::WriteRecording(r));
    ASSERT_TRUE(read.Ok()) << read.Message();
    const app::Recording& back = read.Value();
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.flags.room, r.flags.room);
    EXPECT_EQ(back.frameMicros, r.frameMicros);
    ASSERT_EQ(back.events.size(), r.events.size());
    for (size_t i = 0; i < r.events.size(); ++i) {
        EXPECT_EQ(back.events[i].kind, r.events[i].kind) << i;
        EXPECT_EQ(back.events[i].frame, r.events[i].frame) << i;
        EXPECT_EQ(back.events[i].betweenFrames, r.events[i].betweenFrames) << i;
        // Compared with EXPECT_EQ and not a float tolerance, as a position off by one bit already
        // counts as a loss.
        EXPECT_EQ(back.events[i].at.x, r.events[i].at.x) << i;
        EXPECT_EQ(back.events[i].at.y, r.events[i].at.y) << i;
    }
    EXPECT_EQ(back.clock[0].reading, r.clock[0].reading);
    EXPECT_EQ(back.end, r.end);
}

TEST(ReplayTest, DamagedOrForeignReplaysAreRefusedSayingWhy) {
    const json good = json::parse(app::WriteRecording(SmallRecording()));
    // Returns the good recording with one key replaced, or removed when the value is null. It
    // works on a copy, so no case inherits another's damage.
    auto with = [&](const char* key, json value) {
        json j = good;
        if (value.is_null()) j.erase(key);
        else j[key] = value;
        return j.dump();
    };
    struct Case {
        std::string text, says;
    };
    const std::string whole = good.dump();
    // Each text is paired with a piece of the message it must cause. For example, "frames" set to
    // 5 disagrees with the 3 + 1 frames listed in "frameMicros", and 1e300 is a valid JSON number
    // but too large for a float position.
    const Case cases[] = {
        {"", "not JSON"},
        {whole.substr(0, whole.size() / 2), "not JSON"},
        {"[1, 2]", "not a replay of this game"},
        {R"({"format": "some-other-game", "version": 1})", "not a replay of this game"},
        {with("version", 2), "another version"},
        {with("events", nullptr), "\"events\" is missing"},
        {with("seed", -4), "\"seed\""},
        {with("frames", 5), "do not add up"},
        {with("frameMicros", json::parse("[[16667, 0]]")), "frameMicros"},
        {with("events", json::parse(R"([[1, "jump", 3, 4]])")), "unknown kind"},
        {with("events", json::parse(R"([[1, "down", 3]])")), "event 1"},
        {with("events", json::parse(R"([[2, "back"], [1, "back"]])")), "out of order"},
        {with("events", json::parse(R"([[9, "back"]])")), "outside the recorded frames"},
        {with("events", json::parse(R"([[2, "pause", "sometime"]])")), "\"between\" or \"during\""},
        {with("events", json::parse(R"([[1, "down", 1e300, 4]])")), "event 1"},
        {with("clock", json::parse(R"([[1, "yesterday"]])")), "clock"},
        {with("flags", json::parse(R"({"room": 12})")), "flags.room"},
        {with("end", json::parse(R"({"scene": "Room"})")), "\"end\""},
        {with("checks", json::parse(R"([[3, "a"], [2, "b"]])")), "checks"},
    };
    for (const Case& c : cases) {
        auto read = app::ReadRecording(c.text);
        ASSERT_FALSE(read.Ok()) << c.text.substr(0, 200);
        EXPECT_NE(read.Message().find(c.says), std::string::npos) << read.Message();
    }

    // The program says so and exits with 2; a link or a folder is not read.
    TempDir dir;
    WriteText(dir.Path() / "damaged.json", whole.substr(0, 40));
    std::filesystem::create_symlink(dir.Path() / "damaged.json", dir.Path() / "link.json");
    std::filesystem::create_directory(dir.Path() / "folder.json");
    for (const char* file : {"damaged.json", "link.json", "folder.json"}) {
        ProgramRun run = RunTidyrooms("--headless --replay " + (dir.Path() / file).string());
        EXPECT_EQ(run.code, 2) << file << "\n" << run.output;
        // rfind from position 0 can match only at the very start, so nothing may be printed ahead
        // of this message.
        EXPECT_EQ(run.output.rfind("tidyrooms: --replay: ", 0), 0u) << run.output;
    }
}

TEST(ReplayTest, AReplayBringsItsOwnStartAndNeverTouchesAPlayersSettings) {
    TempDir dir, save;
    const auto replay = dir.Path() / "run.json";
    WriteText(replay, app::WriteRecording(SmallRecording()));
    // The recording itself is valid, so the exit code of 2 comes from the added option: each of
    // these would alter or record a run whose start the file already fixes.
    for (const char* shaping : {"--room 2", "--seed 1", "--set LastLevel=8", "--monkey 5", "--record x.json"}) {
        ProgramRun run = RunTidyrooms("--headless --replay " + replay.string() + " " + shaping);
        EXPECT_EQ(run.code, 2) << shaping << "\n" << run.output;
    }
    WriteText(save.Path() / "settings.json", R"({"LastLevel": 5})");
    ProgramRun run = RunTidyrooms("--headless --replay " + replay.string() + " --save-dir " + save.Path().string());
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("holds settings of its own"), std::string::npos) << run.output;
    // Being refused is not enough: the settings already in the folder must also hold the same
    // values afterwards.
    EXPECT_EQ(ReadJson(save.Path() / "settings.json"), json::parse(R"({"LastLevel": 5})"));
}

} // namespace
} // namespace tidytest
