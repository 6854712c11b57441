// The layers keep to what they may use: the engine knows nothing of the game; the game makes no
// SDL, Box2D or file-system calls; SDL stays in the engine's back-end folders (*/sdl/) and Box2D
// behind engine/physics. Every include line of the sources is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/support/TestGame.h"

namespace tidytest {
namespace {
namespace fs = std::filesystem;

struct Include {
    std::string file;
    int line;
    std::string target; // what is between the quotes or angle brackets
};

std::vector<Include> IncludesUnder(const fs::path& root, const std::string& folder) {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<Include> out;
    for (auto& e : fs::recursive_directory_iterator(root / folder)) {
        const auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(e.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n)
            if (std::smatch m; std::regex_search(text, m, include))
                out.push_back({fs::relative(e.path(), root).string(), n, m[1]});
    }
    return out;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The sources' folder: the content folder sits at its top.
fs::path SourceRoot() { return GameAssets().parent_path(); }

TEST(LayeringTest, TheEngineIncludesNothingOfTheGameAndKeepsSdlAndBox2dInTheirFolders) {
    const auto includes = IncludesUnder(SourceRoot(), "engine");
    ASSERT_GT(includes.size(), 100u) << "the engine's sources were read";
    for (const Include& i : includes) {
        const std::string where = i.file + ":" + std::to_string(i.line) + " includes " + i.target;
        for (const char* other : {"game/", "app/", "tests/", "tools/", "bench/", "fuzz/"})
            EXPECT_FALSE(StartsWith(i.target, other)) << where;
        if (StartsWith(i.target, "SDL")) { EXPECT_NE(i.file.find("/sdl/"), std::string::npos) << where; }
        if (StartsWith(i.target, "box2d")) { EXPECT_TRUE(StartsWith(i.file, "engine/physics/")) << where; }
    }
}

TEST(LayeringTest, TheGameReachesTheMachineOnlyThroughTheEngine) {
    const auto includes = IncludesUnder(SourceRoot(), "game");
    ASSERT_GT(includes.size(), 50u) << "the game's sources were read";
    const char* forbidden[] = {"SDL",     "box2d",    "filesystem", "fstream", "cstdio", "stdio.h", "unistd.h",
                               "fcntl.h", "dirent.h", "sys/",       "app/",    "tests/", "tools/"};
    for (const Include& i : includes)
        for (const char* f : forbidden)
            EXPECT_FALSE(StartsWith(i.target, f)) << i.file << ":" << i.line << " includes " << i.target;
}

} // namespace
} // namespace tidytest
