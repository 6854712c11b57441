#include "app/Web.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/Replays.h"
#include "app/Testers.h"
#include "engine/base/Log.h"
#include "engine/data/Strings.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/window/Display.h"

extern "C" void tidy_audio_helpers(); // web/library.js

namespace app {
namespace {

engine::Runtime* running = nullptr;
engine::Display* display = nullptr;
Recorder* recorder = nullptr;
void (*runFrame)() = nullptr;
bool left = false; // another tab plays now: this one no longer runs nor saves
std::filesystem::file_time_type lastWrite{};
std::uintmax_t lastSize = 0;

// The settings file as last seen: a new time or size means the store rewrote it.
bool SettingsFileChanged(engine::Runtime& runtime) {
    std::error_code ec;
    const std::filesystem::path& file = runtime.Settings().File();
    auto when = std::filesystem::last_write_time(file, ec);
    if (ec) return false;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || (when == lastWrite && size == lastSize)) return false;
    lastWrite = when;
    lastSize = size;
    return true;
}

} // namespace

bool replayWanted = false;

// The replay so far, offered by the page as a download once the frame that asked for it is over
// (a recording ends between two frames).
void SaveReplay() {
    if (!recorder) return;
    replayWanted = false;
    std::string text = WriteRecording(recorder->Take());
    EM_ASM(
        {
            if (Module.tidySaveReplay) Module.tidySaveReplay(UTF8ToString($0));
        },
        text.c_str());
}

void WebStarted(engine::Runtime& runtime, engine::Display& shown, Recorder* recording, void (*frame)()) {
    tidy_audio_helpers();
    running = &runtime;
    display = &shown;
    recorder = recording;
    runFrame = frame;
    if (recorder) engine::SetReplaySaver([] { replayWanted = true; });
    SettingsFileChanged(runtime);
    EM_ASM(if (Module.tidyStarted) Module.tidyStarted(););
}

void WebFrameDone(engine::Runtime& runtime) {
    static bool first = true;
    if (first) EM_ASM(Module.tidyFirstFrameMs = performance.now(););
    first = false;
    // With the frame's time, so that a failed save waits its pause as on the desktop.
    runtime.Settings().FlushIfDirty(runtime.GetTime().UnscaledMicros());
    if (SettingsFileChanged(runtime)) EM_ASM(Module.tidySyncSaves(););
    if (replayWanted) SaveReplay();
    // The page's own messages follow the language the game shows (the home scene's switch).
    static std::string spoken;
    if (const std::string& now = runtime.Texts().Language(); now != spoken) {
        spoken = now;
        EM_ASM(
            {
                if (Module.tidyOnLanguage) Module.tidyOnLanguage(UTF8ToString($0));
            },
            now.c_str());
    }
}

void WebStopped(int exitCode) {
    engine::SetReplaySaver({});
    running = nullptr;
    display = nullptr;
    recorder = nullptr;
    runFrame = nullptr;
    engine::Log::Info("game stopped with code " + std::to_string(exitCode));
    EM_ASM(Module.tidySyncSaves(););
}

} // namespace app

// Called from the page (and the browser test).
extern "C" {

// The game's state as JSON text (scene, game state, settings, objects); "null" before the start.
EMSCRIPTEN_KEEPALIVE const char* tidy_state() {
    static std::string text;
    text = app::running ? app::DumpState(*app::running).dump() : "null";
    return text.c_str();
}

// The replay of the run so far (the page's "save a replay"), as JSON text; "null" when none is kept.
EMSCRIPTEN_KEEPALIVE const char* tidy_replay() {
    static std::string text;
    text = app::recorder ? app::WriteRecording(app::recorder->Take()) : "null";
    return text.c_str();
}

// Where an object (path or name) or a world point ("@x,y") is on the reference screen, as JSON
// [x, y] (origin lower left), or "null" when it is not there.
EMSCRIPTEN_KEEPALIVE const char* tidy_screen_point(const char* target) {
    static std::string text;
    app::ScriptTarget at = std::string(target);
    if (float x = 0, y = 0; std::sscanf(target, "@%f,%f", &x, &y) == 2) at = engine::Vec2{x, y};
    auto point = app::running ? app::ScreenPointOf(*app::running, at) : std::nullopt;
    text = point ? nlohmann::json::array({point->x, point->y}).dump() : "null";
    return text.c_str();
}

// The browser's back gesture.
EMSCRIPTEN_KEEPALIVE void tidy_back() {
    if (app::running) app::running->Service<engine::Input>().KeyDown(engine::Key::Back);
}

// A frame while the page is hidden (the browser gives hidden pages no animation frames): the
// pause reaches the game and what it saves reaches the browser's storage.
EMSCRIPTEN_KEEPALIVE void tidy_hidden_frame() {
    if (app::runFrame && !app::left) app::runFrame();
}

// The page covers the game (a phone held upright) or shows it again.
EMSCRIPTEN_KEEPALIVE void tidy_covered(int covered) {
    if (app::display) app::display->SetCovered(covered != 0);
}

// Whether the last copy of the saves to the browser's storage failed: the game says so on screen.
EMSCRIPTEN_KEEPALIVE void tidy_storage_failing(int failing) {
    if (app::running) app::running->Settings().SetStorageFailing(failing != 0);
}

// Another tab takes the game over: what changed is written for the page's last copy, and this tab
// stops for good.
EMSCRIPTEN_KEEPALIVE void tidy_leave() {
    if (app::left) return;
    app::left = true;
    if (app::running) app::running->Settings().FlushIfDirty();
    emscripten_pause_main_loop();
}

} // extern "C"
