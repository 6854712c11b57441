#include <gtest/gtest.h>

#include <fstream>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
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
    EXPECT_EQ(store.GetInt("VremeQuit", -1), -1);
    EXPECT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.Save());

    engine::SettingsStore again(dir.Path() / "settings.json");
    EXPECT_EQ(again.GetInt("LastLevel"), 5);
    EXPECT_EQ(again.GetFloat("Volume"), 1.0f) << "a whole float stays a float on disk";
    EXPECT_EQ(again.GetString("VremeQuit"), "12/22/2026 18:00:00");
}

TEST(SettingsStoreTest, ChangesReachTheDiskByTheEndOfTheFrameAndSurviveARestart) {
    TestGameOptions o;
    o.game = false;
    TestGame game(o);
    game.Settings().SetInt("TUTORIAL", 1);
    game.StepFrames(1);
    engine::SettingsStore onDisk(game.SaveDir() / "settings.json");
    EXPECT_EQ(onDisk.GetInt("TUTORIAL"), 1);
    game.Restart();
    EXPECT_EQ(game.Settings().GetInt("TUTORIAL"), 1);
}

TEST(SettingsStoreTest, DamagedFileIsKeptAsideReportedAndDefaultsUsed) {
    for (const std::string& content : std::vector<std::string>{"{\"LastLevel\": 4", "[1, 2]", std::string("\0\0\x01garbage", 10)}) {
        TempDir dir;
        fs::path file = dir.Path() / "settings.json";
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
        store.SetInt("LastLevel", 2);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(engine::SettingsStore(file).GetInt("LastLevel"), 2);
    }
}

TEST(SettingsStoreTest, ProcessKilledWhileWritingLeavesTheOldOrTheNewFile) {
    TempDir dir;
    fs::path file = dir.Path() / "settings.json";
    for (int round = 0; round < 20; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::Log::SetConsoleEnabled(false);
            engine::SettingsStore store(file);
            std::string big(4000, 'x');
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
        EXPECT_TRUE(store.DamagedCopy().empty()) << "round " << round << ": the file was left broken";
        EXPECT_TRUE(store.HasKey("counter"));
    }
}

} // namespace
} // namespace tidytest
