#include "app/Run.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include "app/Autoplay.h"
#include "app/CheckContent.h"
#include "app/Monkey.h"
#include "app/Startup.h"
#include "app/Testers.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/window/Display.h"
#include "engine/ui/Screen.h"
#include "engine/frame/FrameDraw.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SettingsStore.h"
#include "game/Game.h"
#include "game/menus/UiHelpers.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "app/Web.h"
#endif

namespace app {
namespace {

constexpr const char* WindowTitle = "Tidy Rooms";
// A stall (a debugger, a dragged window) must not make the game jump: longer frames count as this.
constexpr int64_t MaxFrameMicros = 100'000;
constexpr int64_t PacedFrameMicros = 16'667;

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

// Runtime options for this run, or nothing (and a message) when there is no content.
std::optional<engine::RuntimeOptions> MakeRuntimeOptions(const Options& options) {
    std::filesystem::path assets = AssetsDir(options);
    if (!HasContent(assets)) return std::nullopt;
    engine::RuntimeOptions ro;
    ro.assetsDir = assets;
    ro.saveDir = options.saveDir;
    ro.seed = options.seed;
    return ro;
}

// Holds the run's save folder (made when missing) until the run is over, so that a second copy of
// the game cannot write over this one's progress: 0, or an exit code with its message. The player's
// own folder that cannot be used still lets the game be played; it says on screen that it cannot save.
int HoldSaveFolder(const Options& options, std::unique_ptr<engine::SaveFolderLock>& held) {
#ifdef __EMSCRIPTEN__
    // In the browser one tab at a time holds the save (the page's claim), and a lock file would only
    // be copied into the browser's storage.
    (void)options, (void)held;
    return 0;
#endif
    std::filesystem::path folder =
        options.saveDir.empty() ? engine::DefaultSaveDir() : std::filesystem::path(options.saveDir);
    auto taken = engine::SaveFolderLock::Take(folder);
    switch (taken.failure) {
    case engine::SaveFolderLock::Failure::None: held = std::move(taken.lock); return 0;
    case engine::SaveFolderLock::Failure::HeldElsewhere:
        std::cerr << "tidyrooms: Tidy Rooms is already running with this save folder (" << folder.string() << ")\n";
        return ExitUsage;
    case engine::SaveFolderLock::Failure::Unusable: break;
    }
    if (!options.saveDir.empty()) {
        std::cerr << "tidyrooms: --save-dir: the settings cannot be kept there: " << taken.problem << "\n";
        return ExitUsage;
    }
    engine::Log::Warning("the save folder cannot be used (" + taken.problem + "); progress is not saved");
    return 0;
}

// What drives a run besides the player: the testers' hooks (settings, script, dump), the
// built-in player and the random-input stress test.
struct Drivers {
    TesterHooks testers;
    std::unique_ptr<Monkey> monkey;
    std::unique_ptr<Autoplay> autoplay;
};

// The testers' settings, then the start-up scene and the game's first one; an exit code on failure.
int Start(engine::Runtime& runtime, Drivers& drivers, const Options& options) {
    if (int code = drivers.testers.Prepare(runtime, options); code != 0) return code;
    if (auto started = game::Boot(runtime, options.room); !started) {
        std::cerr << "tidyrooms: " << started.Message() << "\n";
        return ExitUsage;
    }
    if (options.fps) game::ShowFrameRateCounter(runtime);
    if (options.monkeyEvents > 0)
        drivers.monkey = std::make_unique<Monkey>(runtime, options.seed.value_or(1), options.monkeyEvents);
    if (options.autoplay) drivers.autoplay = std::make_unique<Autoplay>(runtime, &std::cout);
    return 0;
}

bool ShouldStop(const Options& options, engine::Runtime& runtime, Drivers& drivers) {
    if (engine::QuitSignalled() || runtime.QuitRequested() || drivers.testers.Failed()) return true;
    const engine::Time& time = runtime.GetTime();
    if (options.frames && time.FrameCount() >= static_cast<uint64_t>(*options.frames)) return true;
    if (options.seconds && time.UnscaledMicros() >= engine::Time::ToMicros(static_cast<float>(*options.seconds)))
        return true;
    // Without a limit a run ends when what drives it is done.
    if (options.frames || options.seconds) return false;
    return drivers.testers.ScriptFinished(runtime) || (drivers.autoplay && drivers.autoplay->Result().over) ||
           (drivers.monkey && drivers.monkey->Done());
}

// The testers' dump and the stress test's report; an exit code.
int Finish(engine::Runtime& runtime, Drivers& drivers, const Options& options) {
    if (int code = drivers.testers.Finish(runtime, options); code != 0) return code;
    if (drivers.autoplay)
        if (int code = drivers.autoplay->ExitCode(std::cerr); code != 0) return code;
    if (Monkey* monkey = drivers.monkey.get()) {
        for (const std::string& f : monkey->Failures()) std::cerr << "monkey: " << f << "\n";
        std::cout << "monkey: " << monkey->EventsSent() << " events, " << monkey->ScenesLoaded() << " scenes, "
                  << monkey->LevelsEnded() << " level ends, " << monkey->Failures().size() << " broken rules\n";
        if (!monkey->Failures().empty()) return 1;
    }
    return 0;
}

bool SaveScreenshot(engine::Runtime& runtime, engine::DrawBackend& backend, const std::string& file) {
    // The state the last frame left, drawn once more without showing it, and read back.
    engine::DrawFrame(runtime, backend, false);
    if (auto saved = backend.SaveScreenshot(file); !saved) {
        std::cerr << "tidyrooms: --screenshot: " << saved.Message() << "\n";
        return false;
    }
    engine::Log::Info("screenshot written to " + file);
    return true;
}

void LogRun(engine::Runtime& runtime) {
    engine::Log::Info("ran " + std::to_string(runtime.GetTime().FrameCount()) + " frames, " +
                      std::to_string(runtime.GetTime().Seconds()) + " s of game time");
}

} // namespace

int RunCheckContent(const Options& options) {
    engine::ReleaseQuitSignals();
    std::filesystem::path assets = AssetsDir(options);
    if (!HasContent(assets)) return ExitUsage;
    return CheckContent(assets, std::cout) == 0 ? 0 : 1;
}

int RunHeadless(const Options& options) {
    auto ro = MakeRuntimeOptions(options);
    if (!ro) return ExitUsage;
    std::unique_ptr<engine::SaveFolderLock> saveFolder;
    if (int code = HoldSaveFolder(options, saveFolder); code != 0) return code;
    engine::Runtime runtime(*ro, MakeRegistry());
    if (options.windowWidth > 0)
        runtime.Service<engine::Screen>().SetWindow(static_cast<float>(options.windowWidth),
                                                    static_cast<float>(options.windowHeight));
    Drivers drivers;
    if (int code = Start(runtime, drivers, options); code != 0) return code;
    while (!ShouldStop(options, runtime, drivers)) runtime.Step(ro->fixedStepMicros);
    if (int code = Finish(runtime, drivers, options); code != 0) return code;
    LogRun(runtime);

    if (!options.screenshot.empty()) {
        // Headless runs never draw; the picture is made with SDL's offscreen driver.
        engine::Display::OpenError error;
        auto display =
            engine::Display::Open({WindowTitle, false, true, options.windowWidth, options.windowHeight}, error);
        if (!display) {
            std::cerr << "tidyrooms: --screenshot: a headless run draws its picture with SDL's offscreen driver, "
                         "which is not available here: "
                      << error.message << "\n";
            return ExitFailure;
        }
        if (!SaveScreenshot(runtime, display->Drawing(), options.screenshot)) return ExitFailure;
    }
    return 0;
}

namespace {

// The windowed run's frame loop, one frame per call: on the desktop a plain loop calls it, in the
// browser the page's animation frames do (the browser must get control back after each frame).
class WindowLoop {
public:
    WindowLoop(const Options& options, engine::RuntimeOptions ro, std::unique_ptr<engine::SaveFolderLock> saveFolder,
               std::unique_ptr<engine::Display> display)
        : options_(options), ro_(std::move(ro)), saveFolder_(std::move(saveFolder)), display_(std::move(display)),
          runtime_(ro_, MakeRegistry()), drawing_(runtime_, display_->Drawing()) {
        runtime_.Service<engine::AudioSystem>().OpenDevice();
    }

    int Start() {
        display_->ShapeScreen(runtime_); // the first scene is laid out for the window's shape
        return app::Start(runtime_, drivers_, options_);
    }
    engine::Runtime& Runtime() { return runtime_; }
    engine::Display& Display() { return *display_; }

    // False when the run is over.
    bool Frame() {
        if (ShouldStop(options_, runtime_, drivers_)) return false;
        display_->PumpEvents(runtime_);
        if (runtime_.QuitRequested()) return false;
        if (display_->Minimised()) {
            // Nothing to show: do not count the time away.
            last_ = Clock::now();
            return true;
        }
        auto start = Clock::now();
        int64_t dt = std::chrono::duration_cast<std::chrono::microseconds>(start - last_).count();
        dt = first_ ? ro_.fixedStepMicros : std::clamp<int64_t>(dt, 0, MaxFrameMicros);
        first_ = false;
        last_ = start;
        runtime_.Step(dt);
        return true;
    }

    // Sleeps until the next frame is due: while minimised until an event, without vsync a frame's time.
    void Pace() {
        if (display_->Minimised()) {
            display_->WaitForEvents(250);
            last_ = Clock::now();
        } else if (!display_->Vsync())
            std::this_thread::sleep_until(last_ + std::chrono::microseconds(PacedFrameMicros));
    }

    int End() {
        int code = Finish(runtime_, drivers_, options_);
        LogRun(runtime_);
        if (!options_.screenshot.empty() && !SaveScreenshot(runtime_, display_->Drawing(), options_.screenshot) &&
            code == 0)
            code = ExitFailure;
        runtime_.SendApplicationQuit();
        return code;
    }

private:
    using Clock = std::chrono::steady_clock;
    Options options_;
    engine::RuntimeOptions ro_;
    std::unique_ptr<engine::SaveFolderLock> saveFolder_; // held until the runtime's quit save is done
    std::unique_ptr<engine::Display> display_;
    engine::Runtime runtime_;
    engine::DrawSystem drawing_;
    Drivers drivers_;
    Clock::time_point last_ = Clock::now();
    bool first_ = true;
};

#ifdef __EMSCRIPTEN__
// The browser calls one frame per animation frame; RunInBrowser returns at once and the page keeps
// the loop alive.
std::unique_ptr<WindowLoop> browserLoop;

void BrowserFrame() {
    if (!browserLoop) return;
    bool more = browserLoop->Frame();
    WebFrameDone(browserLoop->Runtime());
    if (more) return;
    emscripten_cancel_main_loop();
    int code = browserLoop->End();
    WebFrameDone(browserLoop->Runtime());
    browserLoop.reset();
    WebStopped(code);
}

int RunInBrowser(std::unique_ptr<WindowLoop> loop) {
    browserLoop = std::move(loop);
    WebStarted(browserLoop->Runtime(), browserLoop->Display(), BrowserFrame);
    emscripten_set_main_loop(BrowserFrame, 0, false);
    return 0;
}
#endif

} // namespace

int RunWindowed(const Options& options) {
    auto ro = MakeRuntimeOptions(options);
    if (!ro) return ExitUsage;
    std::unique_ptr<engine::SaveFolderLock> saveFolder;
    if (int code = HoldSaveFolder(options, saveFolder); code != 0) return code;
    engine::Display::OpenError error;
    engine::DisplayOptions shown{WindowTitle, options.fullscreen, false, options.windowWidth, options.windowHeight};
    if (options.renderer == "software") shown.renderer = engine::RendererChoice::Software;
    if (options.renderer == "accelerated") shown.renderer = engine::RendererChoice::Accelerated;
    auto display = engine::Display::Open(shown, error);
    if (!display) {
        if (error.failure == engine::Display::Failure::NoDisplay) {
            std::cerr << "no display found (" << error.message
                      << "): run 'tidyrooms --headless' to play without a window, or 'xvfb-run -a tidyrooms' for a "
                         "virtual display\n";
            return ExitUsage;
        }
        std::cerr << "tidyrooms: " << error.message << "\n";
        return ExitFailure;
    }
    auto loop = std::make_unique<WindowLoop>(options, *ro, std::move(saveFolder), std::move(display));
    if (int code = loop->Start(); code != 0) return code;
#ifdef __EMSCRIPTEN__
    return RunInBrowser(std::move(loop));
#else
    while (loop->Frame()) loop->Pace();
    return loop->End();
#endif
}

} // namespace app
