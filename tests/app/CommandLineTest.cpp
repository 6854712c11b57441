/*
 * Starts the built program through a shell with various flags and checks its exit code, its
 * messages and the files it leaves. Code 2 means that the command line or a file it names was
 * refused, code 0 that the run finished. Game runs keep their settings in a temporary folder,
 * except where the save folder itself is being tested. Most refusals are also checked for a short
 * message that names the cause.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

// The arguments pass through the shell, which explains the quoting: printf makes bytes that are
// not valid UTF-8. Octal 377 never occurs in UTF-8, and octal 303 must be followed by a
// continuation byte, which "(" is not. Several other values are ones a lenient number reader would
// take, such as "+3", " 3", "nan" and "+026" for a year. 18446744073709551616 is 2 to the power
// 64, one above the largest 64-bit seed.
TEST(CommandLineTest, BadFlagsAndValuesGetAMessageAndExitCodeTwo) {
    TempDir dir;
    for (std::string args : std::vector<std::string>{"--no-such-flag",
                                                     "--frames",
                                                     "--frames abc",
                                                     "--seconds -1",
                                                     "--seed x",
                                                     "--assets /no/such/folder",
                                                     "--headless --fullscreen",
                                                     "--screenshot",
                                                     "--headless --screenshot /no/such/folder/shot.png",
                                                     "--headless --screenshot shot.bmp",
                                                     "--headless --screenshot /tmp",
                                                     "--headless --seconds nan",
                                                     "--headless --seconds inf",
                                                     "--headless --seconds 1e13",
                                                     "--headless --frames 1e400",
                                                     "--headless --dump /tmp",
                                                     "--headless --dump /no/such/folder/dump.json",
                                                     "--headless --set \"$(printf '\\377=1')\"",
                                                     "--headless --set \"$(printf 'Name=\\303(')\"",
                                                     "--clock 2026-02-30\\ 10:00",
                                                     "--clock tomorrow",
                                                     "--clock '+026-01-01 10:00'",
                                                     "--clock '2026- 1- 1  1: 1'",
                                                     "--headless --frames +3",
                                                     "--headless --frames ' 3'",
                                                     "--headless --room +3",
                                                     "--headless --seed -1",
                                                     "--headless --seed 18446744073709551616",
                                                     "--headless --seed " + std::string(1000, '9')}) {
        // With --save-dir added at the end, a bare --frames is followed by another flag rather
        // than by the end of the line, and must still be refused.
        ProgramRun run = RunTidyrooms(args + " --save-dir " + dir.Path().string());
        EXPECT_EQ(run.code, 2) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("tidyrooms:"), std::string::npos) << args << "\n" << run.output;
        EXPECT_LT(run.output.size(), 400u) << "a readable bound, not hundreds of digits\n" << run.output;
    }
    ProgramRun emptySaveDir = RunTidyrooms("--headless --frames 1 --save-dir ''");
    EXPECT_EQ(emptySaveDir.code, 2) << "an empty folder name must not mean the player's real folder\n"
                                    << emptySaveDir.output;
    // A plain file where the folder should be; the first case of the loop below also uses it as a
    // parent folder.
    std::ofstream(dir.Path() / "a-file") << "x";
    ProgramRun fileSaveDir = RunTidyrooms("--headless --frames 1 --save-dir " + (dir.Path() / "a-file").string());
    EXPECT_EQ(fileSaveDir.code, 2) << fileSaveDir.output;
    EXPECT_NE(fileSaveDir.output.find("tidyrooms: --save-dir: expected a folder, "), std::string::npos)
        << fileSaveDir.output;
    // Folders that cannot hold the settings: the run is refused rather than played unsaved.
    for (std::string folder : {(dir.Path() / "a-file" / "below").string(),
                               (dir.Path() / std::string(300, 'd')).string(), std::string("/proc")}) {
        // The three folders fail for different reasons: one lies below a plain file, one has a
        // name of 300 characters where common file systems allow 255, and /proc takes no new
        // files.
        ProgramRun run = RunTidyrooms("--headless --frames 1 --save-dir " + folder);
        EXPECT_EQ(run.code, 2) << folder << "\n" << run.output;
        EXPECT_NE(run.output.find("tidyrooms: --save-dir: the settings cannot be kept there"), std::string::npos)
            << run.output;
    }
    // The largest 64-bit value has to be accepted, so that together with the refused value one
    // above it the limit is fixed exactly.
    ProgramRun biggestSeed =
        RunTidyrooms("--headless --frames 1 --seed 18446744073709551615 --save-dir " + dir.Path().string());
    EXPECT_EQ(biggestSeed.code, 0) << biggestSeed.output;
}

// A language code is read in any case, with its region written either way; what is no code is refused.
TEST(CommandLineTest, LanguageCodesAreReadInAnyCase) {
    TempDir dir;
    const std::string dump = (dir.Path() / "dump.json").string();
    for (auto [code, language] : std::vector<std::pair<std::string, std::string>>{
             {"de-AT", "de"}, {"fr_CA", "fr"}, {"ES", "es"}, {"DE-at", "de"}, {"Fr", "fr"}}) {
        // Each round writes the same dump file, which works because a plain file may be replaced.
        ProgramRun run = RunTidyrooms("--headless --frames 1 --lang " + code + " --dump " + dump + " --save-dir " +
                                      (dir.Path() / "save").string());
        // Stops the test on failure, as the dump on disk could still be the one from the round
        // before.
        ASSERT_EQ(run.code, 0) << code << "\n" << run.output;
        std::ifstream in(dump);
        // With exceptions turned off, unreadable JSON gives a discarded value; asking that for a
        // key throws, so a broken dump still fails the test.
        EXPECT_EQ(nlohmann::json::parse(in, nullptr, false).value("language", ""), language) << code;
    }
    for (std::string code : {"d", "de;AT", "de AT", "1de"}) {
        // The quotes matter: without them the shell would end the command at the semicolon of
        // "de;AT" and split "de AT" into two arguments.
        ProgramRun run = RunTidyrooms("--headless --frames 1 --lang '" + code + "' --save-dir " + dir.Path().string());
        EXPECT_EQ(run.code, 2) << code << "\n" << run.output;
        EXPECT_NE(run.output.find("--lang: expected a language code"), std::string::npos) << run.output;
    }
}

// A file a flag names is written at the end; what is in its place and is not a plain file (a link
// to someone's file, a pipe, a device) is refused before the run, and left as it is.
TEST(CommandLineTest, DumpAndScreenshotNeverReplaceALinkPipeOrDevice) {
    namespace fs = std::filesystem;
    TempDir dir;
    const fs::path outside = dir.Path() / "outside.txt";
    // Both links lead to this file, so its text shows at the end whether anything was written
    // through them.
    std::ofstream(outside) << "keep me";
    fs::create_symlink(outside, dir.Path() / "link.json");
    fs::create_symlink(outside, dir.Path() / "link.png");
    // Opening a pipe for writing normally waits for a reader, and there is none here, so the
    // program must look at what the name stands for before it opens it.
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe.json").c_str(), 0644), 0);
    for (std::string flag : {"--dump link.json", "--screenshot link.png", "--dump pipe.json"}) {
        // The run starts inside the folder, so the names in the flags can be relative. The path of
        // the program must then not depend on the working directory.
        ProgramRun run = RunProgram("cd " + dir.Path().string() + " && " + TidyroomsBinary().string() +
                                    " --headless --frames 2 --save-dir save " + flag);
        EXPECT_EQ(run.code, 2) << flag << "\n" << run.output;
        EXPECT_NE(run.output.find("so it is not replaced"), std::string::npos) << run.output;
    }
    // is_symlink looks at the link itself, so a link replaced by a plain file would be noticed.
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.json"));
    EXPECT_TRUE(fs::is_fifo(dir.Path() / "pipe.json"));
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    // The counterpart: under a name that is still free, the dump is written as usual.
    ProgramRun plain = RunTidyrooms("--headless --frames 2 --save-dir " + (dir.Path() / "save").string() + " --dump " +
                                    (dir.Path() / "dump.json").string());
    EXPECT_EQ(plain.code, 0) << plain.output;
    EXPECT_TRUE(fs::is_regular_file(dir.Path() / "dump.json"));
}

// Tries numbers too large for a float (1e39) or even for a double (1e400), lists nested 100000
// deep, which a reader calling itself for each bracket might not survive, and a step of a megabyte
// with an extra key.
TEST(CommandLineTest, ScriptsWithUnreadableNumbersOrEndlessWaitsAreRefused) {
    TempDir dir;
    for (std::string script :
         std::vector<std::string>{R"([{"wait": 1e39}])", R"([{"wait": 1e400}])", R"([{"tap": [1e39, 0]}])",
                                  std::string(100000, '[') + std::string(100000, ']'),
                                  R"([{"tap": ")" + std::string(1'000'000, 'x') + R"(", "extra": 1}])"}) {
        // The unnamed stream is closed at the end of this statement, so the script is complete on
        // disk before the program starts.
        std::ofstream(dir.Path() / "script.json") << script;
        ProgramRun run = RunTidyrooms("--headless --frames 5 --save-dir " + dir.Path().string() + " --script " +
                                      (dir.Path() / "script.json").string());
        // Only the first 40 characters of the script are shown on failure, as some scripts are
        // very long.
        EXPECT_EQ(run.code, 2) << script.substr(0, 40) << "\n" << run.output;
        EXPECT_NE(run.output.find("script.json"), std::string::npos) << run.output;
        EXPECT_LT(run.output.size(), 1000u) << "a message of a line, not the whole step";
    }
    // A step that names an object of a megabyte: the message quotes the start of it.
    std::ofstream(dir.Path() / "script.json") << R"([{"tap": ")" + std::string(1'000'000, 'x') + R"("}])";
    // This script is well formed, so it fails only when the step is carried out. No frame limit is
    // given; the failing step has to end the run.
    ProgramRun missing = RunTidyrooms("--headless --save-dir " + dir.Path().string() + " --script " +
                                      (dir.Path() / "script.json").string());
    EXPECT_EQ(missing.code, 2) << missing.output.substr(0, 400);
    EXPECT_NE(missing.output.find("no active object 'xxxx"), std::string::npos) << missing.output.substr(0, 400);
    // The name alone has 1000000 characters, so the message can only stay below 1000 by cutting
    // it.
    EXPECT_LT(missing.output.size(), 1000u);
}

TEST(CommandLineTest, HeadlessRunStopsAfterItsFramesOrSeconds) {
    TempDir dir;
    ProgramRun frames = RunTidyrooms("--headless --frames 5 --seed 3 --save-dir " + dir.Path().string());
    EXPECT_EQ(frames.code, 0) << frames.output;
    EXPECT_NE(frames.output.find("ran 5 frames"), std::string::npos) << frames.output;
    ProgramRun seconds = RunTidyrooms("--headless --seconds 1 --save-dir " + dir.Path().string());
    EXPECT_EQ(seconds.code, 0) << seconds.output;
    // One second of game time is 60 frames, so a headless step is a sixtieth of a second.
    EXPECT_NE(seconds.output.find("ran 60 frames"), std::string::npos) << seconds.output;
}

// A tester plays the next day from the command line.
TEST(CommandLineTest, ClockSetsTheDateTheGameSees) {
    TempDir dir;
    // The stored time is 22:00 on the last day of 2027 and the clock is set to 09:30 the next
    // morning. Only eleven and a half hours lie between them, but the date has changed, so
    // LevelReward is expected to go from 2 to 3.
    ProgramRun run = RunTidyrooms("--headless --seconds 3 --set 'VremeQuit=12/31/2027 22:00:00' --set LevelReward=2 "
                                  "--clock '2028-01-01 09:30' --save-dir " +
                                  dir.Path().string());
    ASSERT_EQ(run.code, 0) << run.output;
    // Prints each JSON file in the save folder, so the test need not know the name of the settings
    // file.
    ProgramRun dump = RunProgram("cat " + dir.Path().string() + "/*.json");
    EXPECT_NE(dump.output.find("\"LevelReward\": 3"), std::string::npos) << dump.output;
    // The stored form puts the month first, unlike the flag. The time is exactly the one given,
    // although the run lasts three seconds.
    EXPECT_NE(dump.output.find("01/01/2028 09:30:00"), std::string::npos) << dump.output;
}

TEST(CommandLineTest, HelpListsTheFlags) {
    ProgramRun run = RunTidyrooms("--help");
    // Asking for help is no error, so the code is 0 and not the 2 of a refused flag.
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.output.find("--headless"), std::string::npos);
    EXPECT_NE(run.output.find("--save-dir"), std::string::npos);
    EXPECT_NE(run.output.find("--screenshot"), std::string::npos);
    EXPECT_NE(run.output.find("--fullscreen"), std::string::npos);
}

} // namespace
} // namespace tidytest
