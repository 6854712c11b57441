// Writing files where something else may have been put first: links, folders, devices and pipes in
// a target's place are refused and left as they are, and a write never leaves a temporary behind.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {
namespace fs = std::filesystem;

// Reads all the bytes of a file. One that cannot be opened reads as an empty string, the same as
// an empty file.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Counts the entries lying directly in the folder whose name contains ".tmp-"; each match adds 1,
// and subfolders are not entered.
int Temporaries(const fs::path& folder) {
    int n = 0;
    for (auto& e : fs::directory_iterator(folder)) n += e.path().filename().string().find(".tmp-") != std::string::npos;
    return n;
}

TEST(FilesTest, AWriteNeverGoesThroughALinkNorReplacesAFolderDeviceOrPipe) {
    TempDir dir;
    const fs::path outside = dir.Path() / "outside.txt";
    std::ofstream(outside) << "keep me";
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> plant; // false: cannot be made here
    };
    // Each name is also the file name its case plants in the shared folder, so names must differ
    // from each other and from the other files there.
    const Case cases[] = {
        {"link", [&](const fs::path& p) { return ::symlink(outside.c_str(), p.c_str()) == 0; }},
        {"dangling-link", [&](const fs::path& p) { return ::symlink((dir.Path() / "made").c_str(), p.c_str()) == 0; }},
        {"folder", [](const fs::path& p) { return fs::create_directory(p); }},
        {"pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
        // The null device's numbers; making one needs root.
        {"device", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = dir.Path() / c.name;
        if (!c.plant(target)) {
            std::cout << "[ skipped ] a " << c.name << " cannot be made here\n";
            continue;
        }
        // symlink_status looks at the entry itself. Plain status would follow a link, and so
        // report the type of its target, or nothing found for the dangling one.
        const fs::file_type before = fs::symlink_status(target).type();
        std::string error = engine::WriteFileAtomically(target, "written");
        // A successful write returns an empty string, in which the search finds nothing, so a
        // replaced target fails here too.
        EXPECT_NE(error.find("so it is not replaced"), std::string::npos) << error;
        EXPECT_EQ(fs::symlink_status(target).type(), before) << "left as it was";
    }
    EXPECT_EQ(Read(outside), "keep me");
    EXPECT_FALSE(fs::exists(dir.Path() / "made")) << "a link's target is never made";
    EXPECT_EQ(Temporaries(dir.Path()), 0);

    // An ordinary file is the one kind of existing target tried here that a write does replace.
    const fs::path plain = dir.Path() / "plain.json";
    std::ofstream(plain) << "old";
    EXPECT_EQ(engine::WriteFileAtomically(plain, "new"), "");
    EXPECT_EQ(Read(plain), "new");
}

// With a file-size limit the write fails as a write: the process is not ended by SIGXFSZ, and the
// temporary file it began is gone.
TEST(FilesTest, AWriteBeyondTheFileSizeLimitFailsCleanly) {
    TempDir dir;
    const fs::path file = dir.Path() / "settings.json";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The limit holds for a whole process, so a child takes it and the test runner stays
    // unlimited. The child leaves through _exit, which runs no destructors, so its copy of the
    // temporary folder object does not act on the folder the parent still looks into.
    if (child == 0) {
        // SIGXFSZ ends a process by default, so signal handling is set up before the limit can be
        // met.
        engine::CatchQuitSignals();
        // Soft and hard limit are both 100 bytes, which the 10000 bytes written below must cross.
        rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error = engine::WriteFileAtomically(file, std::string(10000, 'x'));
        ::_exit(error.find("File too large") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit status has a meaning only after a normal exit, so a child killed by a signal stops
    // the test here.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reports the limit";
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Temporaries(dir.Path()), 0);
}

TEST(FilesTest, ScratchFoldersAreFreshPrivateAndTheirRemovalFollowsNoLink) {
    TempDir keep;
    const fs::path outside = keep.Path() / "outside.txt";
    std::ofstream(outside) << "keep me";
    // Declared outside the block so that the path can still be looked at after both scratch
    // folders have ended with it.
    fs::path first;
    {
        auto a = engine::ScratchFolder::Make("tidyrooms-check");
        auto b = engine::ScratchFolder::Make("tidyrooms-check");
        ASSERT_TRUE(a && b);
        first = a.Value()->Path();
        EXPECT_NE(first, b.Value()->Path());
        // Masking with perms::all drops the set-id and sticky bits, leaving the usual nine to
        // equal 0700.
        EXPECT_EQ(fs::status(first).permissions() & fs::perms::all, fs::perms::owner_all);
        // One link leads to a file and the other to the folder holding it, so a removal that
        // followed either could take outside.txt with it.
        fs::create_symlink(outside, first / "link");
        fs::create_directory_symlink(keep.Path(), first / "folder-link");
    }
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(Read(outside), "keep me");
}

} // namespace
} // namespace tidytest
