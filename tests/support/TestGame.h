// The test harness: a headless runtime with real (or fixture) assets and a settings store in a
// temporary folder. Load a scene, step frames or seconds, find objects, tap and drag them, press
// the back key, read the log back.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "engine/core/Component.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Registry.h"

namespace tidytest {

// A folder that is removed again when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Where the pointer goes: a world point, or an object by path (the middle of its collider, else
// of its UI rectangle, else its position).
struct PointerTarget {
    PointerTarget(engine::Vec3 at) : world(at) {}
    PointerTarget(float x, float y, float z = 0) : world(engine::Vec3{x, y, z}) {}
    PointerTarget(const char* objectPath) : path(objectPath) {}
    PointerTarget(std::string_view objectPath) : path(objectPath) {}
    PointerTarget(const std::string& objectPath) : path(objectPath) {}
    std::optional<engine::Vec3> world;
    std::string path;
};

struct TestGameOptions {
    // The game's own content and components, or the engine's fixture folder with none.
    bool game = true;
    std::optional<std::filesystem::path> assetsDir;
    int64_t stepMicros = 20'000;
    uint64_t seed = 1;
    // A store that says the tutorial has been completed. Off by default: a test starts where a
    // new player starts, with the tutorial due and only room 1 unlocked.
    bool tutorialDone = false;
    // Extra component classes (test components) to register.
    std::function<void(engine::ComponentRegistry&)> registerExtra;
};

class TestGame {
public:
    explicit TestGame(TestGameOptions options = {});
    ~TestGame();

    engine::Runtime& Runtime() { return *runtime_; }
    engine::SettingsStore& Settings();
    const std::filesystem::path& SaveDir() const { return saveDir_.Path(); }

    // Loads a scene now, failing the test when it is missing.
    void Load(std::string_view scene);
    void StepFrames(int frames);
    void StepSeconds(double seconds);
    // Ends this run (quit steps, store flushed) and starts a new one on the same save folder,
    // as a player restarting the game would.
    void Restart();

    // Pointer gestures, pushed as raw events at the target's screen point (through the main
    // camera). A tap is a press in one frame and a release in the next; a drag presses, moves in
    // `steps` even moves spread over the frames that `seconds` takes (one a frame when steps is
    // 0) and releases in the frame after. The frames run; a missing target fails the test.
    void Tap(const PointerTarget& at);
    void Drag(const PointerTarget& from, const PointerTarget& to, double seconds = 0.3, int steps = 0);
    void PressBack();
    // The screen point of a target (reference pixels), or nothing when it cannot be placed.
    std::optional<engine::Vec2> ScreenPoint(const PointerTarget& at) const;

    engine::Object* Find(std::string_view path) const;
    // Finds or fails the test.
    engine::Object& Get(std::string_view path) const;

    static bool LogHas(std::string_view line) { return engine::Log::Contains(line); }
    static int LogCount(std::string_view line) { return engine::Log::Count(line); }

private:
    void Start();
    TestGameOptions options_;
    TempDir saveDir_;
    std::unique_ptr<engine::Runtime> runtime_;
};

// The real program run with these arguments; stdout and stderr joined. `env` changes the
// environment as env(1) takes it ("-u DISPLAY SDL_VIDEODRIVER=offscreen"); `wrapper` runs the
// program through another one ("xvfb-run -a").
struct ProgramRun {
    int code;
    std::string output;
};
ProgramRun RunTidyrooms(const std::string& args, const std::string& env = "", const std::string& wrapper = "");
// Any command line, run through the shell, stdout and stderr joined.
ProgramRun RunProgram(const std::string& command);
// The real program started in the background with these arguments, its output thrown away; its
// process id, or -1 when it could not be started.
pid_t StartTidyrooms(const std::vector<std::string>& args);

std::filesystem::path EngineFixtures();
// A small scene for the window tests: camera, sprites, particles, a canvas, a sound.
std::filesystem::path WindowFixture();
std::filesystem::path GameAssets();
std::filesystem::path TidyroomsBinary();

} // namespace tidytest
