// window_session: the game on the offscreen display, as a player's session drives it, for the
// figures make bench reads from outside (peak memory) and that it prints (start-up times).
//   window_session first        room 8 as `--room 8` starts it: prints the milliseconds from exec
//                               (TIDY_EXEC_NS, CLOCK_MONOTONIC, set by the caller) or else from
//                               main to the room's first whole frame
//   window_session all [WxH]    a new player's session with the sound device open, in a window of
//                               that size (default 1920x1080): the home screen, the map, and each of
//                               the eight rooms in turn, tapped on the map and played by the built-in
//                               player to its end, back to the map in between; prints the
//                               milliseconds from each room's tap to its first whole frame
// With TIDY_BENCH_WINDOW=1 either is played in a real window on the X display it runs on.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/Autoplay.h"
#include "app/Startup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/frame/FrameDraw.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/sdl/SdlDrawBackend.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Display.h"
#include "game/Game.h"
#include "game/content/ItemsData.h"

namespace {

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

constexpr int64_t FrameMicros = 16'667;

// With TIDY_SESSION_MEMORY=1, each scene's highest resident memory and live texture bytes (in the
// frames drawn while it was the active one) go to stderr when the next one takes over: where a
// session's peak is reached.
class SceneMemory {
public:
    void Sample(engine::Runtime& rt, engine::Display& display) {
        if (!on_) return;
        const std::string scene = rt.ActiveSceneName();
        if (scene != scene_) Report(), scene_ = scene, rss_ = textures_ = 0, raised_ = 0, lastRaise_ = 0;
        long pages = 0, resident = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
            std::fclose(f);
        }
        rss_ = std::max(rss_, static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20));
        // The highest the process has been, within a frame included: the frames that raised it.
        if (FILE* f = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, f))
                if (long kb = 0; std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) {
                    if (static_cast<double>(kb) / 1024 > highest_ + 1) {
                        highest_ = static_cast<double>(kb) / 1024;
                        ++raised_;
                        lastRaise_ = highest_;
                    }
                    break;
                }
            std::fclose(f);
        }
        if (auto* sdl = dynamic_cast<engine::SdlDrawBackend*>(&display.Drawing()))
            textures_ = std::max(textures_, static_cast<double>(sdl->TextureBytes()) / (1 << 20));
    }
    void Report() {
        if (on_ && !scene_.empty())
            std::fprintf(stderr,
                         "scene %s: peak %.1f MiB resident after a frame, %.1f MiB of textures; the process's highest "
                         "raised in %d frames, to %.1f MiB\n",
                         scene_.c_str(), rss_, textures_, raised_, lastRaise_);
    }

private:
    bool on_ = [] {
        const char* v = std::getenv("TIDY_SESSION_MEMORY");
        return v && *v == '1';
    }();
    std::string scene_;
    double rss_ = 0, textures_ = 0, highest_ = 0, lastRaise_ = 0;
    int raised_ = 0;
};
SceneMemory sceneMemory;

// Passes a frame on and counts its quads: a room's first frames come before its things are set
// out (they are over a few frames), so its first whole frame is the one that counts.
class Watching : public engine::DrawBackend {
public:
    explicit Watching(engine::DrawBackend& inner) : inner_(inner) {}
    int quads = 0;

    void BeginFrame(engine::Color background) override {
        quads = 0;
        inner_.BeginFrame(background);
    }
    engine::Texture SpriteTexture(const engine::Sprite& sprite) override { return inner_.SpriteTexture(sprite); }
    engine::Texture SpriteTextureAt(const engine::Sprite& sprite, engine::Vec2 shown) override {
        return inner_.SpriteTextureAt(sprite, shown);
    }
    void Want(const engine::Sprite& sprite, engine::Vec2 shown) override { inner_.Want(sprite, shown); }
    void MakeWanted() override { inner_.MakeWanted(); }
    engine::Texture TextTexture(const std::string& text, const engine::TextStyle& style) override {
        return inner_.TextTexture(text, style);
    }
    engine::Texture WhiteTexture() override { return inner_.WhiteTexture(); }
    engine::Texture DotTexture() override { return inner_.DotTexture(); }
    void SetClip(const std::optional<engine::Rect>& clip) override { inner_.SetClip(clip); }
    void DrawQuad(engine::Texture texture, const engine::Quad& quad, engine::Color tint) override {
        if (texture) ++quads;
        inner_.DrawQuad(texture, quad, tint);
    }
    void EndFrame(bool present) override { inner_.EndFrame(present); }
    engine::Result<void> SaveScreenshot(const std::filesystem::path& file) override {
        return inner_.SaveScreenshot(file);
    }

private:
    engine::DrawBackend& inner_;
};

// Steps and draws frames until the room has shown for half a second; when its first whole frame
// ended (nine tenths of the quads of its last), or a negative number when it never came.
double FirstRoomFrame(engine::Runtime& rt, engine::Display& display) {
    Watching watching(display.Drawing());
    std::vector<std::pair<double, int>> frames; // end and quads of each room frame
    for (int i = 0; i < 600 && frames.size() < 30; ++i) {
        rt.Step(FrameMicros);
        engine::DrawFrame(rt, watching);
        sceneMemory.Sample(rt, display);
        if (rt.ActiveSceneName() == "Room") frames.push_back({NowMs(), watching.quads});
    }
    if (frames.empty()) return -1;
    for (auto [end, quads] : frames)
        if (10 * quads >= 9 * frames.back().second) return end;
    return -1;
}

// What a player taps: an object's middle, pressed in one frame and let go in the next.
bool Tap(engine::Runtime& rt, engine::Display& display, const std::string& path) {
    engine::Object* o = rt.Find(path);
    engine::Camera* camera = engine::Camera::Main(rt);
    auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !camera) return false;
    engine::Vec3 c[4];
    rect->WorldCorners(c);
    engine::Vec2 at = camera->WorldToScreenPoint((c[0] + c[2]) * 0.5f).XY();
    engine::Input& input = rt.Service<engine::Input>();
    input.PointerDown(at);
    rt.Step(FrameMicros);
    engine::DrawFrame(rt, display.Drawing());
    sceneMemory.Sample(rt, display);
    input.PointerUp(at);
    return true;
}

// Runs frames (with the built-in player) until the scene is `scene` or the time is up.
bool FramesUntil(engine::Runtime& rt, engine::Display& display, const std::string& scene, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        if (rt.ActiveSceneName() == scene) return true;
        rt.Step(FrameMicros);
        engine::DrawFrame(rt, display.Drawing());
        sceneMemory.Sample(rt, display);
    }
    return rt.ActiveSceneName() == scene;
}

void Frames(engine::Runtime& rt, engine::Display& display, double seconds) { FramesUntil(rt, display, "", seconds); }

// The eight rooms as a new player plays them: the home screen (its daily reward collected), the
// map, each room tapped on the map once it is open and played to its end.
int PlaySession(engine::Runtime& rt, engine::Display& display) {
    if (!game::Boot(rt) || !FramesUntil(rt, display, "Home", 10)) return 1;
    Frames(rt, display, 2);
    Tap(rt, display, "Canvas/DailyReward/AnimationHolder/Body/BtnCollect");
    Frames(rt, display, 1.5);
    Tap(rt, display, "Canvas/BtnPlay");
    if (!FramesUntil(rt, display, "Map", 5)) return 1;
    for (int room = 1; room <= game::RoomCount; ++room) {
        Frames(rt, display, 2.5); // the list comes to rest on the room the player is at
        app::Autoplay player(rt, nullptr);
        // Tapped again a second later while the map does not take it (an advertisement shown on
        // the way out of the last room covers it for a while).
        double asked = NowMs();
        for (int tries = 0; tries < 10 && rt.ActiveSceneName() == "Map"; ++tries) {
            asked = NowMs();
            Tap(rt, display, "ButtonPlayRoom" + std::to_string(room) + "/Card/Picture");
            FramesUntil(rt, display, "Room", 1);
        }
        double shown = FirstRoomFrame(rt, display);
        if (shown < 0) {
            std::cerr << "window_session: room " << room << " did not open from the map\n";
            return 1;
        }
        std::cout << shown - asked << (room < game::RoomCount ? " " : "\n") << std::flush;
        // Played to its end (well within its three minutes), then back to the map.
        for (int i = 0; i < 200 * 60 && !player.Result().over; ++i) Frames(rt, display, 1.0 / 60);
        if (!player.Result().won) {
            std::cerr << "window_session: the built-in player did not win room " << room << "\n";
            return 1;
        }
        for (int i = 0; i < 20 && rt.ActiveSceneName() == "Room"; ++i) {
            Frames(rt, display, 0.5);
            for (const char* popUp : {"PopUpLevelCompleted", "PopUpWIN"})
                Tap(rt, display, std::string(popUp) + "/AnimationHolder/Body/BtnMap");
        }
        if (room < 8 && !FramesUntil(rt, display, "Map", 10)) {
            std::cerr << "window_session: no way back to the map after room " << room << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const double started = NowMs();
    std::string mode = argc > 1 ? argv[1] : "";
    int width = 1920, height = 1080;
    bool sized = argc == 3 && std::sscanf(argv[2], "%dx%d", &width, &height) == 2 && width >= 320 && height >= 180;
    if (!(mode == "first" && argc == 2) && !(mode == "all" && (argc == 2 || sized))) {
        std::cerr << "usage: window_session first | window_session all [WIDTHxHEIGHT]\n";
        return 2;
    }
    engine::Log::SetConsoleEnabled(false);
    engine::Display::OpenError error;
    // TIDY_BENCH_WINDOW=1: a real window on the X display it runs on, its renderer chosen as the game's.
    const char* inWindow = std::getenv("TIDY_BENCH_WINDOW");
    auto display =
        engine::Display::Open({"window_session", false, !(inWindow && *inWindow == '1'), width, height}, error);
    if (!display) {
        std::cerr << "window_session: no display: " << error.message << "\n";
        return 1;
    }
    const auto saveDir = std::filesystem::temp_directory_path() / ("tidyrooms-session-" + std::to_string(::getpid()));
    // A new player's game, as the program makes it at its start.
    app::ResetGameState();
    engine::RuntimeOptions o;
    o.assetsDir = TIDY_BENCH_ASSETS;
    o.saveDir = saveDir;
    o.seed = 8;
    auto rt = std::make_unique<engine::Runtime>(o, app::MakeRegistry());
    int code = 0;
    if (mode == "first") {
        const char* exec = std::getenv("TIDY_EXEC_NS");
        double from = exec ? std::strtod(exec, nullptr) / 1e6 : started;
        double shown = game::Boot(*rt, 8) ? FirstRoomFrame(*rt, *display) : -1;
        if (shown < 0) code = 1;
        else std::cout << shown - from << "\n";
    } else {
        rt->Service<engine::AudioSystem>().OpenDevice();
        code = PlaySession(*rt, *display);
        sceneMemory.Report();
    }
    rt.reset();
    std::error_code ec;
    std::filesystem::remove_all(saveDir, ec);
    return code;
}
