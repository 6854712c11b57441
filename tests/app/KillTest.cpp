// The game killed (SIGKILL) at random moments while it plays rooms and saves its progress, many
// times over one save folder: after every kill the settings file reads back whole, nothing had to
// be kept aside, and the stored "LastLevel" never went down from the progress a first run made. TIDY_KILLS sets how
// many kills
// (`make monkey` asks for 1000).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tests/support/TestGame.h"

namespace tidytest {
namespace {
namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr int DefaultKills = 60; // the game runs ten times slower there; the optimised build kills 300 times
#else
constexpr int DefaultKills = 300;
#endif

int KillsWanted() {
    const char* n = std::getenv("TIDY_KILLS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : DefaultKills;
}

// Starts the game playing `room` with the built-in player. The first run is a first start (room 1
// teaches); the later ones find its completion stored.
pid_t StartGame(const fs::path& saveDir, int room) {
    return StartTidyrooms({"--headless", "--autoplay", "--room", std::to_string(room), "--save-dir", saveDir.string()});
}

TEST(KillTest, AKillAtAnyMomentNeverLosesOrLowersStoredProgress) {
    TempDir save;
    const fs::path file = save.Path() / "settings.json";
    // One run to its end first: it wins room 1 (progress 2) and tells how long a run takes here,
    // so that the kills spread over a whole run (start, play, the saves) in any build.
    const auto began = std::chrono::steady_clock::now();
    pid_t first = StartGame(save.Path(), 1);
    ASSERT_GT(first, 0);
    int status = 0;
    ::waitpid(first, &status, 0);
    const auto runMicros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began).count();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::mt19937 random(15);
    // The kills spread over a span that starts at the first run's length and follows the machine
    // (a busy one slows runs, a quiet one speeds them up): it shrinks a little after a run that
    // ended before its kill and grows a little after a kill, so that about one run in six ends and
    // the kills reach the saves at a run's end. Within a second and a half.
    double span = static_cast<double>(runMicros + runMicros / 10);
    int stored = 1, killed = 0, finished = 0;
    const int kills = KillsWanted();
    for (int round = 0; killed < kills && round < kills * 3; ++round) {
        if (round > 0) {
            span = std::clamp(span, 1000.0, 1'500'000.0);
            std::uniform_int_distribution<long> delay(0, static_cast<long>(span));
            pid_t pid = StartGame(save.Path(), 1 + static_cast<int>(random() % 8));
            ASSERT_GT(pid, 0);
            ::usleep(static_cast<useconds_t>(delay(random)));
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            if (WIFSIGNALED(status)) {
                ++killed;
                span *= 1.01;
            } else {
                ++finished;
                span *= 0.95;
            }
        }
        ASSERT_TRUE(fs::exists(file)) << "round " << round << ": the settings file is gone";
        std::ifstream in(file);
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "round " << round << ": the settings file is broken";
        ASSERT_TRUE(j.is_object());
        int level = j.contains("LastLevel") && j["LastLevel"].is_number_integer() ? j["LastLevel"].get<int>() : 1;
        ASSERT_GE(level, std::max(stored, 2)) << "round " << round << ": LastLevel went down";
        stored = level;
        int temporaries = 0; // a kill mid-write may leave one; the next start clears it
        for (auto& e : fs::directory_iterator(save.Path())) {
            ASSERT_EQ(e.path().filename().string().find(".damaged"), std::string::npos) << e.path();
            temporaries += e.path().filename().string().find(".tmp-") != std::string::npos;
        }
        ASSERT_LE(temporaries, 1) << "round " << round << ": temporary files pile up";
    }
    RecordProperty("kills", killed);
    std::cout << "[ kills ] " << killed << " kills, " << finished << " runs ended before their kill (a run takes "
              << runMicros / 1000 << " ms), LastLevel " << stored << std::endl;
    EXPECT_GE(killed, kills);
}

} // namespace
} // namespace tidytest
