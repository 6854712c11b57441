// window_session: the game on the offscreen display, as a player's session drives it, for the
// figures make bench reads from outside (peak memory) and that it prints (start-up times).
//   window_session first      room 8 as `--room 8` starts it: prints the milliseconds from exec
//                             (TIDY_EXEC_NS, CLOCK_MONOTONIC, set by the caller) or else from
//                             main to the first frame of the room with its background
//   window_session all FRAMES rooms 1 to 8 on one window, each after a second of the start-up
//                             scenes, started as `--room N` starts it and drawn for FRAMES
//                             frames with the built-in player; prints the milliseconds from each
//                             start to the room's first frame
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Autoplay.h"
#include "app/Startup.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameDraw.h"
#include "game/Game.h"

namespace {

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Passes a frame on and tells whether a picture in it covers the whole screen: a room's first
// frames may come before its background and things are in (they are set out over a few frames).
class Watching : public engine::DrawBackend {
public:
    explicit Watching(engine::DrawBackend& inner) : inner_(inner) {}
    bool covered = false;

    void BeginFrame(engine::Color background) override {
        covered = false;
        inner_.BeginFrame(background);
    }
    engine::Texture SpriteTexture(const engine::Sprite& sprite) override { return inner_.SpriteTexture(sprite); }
    engine::Texture SpriteTextureAt(const engine::Sprite& sprite, engine::Vec2 shown) override {
        return inner_.SpriteTextureAt(sprite, shown);
    }
    engine::Texture TextTexture(const std::string& text, const engine::TextStyle& style) override {
        return inner_.TextTexture(text, style);
    }
    engine::Texture WhiteTexture() override { return inner_.WhiteTexture(); }
    engine::Texture DotTexture() override { return inner_.DotTexture(); }
    void SetClip(const std::optional<engine::Rect>& clip) override { inner_.SetClip(clip); }
    void DrawQuad(engine::Texture texture, const engine::Quad& quad, engine::Color tint) override {
        float x0 = quad.corner[0].x, x1 = x0, y0 = quad.corner[0].y, y1 = y0;
        for (const engine::Vec2& c : quad.corner)
            x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
        if (texture && x0 <= 2 && y0 <= 2 && x1 >= engine::Camera::ScreenSize.x - 2 && y1 >= engine::Camera::ScreenSize.y - 2)
            covered = true;
        inner_.DrawQuad(texture, quad, tint);
    }
    void EndFrame(bool present) override { inner_.EndFrame(present); }
    engine::Result<void> SaveScreenshot(const std::filesystem::path& file) override { return inner_.SaveScreenshot(file); }

private:
    engine::DrawBackend& inner_;
};

// Steps and draws frames until the scene shows with a full-screen picture (a room's background
// with its things set out); false after 10 s.
bool DrawUntil(engine::Runtime& rt, engine::Display& display, const std::string& scene) {
    Watching watching(display.Drawing());
    for (int i = 0; i < 600; ++i) {
        rt.Step(16'667);
        engine::DrawFrame(rt, watching);
        if (rt.ActiveSceneName() == scene && (watching.covered || scene != "Room")) return true;
    }
    return false;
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
        if (!game::Boot(*rt, 8) || !DrawUntil(*rt, *display, "Room")) return 1;
        std::cout << NowMs() - from << "\n";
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
            if (!game::Boot(*rt, room) || !DrawUntil(*rt, *display, "Room")) return 1;
            std::cout << NowMs() - asked << (room < 8 ? " " : "\n");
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
