// The real program and its save folder: one copy of the game at a time, quit signals answered from
// the first moment with the quit save, and a file-size limit that fails saves instead of ending the game.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tests/support/TestGame.h"

namespace tidytest {
namespace {
namespace fs = std::filesystem;

// Whether some process holds the save folder's lock.
bool Held(const fs::path& folder) {
    int fd = ::open((folder / "settings.lock").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// Polls `ready` for up to ten seconds.
bool WaitFor(const std::function<bool()>& ready) {
    for (int i = 0; i < 2000; ++i) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Whether the process has its own handler for the signal (the caught mask in /proc).
bool Catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// Ends the process with the signal; its exit code, or -1 when the signal ended it.
int EndWith(pid_t pid, int signal) {
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SaveFolderTest, ASecondCopyOnTheSameSaveFolderIsRefusedWhileTheFirstRuns) {
    TempDir save;
    const std::string dir = save.Path().string();
    pid_t first = StartTidyrooms({"--headless", "--frames", "2000000000", "--save-dir", dir});
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitFor([&] { return Held(save.Path()); })) << "the running game holds its folder";

    ProgramRun second = RunTidyrooms("--headless --frames 5 --save-dir " + dir);
    EXPECT_EQ(second.code, 2) << second.output;
    EXPECT_NE(second.output.find("Tidy Rooms is already running with this save folder"), std::string::npos)
        << second.output;
    ProgramRun elsewhere = RunTidyrooms("--headless --frames 5 --save-dir " + dir + "/other");
    EXPECT_EQ(elsewhere.code, 0) << "another folder is another game\n" << elsewhere.output;

    EXPECT_EQ(EndWith(first, SIGTERM), 0);
    EXPECT_FALSE(Held(save.Path()));
    ProgramRun after = RunTidyrooms("--headless --frames 5 --save-dir " + dir);
    EXPECT_EQ(after.code, 0) << after.output;
}

// Each signal sent as soon as the program can catch it, while it is still starting: the run ends
// normally, its dump (written at the end) and its settings file are there and whole.
TEST(SaveFolderTest, QuitSignalsDuringStartUpEndTheRunInOrder) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempDir save;
        const fs::path dump = save.Path() / "dump.json";
        pid_t pid = StartTidyrooms(
            {"--headless", "--frames", "2000000000", "--save-dir", save.Path().string(), "--dump", dump.string()});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitFor([&] { return Catches(pid, signal); }));
        EXPECT_EQ(EndWith(pid, signal), 0);
        std::ifstream in(dump);
        EXPECT_FALSE(nlohmann::json::parse(in, nullptr, false).is_discarded()) << "the run finished with its dump";
        std::ifstream settings(save.Path() / "settings.json");
        EXPECT_TRUE(nlohmann::json::parse(settings, nullptr, false).is_object());
    }
}

// Whatever is planted as the lock is refused at once, by name: a pipe must not hold the start (the
// timeout, with its SIGKILL, ends a run that waits on it), nor a link lead the lock elsewhere. The
// player's own folder in that state still plays, unsaved.
TEST(SaveFolderTest, ALockThatIsNotAPlainFileIsRefusedWithoutWaitingOnIt) {
    struct Planted {
        const char* kind;
        std::function<bool(const fs::path&)> plant;
        const char* why;
    };
    const std::vector<Planted> rows = {
        {"pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, "is not a plain file"},
        {"folder", [](const fs::path& p) { return fs::create_directory(p); }, "Is a directory"},
        {"link", [](const fs::path& p) { return ::symlink("elsewhere.lock", p.c_str()) == 0; }, "symbolic links"},
    };
    for (const Planted& row : rows) {
        SCOPED_TRACE(row.kind);
        TempDir save;
        const fs::path lock = save.Path() / "settings.lock";
        ASSERT_TRUE(row.plant(lock));
        ProgramRun run =
            RunTidyrooms("--headless --frames 5 --save-dir " + save.Path().string(), "", "timeout -k 5 20");
        EXPECT_EQ(run.code, 2) << run.output;
        EXPECT_NE(run.output.find("--save-dir: the settings cannot be kept there: " + lock.string()), std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find(row.why), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(save.Path() / "elsewhere.lock")) << "nothing made through the link";

        TempDir home;
        const fs::path own = home.Path() / "tidyrooms";
        fs::create_directory(own);
        ASSERT_TRUE(row.plant(own / "settings.lock"));
        ProgramRun unsaved = RunTidyrooms("--headless --frames 5 --set SoundOn=0",
                                          "XDG_DATA_HOME=" + home.Path().string(), "timeout -k 5 20");
        EXPECT_EQ(unsaved.code, 0) << unsaved.output;
        EXPECT_NE(unsaved.output.find("progress is not saved"), std::string::npos) << unsaved.output;
    }
}

TEST(SaveFolderTest, AFileSizeLimitFailsTheSavesWithoutEndingTheGame) {
    TempDir save;
    ProgramRun run = RunProgram("ulimit -f 0 && " + TidyroomsBinary().string() +
                                " --headless --frames 30 --set SoundOn=0 --save-dir " + save.Path().string());
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("settings could not be saved"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("File too large"), std::string::npos) << run.output;
}

} // namespace
} // namespace tidytest
