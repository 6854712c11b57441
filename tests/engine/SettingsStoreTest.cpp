/*
 * Exercises the store that keeps typed settings in a JSON file, mainly on what reaches the disk
 * when things go wrong. The usual path is to prepare a file in a temporary folder, open a store on
 * it, change and save values, then open a second store on the same path, so that the answer comes
 * from the file and not from memory. Content that cannot be used is moved aside and the store goes
 * on with defaults, while a file that cannot be read stays in place and saving fails. Two tests
 * fork a child process, one to kill it in the middle of its writing and one to give up root
 * rights.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "tests/engine/EngineTest.h"

namespace tidytest {
namespace {
namespace fs = std::filesystem;

TEST(SettingsStoreTest, ValuesByTypeWithDefaultsForMissingOrOtherTypes) {
    TempDir dir;
    engine::SettingsStore store(dir.Path() / "settings.json");
    EXPECT_FALSE(store.HasKey("LastLevel"));
    EXPECT_EQ(store.GetInt("LastLevel"), 0);
    EXPECT_EQ(store.GetInt("LastLevel", 1), 1);
    EXPECT_EQ(store.GetString("VremeQuit"), "");
    store.SetInt("LastLevel", 5);
    store.SetFloat("Volume", 1.0f);
    store.SetString("VremeQuit", "12/22/2026 18:00:00");
    EXPECT_TRUE(store.HasKey("LastLevel"));
    EXPECT_EQ(store.GetInt("LastLevel"), 5);
    EXPECT_EQ(store.GetFloat("LastLevel"), 0.0f) << "an integer key reads as the float default";
    // Text is not converted: a key of another type gives the caller's default, just as a missing
    // key does.
    EXPECT_EQ(store.GetInt("VremeQuit", -1), -1);
    EXPECT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.Save());

    engine::SettingsStore again(dir.Path() / "settings.json");
    EXPECT_EQ(again.GetInt("LastLevel"), 5);
    // Written as 1 and not 1.0, the value would come back as an integer, and GetFloat gives its
    // default for those.
    EXPECT_EQ(again.GetFloat("Volume"), 1.0f) << "a whole float stays a float on disk";
    EXPECT_EQ(again.GetString("VremeQuit"), "12/22/2026 18:00:00");
}

TEST(SettingsStoreTest, ChangesReachTheDiskByTheEndOfTheFrameAndSurviveARestart) {
    TestGameOptions o;
    o.game = false;
    TestGame game(o);
    game.Settings().SetInt("TUTORIAL", 1);
    game.StepFrames(1);
    // Read while the game is still running, so the value must have been written by the frame
    // itself and not by a save at shutdown.
    engine::SettingsStore onDisk(game.SaveDir() / "settings.json");
    EXPECT_EQ(onDisk.GetInt("TUTORIAL"), 1);
    game.Restart();
    EXPECT_EQ(game.Settings().GetInt("TUTORIAL"), 1);
}

TEST(SettingsStoreTest, DamagedFileIsKeptAsideReportedAndDefaultsUsed) {
    // In order: a cut-off object, a root that is no object, binary bytes, text after a complete
    // object, a number beyond double range, invalid UTF-8 and nesting 5000 deep. The explicit
    // lengths 10 and 24 keep the NUL bytes, at which a plain literal would end. The fourth text
    // would pass as a good file if reading stopped at its NUL.
    const std::vector<std::string> damaged = {"{\"LastLevel\": 4",
                                              "[1, 2]",
                                              std::string("\0\0\x01garbage", 10),
                                              std::string("{\"LastLevel\": 4}\0garbage", 24),
                                              "{\"LastLevel\": 1e400}",
                                              "{\"Name\": \"\xff\xfe\"}",
                                              "{\"a\": " + std::string(5000, '[') + std::string(5000, ']') + "}"};
    for (const std::string& content : damaged) {
        TempDir dir;
        fs::path file = dir.Path() / "settings.json";
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the store opens the file.
        std::ofstream(file, std::ios::binary) << content;
        engine::Log::Clear();
        engine::SettingsStore store(file);
        EXPECT_FALSE(store.HasKey("LastLevel"));
        ASSERT_FALSE(store.DamagedCopy().empty());
        std::ifstream kept(store.DamagedCopy(), std::ios::binary);
        std::string keptText((std::istreambuf_iterator<char>(kept)), {});
        EXPECT_EQ(keptText, content) << "the damaged file is kept, not lost";
        ASSERT_FALSE(engine::Log::Lines().empty());
        EXPECT_NE(engine::Log::Lines().back().text.find("starting with defaults"), std::string::npos);
        EXPECT_TRUE(engine::IsValidUtf8(engine::Log::Lines().back().text)) << "the log never quotes broken text";
        // Moving the damaged file aside must leave a working store: the next save writes a good
        // file under the original name.
        store.SetInt("LastLevel", 2);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(engine::SettingsStore(file).GetInt("LastLevel"), 2);
    }
}

TEST(SettingsStoreTest, WholeNumbersOfAnyJsonKindReadAsIntegersAndOtherValuesSurviveASave) {
    TempDir dir;
    fs::path file = dir.Path() / "settings.json";
    std::ofstream(file) << R"({"float": 4.0, "exp": 4e0, "half": 4.5, "wraps": 4294967299, "huge": 9223372036854775808,
        "text": "5", "beyond": 1e39, "list": [1, {"a": true}], "flag": true, "none": null})";
    engine::SettingsStore store(file);
    struct Case {
        const char* key;
        int expected;
    };
    // The default of -1 marks what does not read as an int. 4294967299 is 2^32 + 3 and would turn
    // into 3 if cut to 32 bits; 9223372036854775808 is 2^63, one more than a signed 64-bit integer
    // holds; 4.5 is not rounded.
    for (Case c : {Case{"float", 4}, Case{"exp", 4}, Case{"half", -1}, Case{"wraps", -1}, Case{"huge", -1},
                   Case{"text", -1}, Case{"beyond", -1}, Case{"list", -1}})
        EXPECT_EQ(store.GetInt(c.key, -1), c.expected) << c.key;
    EXPECT_EQ(store.GetFloat("beyond", -1), -1) << "beyond float range: not infinity";
    EXPECT_TRUE(store.HasKey("list"));
    // Changing one key makes the save rewrite the file, which must carry over the values that no
    // getter can return, such as the list and the null.
    store.SetInt("LastLevel", 3);
    ASSERT_TRUE(store.Save());
    std::ifstream in(file);
    auto saved = nlohmann::json::parse(in);
    for (const char* key : {"wraps", "huge", "beyond", "list", "flag", "none"}) EXPECT_TRUE(saved.contains(key)) << key;
    EXPECT_EQ(saved["beyond"], 1e39);
    EXPECT_EQ(saved["list"], nlohmann::json::parse(R"([1, {"a": true}])"));
    EXPECT_EQ(saved["wraps"], 4294967299LL);
    EXPECT_EQ(saved["float"], 4.0);
}

TEST(SettingsStoreTest, APipeInPlaceOfTheFileIsKeptAsideWithoutWaitingOnIt) {
    TempDir dir;
    fs::path file = dir.Path() / "settings.json";
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    engine::Log::Clear();
    engine::SettingsStore store(file); // a reading open of the pipe would wait for a writer for ever
    EXPECT_FALSE(store.DamagedCopy().empty());
    EXPECT_TRUE(LogMentions("is not a plain file") > 0);
    // The pipe has been moved away, so this save creates a plain file at the path. If the pipe
    // were still there, opening the store again below would meet it once more.
    store.SetInt("LastLevel", 2);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(engine::SettingsStore(file).GetInt("LastLevel"), 2);
}

TEST(SettingsStoreTest, FailedSavesRetryAfterGrowingPausesLogOncePerKindAndKeepTheValues) {
    TempDir dir;
    fs::path folder = dir.Path() / "save";
    // A plain file in the folder's place makes creating the folder fail even for root, whom
    // missing permissions would not stop.
    std::ofstream(folder) << "a file where the folder should be";
    engine::SettingsStore store(folder / "settings.json");
    engine::Log::Clear();
    store.SetInt("LastLevel", 4);
    // Times are in microseconds and are handed to FlushIfDirty, so the test covers 16 seconds
    // without sleeping.
    constexpr int64_t Second = 1'000'000;
    // Frames of 1/60 s: tries at 0, 1, 3, 7 and 15 s.
    auto runFrames = [&](int64_t from, int64_t to) {
        // `from` is included and `to` is not, so one call can go on where the last one ended
        // without repeating a moment.
        for (int64_t t = from; t < to; t += Second / 60) store.FlushIfDirty(t);
    };
    // Up to 7.5 s this covers the tries at 0, 1, 3 and 7 s: four failures with pauses of 1, 2 and
    // 4 s between them, but one log line.
    runFrames(0, 7 * Second + Second / 2);
    EXPECT_EQ(LogMentions("settings could not be saved"), 1) << "one log line for one kind of failure";
    EXPECT_TRUE(store.SaveFailing());
    EXPECT_EQ(store.GetInt("LastLevel"), 4) << "the values stay in memory";

    // Once the folder can be made, the next try (not the next frame) writes the file.
    fs::remove(folder);
    runFrames(7 * Second + Second / 2, 14 * Second);
    EXPECT_FALSE(fs::exists(folder / "settings.json")) << "still waiting out the pause after the try at 7 s";
    runFrames(14 * Second, 16 * Second);
    EXPECT_TRUE(fs::exists(folder / "settings.json")) << "the try at about 15 s (7 + 8) writes";
    EXPECT_FALSE(store.SaveFailing());
    EXPECT_EQ(engine::SettingsStore(folder / "settings.json").GetInt("LastLevel"), 4);
}

TEST(SettingsStoreTest, ProcessKilledWhileWritingLeavesTheOldOrTheNewFile) {
    TempDir dir;
    fs::path file = dir.Path() / "settings.json";
    // The wait before the kill grows by 700 microseconds a round, from 2 ms to 15.3 ms, so that
    // the kills land at different points of a write. The file stays between rounds, so later
    // children start from what an earlier one left.
    for (int round = 0; round < 20; ++round) {
        pid_t child = ::fork();
        // Has to stop the test when fork fails: kill with a pid of -1 would signal every process
        // this user may signal.
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::Log::SetConsoleEnabled(false);
            engine::SettingsStore store(file);
            std::string big(4000, 'x');
            // The child must never leave this loop, or it would carry on as a second copy of the
            // test run; only the kill ends it.
            for (int i = 0;; ++i) {
                store.SetInt("counter", i);
                store.SetString("padding", big + std::to_string(i));
                store.Save();
            }
        }
        ::usleep(2000 + static_cast<useconds_t>(round) * 700);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        if (!fs::exists(file)) continue; // killed before the first rename
        engine::Log::Clear();
        engine::SettingsStore store(file);
        // An empty DamagedCopy means the store could use the file as it found it, so no
        // half-written content stood under the real name.
        EXPECT_TRUE(store.DamagedCopy().empty()) << "round " << round << ": the file was left broken";
        EXPECT_TRUE(store.HasKey("counter"));
    }
}

// Two stores on one file, as two copies of the game: the one that quits last with stale values
// must not take back the other's progress.
TEST(SettingsStoreTest, KeysKeptGrowingNeverGoBelowWhatAnotherCopyStored) {
    TempDir dir;
    const fs::path file = dir.Path() / "settings.json";
    // Each store is told by itself which keys only grow, right after opening. Other keys, such as
    // SoundOn, follow whoever writes last.
    auto open = [&] {
        auto store = std::make_unique<engine::SettingsStore>(file);
        for (const char* key : {"LastLevel", "TUTORIAL"}) store->KeepGrowing(key);
        return store;
    };
    auto idle = open(); // on the home scene, nothing stored yet
    auto playing = open();
    playing->SetInt("LastLevel", 2);
    playing->SetInt("TUTORIAL", 1);
    ASSERT_TRUE(playing->Save());
    // This store opened before any progress was saved and holds no LastLevel. Its save for the
    // sake of SoundOn must pick up the stored 2 and not drop it.
    idle->SetInt("SoundOn", 0);
    ASSERT_TRUE(idle->Save());
    engine::SettingsStore onDisk(file);
    EXPECT_EQ(onDisk.GetInt("LastLevel"), 2);
    EXPECT_EQ(onDisk.GetInt("TUTORIAL"), 1);
    EXPECT_EQ(onDisk.GetInt("SoundOn", -1), 0) << "the last writer's other keys stand";
    EXPECT_EQ(idle->GetInt("LastLevel"), 2) << "the store reads what it wrote";

    // A copy that read the progress and lowers it itself (starting over) is obeyed.
    auto resetting = open();
    // This store read 2 when it opened, so setting 1 is a deliberate step down and not a stale
    // value, and the save keeps it.
    resetting->SetInt("LastLevel", 1);
    ASSERT_TRUE(resetting->Save());
    EXPECT_EQ(engine::SettingsStore(file).GetInt("LastLevel"), 1);
    // Keys not kept growing are the last writer's.
    playing->SetInt("SoundOn", 1);
    ASSERT_TRUE(playing->Save());
    EXPECT_EQ(engine::SettingsStore(file).GetInt("SoundOn"), 1);
}

TEST(SettingsStoreTest, AFileAboveTheSizeCapIsKeptAsideUnread) {
    TempDir dir;
    const fs::path file = dir.Path() / "settings.json";
    // Valid JSON, so only its size can send it aside.
    const std::string big = "{\"LastLevel\": 4" + std::string(engine::SettingsStore::MaxFileBytes, ' ') + "}";
    // The text is 16 bytes over the cap: 15 before the blanks and the closing brace after them.
    std::ofstream(file, std::ios::binary) << big;
    engine::Log::Clear();
    engine::SettingsStore store(file);
    EXPECT_FALSE(store.HasKey("LastLevel"));
    ASSERT_FALSE(store.DamagedCopy().empty());
    EXPECT_EQ(fs::file_size(store.DamagedCopy()), big.size()) << "kept whole";
    EXPECT_EQ(LogMentions("is larger than 1048576 bytes"), 1);
    // An empty object prints as two characters, so a bound of 10 shows that none of the large
    // content was taken in.
    EXPECT_LT(store.ToJson().dump().size(), 10u);
    ASSERT_TRUE(store.Save());
    EXPECT_LT(fs::file_size(file), 10u);
}

TEST(SettingsStoreTest, WhatIsPlantedAtTheOldTemporaryNameNeitherBlocksNorReceivesASave) {
    TempDir dir;
    const fs::path file = dir.Path() / "settings.json";
    const fs::path outside = dir.Path() / "outside.txt";
    std::ofstream(outside) << "keep me";
    fs::create_directory(dir.Path() / "settings.json.tmp");
    engine::SettingsStore store(file);
    store.SetInt("LastLevel", 3);
    EXPECT_TRUE(store.Save()) << "a folder there blocks nothing";
    // fs::remove deletes a folder only when it is empty and throws otherwise, so this also shows
    // that the first save put nothing inside.
    fs::remove(dir.Path() / "settings.json.tmp");
    // Opening a link for writing follows it, so a save that wrote through this name would
    // overwrite outside.txt.
    fs::create_symlink(outside, dir.Path() / "settings.json.tmp");
    store.SetInt("LastLevel", 4);
    EXPECT_TRUE(store.Save());
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    EXPECT_EQ(engine::SettingsStore(file).GetInt("LastLevel"), 4);
}

// Runs `check` in a child process as a user without the right to read a file of mode 000 (root
// reads any file, so a root test drops to "nobody"); true when it returned true.
bool AsPlainUser(const std::function<bool()>& check) {
    // The check runs on the child's copy of memory, so changes it makes to captured variables are
    // lost; only its exit code and its effects on files reach the parent.
    pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. Exit code 2 makes a failed switch count as false, so the check never runs with
        // root's rights.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        engine::Log::SetConsoleEnabled(false);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and counts as false, so a crash inside the check
    // fails the test.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SettingsStoreTest, AFileThatCannotBeReadIsReportedAndLeftAlone) {
    TempDir dir;
    const fs::path file = dir.Path() / "settings.json";
    const std::string progress = R"({"LastLevel": 6, "TUTORIAL": 1})";
    std::ofstream(file) << progress;
    ::chmod(file.c_str(), 0);
    ::chmod(dir.Path().c_str(), 0777); // the folder itself is open to the plain user: only the file is not
    EXPECT_TRUE(AsPlainUser([&] {
        engine::SettingsStore store(file);
        store.SetInt("SoundOn", 0);
        // The folder would let the save replace the file. It must fail all the same, since the
        // store never saw the stored progress and would write SoundOn without it.
        bool saved = store.Save();
        return store.DamagedCopy().empty() && !saved && store.SaveFailing() && !store.HasKey("LastLevel") &&
               LogMentions("it is left as it is") == 1 && fs::exists(file) &&
               !fs::exists(dir.Path() / "settings.json.damaged");
    }));
    ::chmod(file.c_str(), 0644);
    // The mode was set back just before, as otherwise this read would fail for a user other than
    // root.
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), progress) << "the player's progress is untouched";
}

TEST(SettingsStoreTest, ARelativeXdgDataHomeIsIgnored) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the text that getenv returned. Afterwards the pointer
    // serves only to tell whether the variable was set, so that an unset one is removed again and
    // not left empty.
    std::string before = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    fs::path relative = engine::DefaultSaveDir();
    ::setenv("XDG_DATA_HOME", "/abs/data", 1);
    fs::path absolute = engine::DefaultSaveDir();
    if (saved) ::setenv("XDG_DATA_HOME", before.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(relative.is_absolute()) << relative;
    EXPECT_EQ(relative.string().find("relative/data"), std::string::npos) << relative;
    EXPECT_EQ(absolute, fs::path("/abs/data/tidyrooms"));
}

} // namespace
} // namespace tidytest
