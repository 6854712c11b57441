#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <unistd.h>

#include "app/Startup.h"
#include "engine/platform/SettingsStore.h"

namespace tidytest {
namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("tidyrooms-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

fs::path EngineFixtures() { return TIDY_ENGINE_FIXTURES; }
fs::path GameAssets() { return TIDY_TEST_ASSETS; }
fs::path TidyroomsBinary() { return TIDY_BINARY; }

TestGame::TestGame(TestGameOptions options) : options_(std::move(options)) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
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
    if (options_.registerExtra) options_.registerExtra(*registry);
    runtime_ = std::make_unique<engine::Runtime>(std::move(ro), std::move(registry));
}

void TestGame::Restart() {
    runtime_.reset();
    if (options_.game) app::ResetGameState();
    Start();
}

engine::SettingsStore& TestGame::Settings() { return runtime_->Settings(); }

void TestGame::Load(std::string_view scene) {
    auto result = runtime_->LoadSceneNow(scene);
    ASSERT_TRUE(result.Ok()) << result.Message();
}

void TestGame::StepFrames(int frames) { runtime_->RunFrames(frames); }
void TestGame::StepSeconds(double seconds) { runtime_->RunSeconds(seconds); }

engine::Object* TestGame::Find(std::string_view path) const { return runtime_->Find(path); }

engine::Object& TestGame::Get(std::string_view path) const {
    engine::Object* o = runtime_->Find(path);
    if (!o) throw std::runtime_error("no active object '" + std::string(path) + "'");
    return *o;
}

} // namespace tidytest
