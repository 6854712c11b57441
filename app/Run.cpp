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
#include "app/Replays.h"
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
#include "game/menus/Language.h"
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
// built-in player, the random-input stress test, and a replay's recorder or player.
struct Drivers {
    TesterHooks testers;
    std::unique_ptr<Monkey> monkey;
    std::unique_ptr<Autoplay> autoplay;
    std::unique_ptr<Recorder> recorder;
    std::unique_ptr<Replayer> replayer;
    // The recording a --replay run plays, until it starts.
    std::optional<Recording> recording;

    // The next frame's time in a replay.
    std::optional<int64_t> RecordedFrameMicros() const {
        return replayer ? std::optional<int64_t>(replayer->NextFrameMicros()) : std::nullopt;
    }
};

// Whether this run is recorded: asked for, a stress test (whose broken rules should be replayable),
// or any run in the browser, whose page can save a replay at any time.
bool Recorded(const Options& options) {
#ifdef __EMSCRIPTEN__
    return options.replayFile.empty();
#else
    return !options.recordFile.empty() || options.monkeyEvents > 0;
#endif
}

// The testers' settings, then the start-up scene and the game's first one; an exit code on failure.
int Start(engine::Runtime& runtime, Drivers& drivers, const Options& options) {
    if (int code = drivers.testers.Prepare(runtime, options); code != 0) return code;
    if (auto chosen = game::ChooseLanguage(runtime, options.language); !chosen) {
        std::cerr << "tidyrooms: --lang: " << chosen.Message() << "\n";
        return ExitUsage;
    }
    if (drivers.recording) drivers.replayer = std::make_unique<Replayer>(runtime, std::move(*drivers.recording));
    if (Recorded(options)) drivers.recorder = std::make_unique<Recorder>(runtime, options);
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
    if (drivers.replayer) return drivers.replayer->Done();
    const engine::Time& time = runtime.GetTime();
    if (options.frames && time.FrameCount() >= static_cast<uint64_t>(*options.frames)) return true;
    if (options.seconds && time.UnscaledMicros() >= engine::Time::ToMicros(static_cast<float>(*options.seconds)))
        return true;
    // Without a limit a run ends when what drives it is done.
    if (options.frames || options.seconds) return false;
    return drivers.testers.ScriptFinished(runtime) || (drivers.autoplay && drivers.autoplay->Result().over) ||
           (drivers.monkey && drivers.monkey->Done());
}

// Where a stress test that broke a rule leaves its recording when no --record names a file: a new
// file in the system's temporary folder.
std::filesystem::path MonkeyReplayFile(const Options& options) {
    if (!options.recordFile.empty()) return options.recordFile;
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) folder = ".";
    const std::string stem = "tidyrooms-monkey-" + std::to_string(options.seed.value_or(1)) + "-";
    for (int n = 1;; ++n) {
        std::filesystem::path file = folder / (stem + std::to_string(n) + ".replay.json");
        if (!std::filesystem::exists(file, ec)) return file;
    }
}

// The recording at the run's end: into --record's file, or where a stress test that broke a rule says.
int WriteRecording(Drivers& drivers, const Options& options) {
    if (!drivers.recorder) return 0;
    const bool broke = drivers.monkey && !drivers.monkey->Failures().empty();
    if (options.recordFile.empty() && !broke) return 0;
    const std::filesystem::path file = broke ? MonkeyReplayFile(options) : std::filesystem::path(options.recordFile);
    if (auto written = drivers.recorder->Write(file); !written) {
        std::cerr << "tidyrooms: " << written.Message() << "\n";
        return ExitUsage;
    }
    if (broke)
        std::cerr << "monkey: the run is recorded in " << file.string() << " (tidyrooms --replay " << file.string()
                  << " plays it again)\n";
    return 0;
}

// The testers' dump, a replay's verdict, the stress test's report and the recording; an exit code.
int Finish(engine::Runtime& runtime, Drivers& drivers, const Options& options) {
    if (drivers.replayer) drivers.replayer->PlayLastEvents();
    if (int code = drivers.testers.Finish(runtime, options); code != 0) return code;
    if (drivers.autoplay)
        if (int code = drivers.autoplay->ExitCode(std::cerr); code != 0) return code;
    int verdict = drivers.replayer ? drivers.replayer->Verdict(std::cout, std::cerr) : 0;
    if (Monkey* monkey = drivers.monkey.get()) {
        for (const std::string& f : monkey->Failures()) std::cerr << "monkey: " << f << "\n";
        std::cout << "monkey: " << monkey->EventsSent() << " events, " << monkey->ScenesLoaded() << " scenes, "
                  << monkey->LevelsEnded() << " level ends, " << monkey->Failures().size() << " broken rules\n";
        if (!monkey->Failures().empty()) verdict = 1;
    }
    if (int code = WriteRecording(drivers, options); code != 0) return code;
    return verdict;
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

int RunHeadless(const Options& given) {
    Options options = given;
    std::unique_ptr<engine::ScratchFolder> scratch; // a replay's save folder, for as long as the run
    std::optional<Recording> recording;
    if (!options.replayFile.empty())
        if (int code = PrepareReplay(options, recording, scratch, std::cerr); code != 0) return code;
    auto ro = MakeRuntimeOptions(options);
    if (!ro) return ExitUsage;
    std::unique_ptr<engine::SaveFolderLock> saveFolder;
    if (int code = HoldSaveFolder(options, saveFolder); code != 0) return code;
    engine::Runtime runtime(*ro, MakeRegistry());
    if (options.windowWidth > 0)
        runtime.Service<engine::Screen>().SetWindow(static_cast<float>(options.windowWidth),
                                                    static_cast<float>(options.windowHeight));
    Drivers drivers;
    drivers.recording = std::move(recording);
    if (int code = Start(runtime, drivers, options); code != 0) return code;
    while (!ShouldStop(options, runtime, drivers))
        runtime.Step(drivers.RecordedFrameMicros().value_or(ro->fixedStepMicros));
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

// How much game time a window's frame takes. Real time is counted out in whole fixed steps (the
// nearest number, the rest carried to the next frame), so that a recorded run's frame times repeat
// exactly; a frame within a millisecond of one step takes exactly one, so that a screen's own rate
// near the step's does not now and then show a frame twice. A replay takes its recorded times as
// real time covers them.
class FramePacer {
public:
    explicit FramePacer(int64_t stepMicros) : step_(stepMicros) {}

    // The time of the frame to step now, or nothing when none is due yet; `recorded`: a replay's
    // next frame time.
    std::optional<int64_t> Next(int64_t realMicros, std::optional<int64_t> recorded) {
        if (!recorded && std::abs(realMicros - step_) < 1000) realMicros = step_;
        owed_ = std::min(owed_ + realMicros, MaxFrameMicros);
        if (recorded) {
            if (2 * owed_ < *recorded) return std::nullopt;
            owed_ -= *recorded;
            return recorded;
        }
        const int64_t dt = std::min((owed_ + step_ / 2) / step_, MaxFrameMicros / step_) * step_;
        if (dt == 0) return std::nullopt;
        owed_ -= dt;
        return dt;
    }
    // How long until the next step is due.
    int64_t Until(std::optional<int64_t> recorded) const {
        return std::max<int64_t>(0, recorded.value_or(step_) - owed_);
    }

private:
    int64_t step_;
    int64_t owed_ = 0;
};

// The windowed run's frame loop, one frame per call: on the desktop a plain loop calls it, in the
// browser the page's animation frames do (the browser must get control back after each frame).
class WindowLoop {
public:
    WindowLoop(const Options& options, engine::RuntimeOptions ro, std::unique_ptr<engine::SaveFolderLock> saveFolder,
               std::unique_ptr<engine::Display> display, std::unique_ptr<engine::ScratchFolder> scratch,
               std::optional<Recording> recording)
        : options_(options), ro_(std::move(ro)), scratch_(std::move(scratch)), saveFolder_(std::move(saveFolder)),
          display_(std::move(display)), runtime_(ro_, MakeRegistry()), drawing_(runtime_, display_->Drawing()),
          pacer_(ro_.fixedStepMicros) {
        runtime_.Service<engine::AudioSystem>().OpenDevice();
        drivers_.recording = std::move(recording);
        if (drivers_.recording) display_->SetPlayerInput(false);
    }

    int Start() {
        display_->ShapeScreen(runtime_); // the first scene is laid out for the window's shape
        return app::Start(runtime_, drivers_, options_);
    }
    engine::Runtime& Runtime() { return runtime_; }
    engine::Display& Display() { return *display_; }
    Recorder* GetRecorder() { return drivers_.recorder.get(); }

    // False when the run is over.
    bool Frame() {
        stepped_ = false;
        if (ShouldStop(options_, runtime_, drivers_)) return false;
        display_->PumpEvents(runtime_);
        if (runtime_.QuitRequested()) return false;
        if (display_->Minimised()) {
            // Nothing to show: do not count the time away.
            last_ = Clock::now();
            return true;
        }
        auto start = Clock::now();
        int64_t real = std::chrono::duration_cast<std::chrono::microseconds>(start - last_).count();
        real = first_ ? ro_.fixedStepMicros : std::clamp<int64_t>(real, 0, MaxFrameMicros);
        first_ = false;
        last_ = start;
        const std::optional<int64_t> dt = pacer_.Next(real, drivers_.RecordedFrameMicros());
        if (!dt) return true;
        runtime_.Step(*dt);
        stepped_ = true;
        return true;
    }

    // Sleeps until the next frame is due: while minimised until an event; a frame that presented
    // nothing, or a screen without vsync, until the next step is due.
    void Pace() {
        if (display_->Minimised()) {
            display_->WaitForEvents(250);
            last_ = Clock::now();
        } else if (!display_->Vsync() || !stepped_)
            std::this_thread::sleep_until(last_ +
                                          std::chrono::microseconds(pacer_.Until(drivers_.RecordedFrameMicros())));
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
    std::unique_ptr<engine::ScratchFolder> scratch_;     // a replay's save folder, removed after the run
    std::unique_ptr<engine::SaveFolderLock> saveFolder_; // held until the runtime's quit save is done
    std::unique_ptr<engine::Display> display_;
    engine::Runtime runtime_;
    engine::DrawSystem drawing_;
    Drivers drivers_;
    FramePacer pacer_;
    Clock::time_point last_ = Clock::now();
    bool first_ = true;
    bool stepped_ = false;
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
    WebStarted(browserLoop->Runtime(), browserLoop->Display(), browserLoop->GetRecorder(), BrowserFrame);
    emscripten_set_main_loop(BrowserFrame, 0, false);
    return 0;
}
#endif

} // namespace

int RunWindowed(const Options& given) {
    Options options = given;
    std::unique_ptr<engine::ScratchFolder> scratch;
    std::optional<Recording> recording;
    if (!options.replayFile.empty())
        if (int code = PrepareReplay(options, recording, scratch, std::cerr); code != 0) return code;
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
    auto loop = std::make_unique<WindowLoop>(options, *ro, std::move(saveFolder), std::move(display),
                                             std::move(scratch), std::move(recording));
    if (int code = loop->Start(); code != 0) return code;
#ifdef __EMSCRIPTEN__
    return RunInBrowser(std::move(loop));
#else
    while (loop->Frame()) loop->Pace();
    return loop->End();
#endif
}

} // namespace app
