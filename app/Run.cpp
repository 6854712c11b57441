#include "app/Run.h"

#include <csignal>
#include <filesystem>
#include <iostream>

#include "app/Autoplay.h"
#include "app/CheckContent.h"
#include "app/Monkey.h"
#include "app/Startup.h"
#include "app/Testers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/Game.h"

namespace app {
namespace {

volatile std::sig_atomic_t interrupted = 0;
void OnInterrupt(int) { interrupted = 1; }

std::filesystem::path AssetsDir(const Options& options) {
    if (!options.assetsDir.empty()) return options.assetsDir;
    if (const char* env = std::getenv("TIDYROOMS_ASSETS"); env && *env) return env;
    return TIDY_DEFAULT_ASSETS;
}

bool HasContent(const std::filesystem::path& assets) {
    std::error_code ec;
    if (std::filesystem::is_directory(assets / "scenes", ec)) return true;
    std::cerr << "tidyrooms: no game content at " << assets.string()
              << " (point --assets or TIDYROOMS_ASSETS at the assets folder)\n";
    return false;
}

} // namespace

int RunCheckContent(const Options& options) {
    std::filesystem::path assets = AssetsDir(options);
    if (!HasContent(assets)) return ExitUsage;
    return CheckContent(assets, std::cout) == 0 ? 0 : 1;
}

int RunHeadless(const Options& options) {
    std::filesystem::path assets = AssetsDir(options);
    if (!HasContent(assets)) return ExitUsage;
    engine::RuntimeOptions ro;
    ro.assetsDir = assets;
    ro.saveDir = options.saveDir;
    ro.seed = options.seed;
    engine::Runtime runtime(ro, MakeRegistry());
    TesterHooks testers;
    if (int code = testers.Prepare(runtime, options); code != 0) return code;

    if (auto started = game::Boot(runtime, options.room); !started) {
        std::cerr << "tidyrooms: " << started.Message() << "\n";
        return ExitUsage;
    }
    std::unique_ptr<Monkey> monkey;
    if (options.monkeyEvents > 0) monkey = std::make_unique<Monkey>(runtime, options.seed.value_or(1), options.monkeyEvents);
    std::unique_ptr<Autoplay> player;
    if (options.autoplay) player = std::make_unique<Autoplay>(runtime, &std::cout);
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    const int64_t step = ro.fixedStepMicros;
    const int64_t limit = options.seconds ? engine::Time::ToMicros(static_cast<float>(*options.seconds)) : -1;
    while (!interrupted && !runtime.QuitRequested()) {
        if (options.frames && runtime.GetTime().FrameCount() >= static_cast<uint64_t>(*options.frames)) break;
        if (limit >= 0 && runtime.GetTime().UnscaledMicros() >= limit) break;
        if (!options.frames && limit < 0 && testers.ScriptFinished(runtime)) break;
        if (!options.frames && limit < 0 && player && player->Result().over) break;
        if (!options.frames && limit < 0 && monkey && monkey->Done()) break;
        if (testers.Failed()) break;
        runtime.Step(step);
    }
    if (int code = testers.Finish(runtime, options); code != 0) return code;
    if (monkey) {
        for (const std::string& f : monkey->Failures()) std::cerr << "monkey: " << f << "\n";
        std::cout << "monkey: " << monkey->EventsSent() << " events, " << monkey->ScenesLoaded() << " scenes, "
                  << monkey->LevelsEnded() << " level ends, " << monkey->Failures().size() << " broken rules\n";
        if (!monkey->Failures().empty()) return 1;
    }
    engine::Log::Info("ran " + std::to_string(runtime.GetTime().FrameCount()) + " frames, " +
                      std::to_string(runtime.GetTime().Seconds()) + " s of game time");
    return 0;
}

} // namespace app
