/*
 * Runs an engine runtime frame by frame for tests, and launches the real program or other commands
 * as child processes. Construction and restart share one start-up path over the same temporary
 * save folder, so stored settings outlive a restart while the runtime itself is rebuilt. Gestures
 * turn their target into a screen point through the main camera, pass raw pointer events to the
 * input service and step frames so the runtime handles them. A main camera must therefore exist
 * before a tap or drag.
 */
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <sys/wait.h>
#include <cmath>
#include <stdexcept>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include "app/Startup.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

extern char** environ;

namespace tidytest {
namespace fs = std::filesystem;

TempDir::TempDir() {
    // A fresh folder of its own: nothing planted beforehand under a guessable name.
    std::string pattern = (fs::temp_directory_path() / "tidyrooms-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string must be writable and holds the real folder
    // name afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder: " + pattern);
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload reports failure without throwing; an exception leaving a destructor
    // would end the test program.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

ProgramRun RunTidyrooms(const std::string& args, const std::string& env, const std::string& wrapper) {
    // env comes first so that its changes reach the wrapper as well as the program. Empty parts
    // only leave extra spaces, which the shell ignores.
    return RunProgram("env " + env + " " + wrapper + " " + TidyroomsBinary().string() + " " + args);
}

ProgramRun RunProgram(const std::string& command) {
    std::string cmd = command + " 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code. A shell ended by a signal has no exit code
    // and gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

pid_t StartTidyrooms(const std::vector<std::string>& args) {
    std::vector<std::string> line = {TidyroomsBinary().string()};
    line.insert(line.end(), args.begin(), args.end());
    // These pointers lead into the strings of `line`, which must stay unchanged until the spawn;
    // the list has to end in a null pointer.
    std::vector<char*> argv;
    for (auto& a : line) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns an error number, zero meaning success. The child is not waited for here,
    // so the caller has to do that with the returned id.
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

fs::path EngineFixtures() { return TIDY_ENGINE_FIXTURES; }
fs::path WindowFixture() { return TIDY_WINDOW_FIXTURE; }
fs::path GameAssets() { return TIDY_TEST_ASSETS; }
fs::path TidyroomsBinary() { return TIDY_BINARY; }

TestGame::TestGame(TestGameOptions options) : options_(std::move(options)) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    // Cleared here but not in Restart, so log counts carry on across a restart.
    engine::Log::Clear();
    if (options_.game) app::ResetGameState();
    Start();
}

TestGame::~TestGame() { runtime_.reset(); }

void TestGame::Start() {
    engine::RuntimeOptions ro;
    ro.assetsDir = options_.assetsDir.value_or(options_.game ? GameAssets() : EngineFixtures());
    ro.saveDir = saveDir_.Path();
    ro.seed = options_.seed;
    ro.fixedStepMicros = options_.stepMicros;
    auto registry = options_.game ? app::MakeRegistry() : app::MakeEngineRegistry();
    // Extra classes must go in before the registry is moved into the runtime.
    if (options_.registerExtra) options_.registerExtra(*registry);
    runtime_ = std::make_unique<engine::Runtime>(std::move(ro), std::move(registry));
    // Nothing is written when the option is off, so a value saved by an earlier run stays after
    // Restart.
    if (options_.tutorialDone) runtime_->Settings().SetInt("TUTORIAL", 1);
}

void TestGame::Restart() {
    // The old runtime must end first, so that its store is flushed before the new one opens the
    // same folder.
    runtime_.reset();
    if (options_.game) app::ResetGameState();
    Start();
}

engine::SettingsStore& TestGame::Settings() { return runtime_->Settings(); }

void TestGame::Load(std::string_view scene) {
    auto result = runtime_->LoadSceneNow(scene);
    // A failed ASSERT returns from Load alone; the calling test carries on with its next line.
    ASSERT_TRUE(result.Ok()) << result.Message();
}

void TestGame::StepFrames(int frames) { runtime_->RunFrames(frames); }
void TestGame::StepSeconds(double seconds) { runtime_->RunSeconds(seconds); }

std::optional<engine::Vec2> TestGame::ScreenPoint(const PointerTarget& at) const {
    engine::Camera* camera = engine::Camera::Main(*runtime_);
    if (!camera) {
        ADD_FAILURE() << "no main camera to aim the pointer with";
        return std::nullopt;
    }
    engine::Vec3 world;
    if (at.world) {
        world = *at.world;
    } else {
        engine::Object* o = runtime_->Find(at.path);
        if (!o) {
            ADD_FAILURE() << "no active object '" << at.path << "' to point at";
            return std::nullopt;
        }
        world = o->GetTransform().Position();
        if (auto* collider = o->GetComponent<engine::Collider2D>()) {
            engine::Vec2 min, max;
            collider->WorldBounds(min, max);
            world = {(min.x + max.x) / 2, (min.y + max.y) / 2, world.z};
        } else if (auto* rect = o->GetComponent<engine::RectTransform>()) {
            engine::Vec3 c[4];
            rect->WorldCorners(c);
            // Corners 0 and 2 are taken as opposite: (0,0) and (4,2) give the middle (2,1).
            world = {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, world.z};
        }
    }
    return camera->WorldToScreenPoint(world).XY();
}

void TestGame::Tap(const PointerTarget& at) {
    auto p = ScreenPoint(at);
    if (!p) return;
    engine::Input& input = runtime_->Service<engine::Input>();
    input.PointerDown(*p);
    StepFrames(1);
    input.PointerUp(*p);
    StepFrames(1);
}

void TestGame::Drag(const PointerTarget& from, const PointerTarget& to, double seconds, int steps) {
    // Both ends are fixed before the press, so a target that moves during the drag is not
    // followed.
    auto a = ScreenPoint(from);
    auto b = ScreenPoint(to);
    if (!a || !b) return;
    engine::Input& input = runtime_->Service<engine::Input>();
    double step = static_cast<double>(options_.stepMicros) / engine::Time::MicrosPerSecond;
    // The small subtraction keeps rounding noise from adding a frame: 0.3 s in steps of 0.02 s is
    // 15 frames, not 16. Zero seconds still takes one.
    int frames = std::max(1, static_cast<int>(std::ceil(seconds / step - 1e-9)));
    if (steps <= 0) steps = frames;
    input.PointerDown(*a);
    StepFrames(1);
    int sent = 0;
    for (int f = 1; f <= frames; ++f) {
        // The moves due by the end of this frame.
        int due = static_cast<int>(static_cast<long long>(steps) * f / frames);
        // With 4 steps over 15 frames, moves fall due in frames 4, 8, 12 and 15; with more steps
        // than frames, several go out in one frame. The last frame always brings the total to
        // `steps`.
        for (; sent < due; ++sent) {
            float t = static_cast<float>(sent + 1) / static_cast<float>(steps);
            input.PointerMove(*a + (*b - *a) * t);
        }
        StepFrames(1);
    }
    input.PointerUp(*b);
    StepFrames(1);
}

void TestGame::PressBack() {
    runtime_->Service<engine::Input>().KeyDown(engine::Key::Back);
    StepFrames(1);
}

engine::Object* TestGame::Find(std::string_view path) const { return runtime_->Find(path); }

engine::Object& TestGame::Get(std::string_view path) const {
    engine::Object* o = runtime_->Find(path);
    // ASSERT cannot be used in a function that returns a reference; the exception ends the test
    // and is reported as its failure.
    if (!o) throw std::runtime_error("no active object '" + std::string(path) + "'");
    return *o;
}

} // namespace tidytest
