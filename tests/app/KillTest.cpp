// The game killed (SIGKILL) at random moments while it plays rooms and saves its progress, many
// times over one save folder: after every kill the settings file reads back whole, nothing had to
// be kept aside, and the stored "LastLevel" never went down. TIDY_KILLS sets how many kills
// (`make monkey` asks for 1000).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tests/support/TestGame.h"

extern char** environ;

namespace tidytest {
namespace {
namespace fs = std::filesystem;

int KillsWanted() {
    const char* n = std::getenv("TIDY_KILLS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 300;
}

// Starts the game playing `room` with the built-in player, output thrown away.
pid_t StartGame(const fs::path& saveDir, int room) {
    std::vector<std::string> args = {TidyroomsBinary().string(), "--headless", "--autoplay", "--room", std::to_string(room),
                                     "--set", "TUTORIAL=1", "--save-dir", saveDir.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

TEST(KillTest, AKillAtAnyMomentNeverLosesOrLowersStoredProgress) {
    TempDir save;
    const fs::path file = save.Path() / "settings.json";
    std::mt19937 random(15);
    int stored = 1, killed = 0, finished = 0;
    const int kills = KillsWanted();
    for (int round = 0; killed < kills && round < kills * 3; ++round) {
        const int room = 1 + static_cast<int>(random() % 8);
        pid_t pid = StartGame(save.Path(), room);
        ASSERT_GT(pid, 0);
        // A headless run of a room takes about 0.1 s: most kills land while it plays or saves.
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 70'000)(random));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) ++killed;
        else ++finished;

        if (!fs::exists(file)) continue; // killed before its first save
        std::ifstream in(file);
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "round " << round << ": the settings file is broken";
        ASSERT_TRUE(j.is_object());
        int level = j.contains("LastLevel") && j["LastLevel"].is_number_integer() ? j["LastLevel"].get<int>() : 1;
        ASSERT_GE(level, stored) << "round " << round << ": LastLevel went down";
        stored = level;
        for (auto& e : fs::directory_iterator(save.Path()))
            ASSERT_EQ(e.path().filename().string().find(".damaged"), std::string::npos) << e.path();
    }
    RecordProperty("kills", killed);
    std::cout << "[ kills ] " << killed << " kills, " << finished << " runs ended before their kill, LastLevel "
              << stored << std::endl;
    EXPECT_GE(killed, kills);
    EXPECT_GE(stored, 2) << "the runs between the kills raised progress";
}

} // namespace
} // namespace tidytest
