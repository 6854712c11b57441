// window_session: the game on the offscreen display, as a player's session drives it, for the
// figures make bench reads from outside (peak memory) and that it prints (start-up times).
//   window_session first      room 8 as `--room 8` starts it: prints the milliseconds from exec
//                             (TIDY_EXEC_NS, CLOCK_MONOTONIC, set by the caller) or else from
//                             main to the room's first whole frame
//   window_session all FRAMES rooms 1 to 8 on one window, each after a second of the start-up
//                             scenes, started as `--room N` starts it and drawn for FRAMES
//                             frames with the built-in player; prints the milliseconds from each
//                             start to the room's first whole frame
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/Autoplay.h"
#include "app/Startup.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/window/Display.h"
#include "engine/frame/FrameDraw.h"
#include "game/Game.h"

namespace {

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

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
        rt.Step(16'667);
        engine::DrawFrame(rt, watching);
        if (rt.ActiveSceneName() == "Room") frames.push_back({NowMs(), watching.quads});
    }
    if (frames.empty()) return -1;
    for (auto [end, quads] : frames)
        if (10 * quads >= 9 * frames.back().second) return end;
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    const double started = NowMs();
    std::string mode = argc > 1 ? argv[1] : "";
    long frames = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 0;
    if (!(mode == "first" && argc == 2) && !(mode == "all" && argc == 3 && frames > 0)) {
        std::cerr << "usage: window_session first | window_session all FRAMES\n";
        return 2;
    }
    engine::Log::SetConsoleEnabled(false);
    engine::Display::OpenError error;
    auto display = engine::Display::Open({"window_session", false, true}, error);
    if (!display) {
        std::cerr << "window_session: no offscreen display: " << error.message << "\n";
        return 1;
    }
    const auto saveDir = std::filesystem::temp_directory_path() / ("tidyrooms-session-" + std::to_string(::getpid()));
    // A fresh game on the same window, as the program makes at its start.
    auto newGame = [&] {
        app::ResetGameState();
        engine::RuntimeOptions o;
        o.assetsDir = TIDY_BENCH_ASSETS;
        o.saveDir = saveDir;
        o.seed = 8;
        return std::make_unique<engine::Runtime>(o, app::MakeRegistry());
    };

    if (mode == "first") {
        const char* exec = std::getenv("TIDY_EXEC_NS");
        double from = exec ? std::strtod(exec, nullptr) / 1e6 : started;
        auto rt = newGame();
        double shown = game::Boot(*rt, 8) ? FirstRoomFrame(*rt, *display) : -1;
        if (shown < 0) return 1;
        std::cout << shown - from << "\n";
    } else {
        // Each room in a game of its own (as `--room N` starts it) on one window, whose textures
        // are kept from room to room as in one session.
        for (int room = 1; room <= 8; ++room) {
            auto rt = newGame();
            app::Autoplay player(*rt, nullptr);
            // A second of the start-up scenes between rooms, as a player passes the menus.
            if (!game::Boot(*rt)) return 1;
            for (int i = 0; i < 60; ++i) {
                rt->Step(16'667);
                engine::DrawFrame(*rt, display->Drawing());
            }
            double asked = NowMs();
            double shown = game::Boot(*rt, room) ? FirstRoomFrame(*rt, *display) : -1;
            if (shown < 0) return 1;
            std::cout << shown - asked << (room < 8 ? " " : "\n");
            for (long i = 0; i < frames; ++i) {
                rt->Step(16'667);
                engine::DrawFrame(*rt, display->Drawing());
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(saveDir, ec);
    return 0;
}
