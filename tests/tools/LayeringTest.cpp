// The layers keep to what they may use: the engine knows nothing of the game; the game makes no
// SDL, Box2D or file-system calls; SDL stays in the engine's back-end folders (*/sdl/) and Box2D
// behind engine/physics. Inside the engine and the game each folder includes only the folders it
// stands on (the tables below), so that every include runs one way; and game code reaches the
// runtime, the input and the camera through its own component, never through the newest runtime.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/TestGame.h"

namespace tidytest {
namespace {
namespace fs = std::filesystem;

struct Include {
    std::string file;
    int line;
    std::string target; // what is between the quotes or angle brackets
};

std::vector<fs::path> SourcesUnder(const fs::path& root, const std::string& folder) {
    std::vector<fs::path> out;
    for (auto& e : fs::recursive_directory_iterator(root / folder)) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) out.push_back(e.path());
    }
    return out;
}

std::vector<Include> IncludesUnder(const fs::path& root, const std::string& folder) {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<Include> out;
    for (const fs::path& file : SourcesUnder(root, folder)) {
        std::ifstream in(file);
        std::string text;
        for (int n = 1; std::getline(in, text); ++n)
            if (std::smatch m; std::regex_search(text, m, include))
                out.push_back({fs::relative(file, root).string(), n, m[1]});
    }
    return out;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The sources' folder: the content folder sits at its top.
fs::path SourceRoot() { return GameAssets().parent_path(); }

// The folder of a layer that a path lies in ("engine/render/sdl/Fonts.cpp" -> "render"); the
// files at the layer's top are "".
std::string FolderOf(const std::string& path) {
    const size_t first = path.find('/');
    const size_t second = path.find('/', first + 1);
    return second == std::string::npos ? "" : path.substr(first + 1, second - first - 1);
}

// Each folder and the folders it stands on directly; it may include those and all they stand on.
using Layers = std::map<std::string, std::vector<std::string>>;

const Layers EngineLayers = {
    {"base", {}},                   // vocabulary: maths, handles, log, results, time, random, JSON text
    {"data", {"base"}},             // the project's files: scenes, templates, resources, layers
    {"platform", {"base"}},         // the machine's services: settings store, clock, links, sleep
    {"core", {"data", "platform"}}, // objects, components, routines, named calls, fields, the runtime
    {"physics", {"core"}},
    {"audio", {"core"}},
    {"render", {"core"}},            // sprites, renderers, camera, particles, the drawing back ends
    {"ui", {"render"}},              // widgets on the canvas
    {"frame", {"ui"}},               // what a frame draws in which order, and drawing it
    {"input", {"frame", "physics"}}, // pointer events to the front-most thing under the pointer
    {"anim", {"ui"}},
    {"window", {"input"}}, // the desktop window: shows frames, brings the pointer and keys
};

const Layers GameLayers = {
    {"scene", {"content"}},          // the scenes' well-known objects
    {"content", {}},                 // the item model and the room tables
    {"state", {"content", "scene"}}, // progress and the class-level state shared between subsystems
    {"sound", {"state"}},
    {"ads", {"state", "scene"}},
    {"menus", {"ads", "sound"}},
    {"room", {"menus", "content"}},
    {"", {"room"}}, // the game's entry points and its state as a whole
};

std::set<std::string> Below(const Layers& layers, const std::string& folder) {
    std::set<std::string> out;
    std::vector<std::string> open = layers.at(folder);
    while (!open.empty()) {
        std::string next = open.back();
        open.pop_back();
        if (out.insert(next).second)
            for (const std::string& more : layers.at(next)) open.push_back(more);
    }
    return out;
}

// Every include of one layer's folders stays inside the folder or goes to a folder it stands on.
void ExpectOneWay(const std::string& layer, const Layers& layers) {
    const auto includes = IncludesUnder(SourceRoot(), layer);
    ASSERT_GT(includes.size(), 50u) << "the " << layer << "'s sources were read";
    for (const Include& i : includes) {
        if (!StartsWith(i.target, (layer + "/").c_str())) continue;
        const std::string from = FolderOf(i.file), to = FolderOf(i.target);
        ASSERT_TRUE(layers.contains(from)) << i.file << ": a folder the table does not know";
        ASSERT_TRUE(layers.contains(to)) << i.target << ": a folder the table does not know";
        if (from == to) continue;
        EXPECT_TRUE(Below(layers, from).contains(to))
            << i.file << ":" << i.line << " includes " << i.target << ", but " << layer << "/" << from
            << " does not stand on " << layer << "/" << to;
    }
}

// The text of a source without its comments and string literals, line by line.
std::vector<std::string> CodeLines(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    std::vector<std::string> lines(1);
    enum { Code, LineComment, BlockComment, Literal } at = Code;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i], next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '\n') {
            lines.emplace_back();
            if (at == LineComment) at = Code;
            continue;
        }
        if (at == Code && c == '/' && next == '/') at = LineComment;
        else if (at == Code && c == '/' && next == '*') at = BlockComment;
        else if (at == BlockComment && c == '*' && next == '/') {
            at = Code;
            ++i;
        } else if (at == Code && c == '\'' && !(i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1])))) {
            i = text.find('\'', i + (next == '\\' ? 3 : 2)); // a character literal
            if (i == std::string::npos) break;
        } else if (at == Code && c == '"') at = Literal;
        else if (at == Literal && c == '\\') ++i;
        else if (at == Literal && c == '"') at = Code;
        else if (at == Code) lines.back() += c;
    }
    return lines;
}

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

TEST(LayeringTest, InsideTheEngineAndTheGameEveryIncludeRunsOneWay) {
    for (const auto& [layer, layers] : {std::pair{"engine", &EngineLayers}, std::pair{"game", &GameLayers}}) {
        for (const auto& [folder, under] : *layers)
            for (const std::string& lower : under)
                ASSERT_FALSE(Below(*layers, lower).contains(folder)) << layer << ": a circle through " << folder;
        ExpectOneWay(layer, *layers);
    }
}

// The free Engine() reaches the newest runtime, GetInput() and Camera::Main() go through it: in a
// test with two runtimes, or a tool beside the game, they act on the wrong one. Components have
// their own Engine(); a pointer handler has its event.
TEST(LayeringTest, GameCodeReachesItsOwnRuntime) {
    const std::regex newest(R"((\bengine::Engine\s*\()|(using\s+engine::Engine\b)|(using\s+namespace\s+engine\b)|)"
                            R"((\bGetInput\s*\()|(Camera::Main\s*\(\s*\)))");
    int files = 0;
    for (const fs::path& file : SourcesUnder(SourceRoot(), "game")) {
        ++files;
        const auto lines = CodeLines(file);
        for (size_t n = 0; n < lines.size(); ++n)
            EXPECT_FALSE(std::regex_search(lines[n], newest))
                << fs::relative(file, SourceRoot()).string() << ":" << n + 1 << ": " << lines[n];
    }
    EXPECT_GT(files, 50);
}

} // namespace
} // namespace tidytest
