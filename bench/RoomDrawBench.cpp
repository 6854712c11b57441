// Drawing against its floor: frames of room 8 mid-play drawn by the game's frame drawer, still and
// while the built-in player plays on, and on the same display the least a frame can cost, each
// frame timed on its own (p50, p95, p99). The display is SDL's offscreen one (software renderer),
// or with TIDY_BENCH_WINDOW=1 a real window on the X display the program runs on (make bench runs
// it so on the X virtual display, where the window takes the software renderer as the game does).
// The ratios to the floor are the figures; the absolute times depend on the machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <cmath>
#include <cstdlib>
#include <vector>
#include <filesystem>
#include <memory>
#include <optional>
#include <unistd.h>

#include "app/Autoplay.h"
#include "app/Startup.h"
#include "bench/BenchSupport.h"
#include "bench/DrawFloor.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/window/Display.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/frame/FrameDraw.h"
#include "engine/render/sdl/SdlDrawBackend.h"
#include "game/Game.h"

namespace {

bool InWindow() {
    const char* w = std::getenv("TIDY_BENCH_WINDOW");
    return w && *w == '1';
}

std::unique_ptr<engine::Display> OpenOffscreen(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Display::OpenError error;
    auto display = engine::Display::Open({"bench", false, !InWindow()}, error);
    if (!display) state.SkipWithError(("no display: " + error.message).c_str());
    return display;
}

using Clock = std::chrono::steady_clock;

double MillisSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Frame times as counters: p50, p95, p99 and how many took longer than a 60 Hz frame.
void ReportFrames(benchmark::State& state, const std::vector<double>& ms) {
    state.counters["p50_ms"] = bench::Percentile(ms, 0.5);
    state.counters["p95_ms"] = bench::Percentile(ms, 0.95);
    state.counters["p99_ms"] = bench::Percentile(ms, 0.99);
    state.counters["over_16ms"] =
        static_cast<double>(std::count_if(ms.begin(), ms.end(), [](double t) { return t > 16.7; }));
    state.counters["frames"] = static_cast<double>(ms.size());
}

// Lets the pictures of a new size come in (made on the worker threads), and their turns after them.
void Settle(engine::Runtime& rt, engine::DrawBackend& backend, bool play) {
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 10; ++i) {
            if (play) rt.Step(16'667);
            engine::DrawFrame(rt, backend);
        }
        if (auto* sdl = dynamic_cast<engine::SdlDrawBackend*>(&backend)) sdl->FinishPictures();
    }
}

// Passes a frame on to the real back end and counts what it is made of: quads, texture switches
// (each one a separate geometry call for SDL) and the pixels covered, in screens (the overdraw a
// software renderer pays for). A quad counts by its bounding box within the screen. It keeps the
// quad that covers most, the room's background.
class CountingBackend : public engine::DrawBackend {
public:
    explicit CountingBackend(engine::DrawBackend& inner) : inner_(inner) {}
    int quads = 0, switches = 0, scaled = 0, turned = 0;
    double screens = 0;
    struct Drawn {
        engine::Texture texture;
        engine::Quad quad;
        engine::Color tint;
        double screens = 0;
    } biggest;

    void BeginFrame(engine::Color background) override { inner_.BeginFrame(background); }
    engine::Texture SpriteTexture(const engine::Sprite& sprite) override { return inner_.SpriteTexture(sprite); }
    engine::Texture TextTexture(const std::string& text, const engine::TextStyle& style) override {
        return inner_.TextTexture(text, style);
    }
    engine::Texture WhiteTexture() override { return inner_.WhiteTexture(); }
    engine::Texture DotTexture() override { return inner_.DotTexture(); }
    void SetClip(const std::optional<engine::Rect>& clip) override {
        last_ = 0;
        inner_.SetClip(clip);
    }
    void DrawQuad(engine::Texture texture, const engine::Quad& quad, engine::Color tint) override {
        if (texture && tint.a > 0.002f) {
            ++quads;
            if (texture.id != last_) ++switches;
            last_ = texture.id;
            double covered = CoveredScreens(quad);
            screens += covered;
            if (covered > biggest.screens) biggest = {texture, quad, tint, covered};
            if (Turned(quad)) ++turned;
            else if (Scaled(texture, quad)) ++scaled;
        }
        inner_.DrawQuad(texture, quad, tint);
    }
    void EndFrame(bool present) override { inner_.EndFrame(present); }
    engine::Result<void> SaveScreenshot(const std::filesystem::path& file) override {
        return inner_.SaveScreenshot(file);
    }

private:
    static bool Turned(const engine::Quad& q) {
        return std::abs(q.corner[0].y - q.corner[1].y) > 0.5f || std::abs(q.corner[1].x - q.corner[2].x) > 0.5f;
    }
    static bool Scaled(engine::Texture t, const engine::Quad& q) {
        return std::abs(std::abs(q.corner[1].x - q.corner[0].x) - t.width) > 1 ||
               std::abs(std::abs(q.corner[1].y - q.corner[2].y) - t.height) > 1;
    }
    static double CoveredScreens(const engine::Quad& q) {
        const engine::Vec2 size = engine::Camera::ScreenSize;
        float x0 = size.x, y0 = size.y, x1 = 0, y1 = 0;
        for (const engine::Vec2& c : q.corner) {
            x0 = std::min(x0, std::max(c.x, 0.0f)), x1 = std::max(x1, std::min(c.x, size.x));
            y0 = std::min(y0, std::max(c.y, 0.0f)), y1 = std::max(y1, std::min(c.y, size.y));
        }
        return x1 > x0 && y1 > y0 ? static_cast<double>((x1 - x0) * (y1 - y0)) / (size.x * size.y) : 0.0;
    }

    engine::DrawBackend& inner_;
    uint32_t last_ = 0;
};

// Room 8, the largest, played by the built-in player until half its tasks are done.
std::unique_ptr<engine::Runtime> RoomMidPlay() {
    app::ResetGameState();
    engine::RuntimeOptions o;
    o.assetsDir = TIDY_BENCH_ASSETS;
    o.saveDir = std::filesystem::temp_directory_path() / ("tidyrooms-bench-" + std::to_string(::getpid()));
    o.seed = 8;
    auto rt = std::make_unique<engine::Runtime>(o, app::MakeRegistry());
    app::Autoplay player(*rt, nullptr);
    if (!game::Boot(*rt, 8)) return nullptr;
    while (!player.Result().over && rt->GetTime().Seconds() < 200 &&
           (player.Result().totalTasks == 0 || 2 * player.Result().tasksDone < player.Result().totalTasks))
        rt->Step(16'667);
    return player.Result().over ? nullptr : std::move(rt);
}

// The offscreen display with room 8 at mid-play on it, or nothing when the benchmark is skipped.
struct MidPlay {
    std::unique_ptr<engine::Display> display;
    std::unique_ptr<engine::Runtime> rt;
};
std::optional<MidPlay> OpenMidPlay(benchmark::State& state) {
    auto display = OpenOffscreen(state);
    if (!display) return std::nullopt;
    auto rt = RoomMidPlay();
    if (!rt) {
        state.SkipWithError("room 8 did not reach mid-play");
        return std::nullopt;
    }
    return MidPlay{std::move(display), std::move(rt)};
}

// The window sizes measured: a small window, the reference size and today's common desktops full screen.
void WindowSizes(benchmark::internal::Benchmark* b) {
    for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}, {2560, 1440}, {3840, 2160}}) b->Args({w, h});
    b->ArgNames({"w", "h"});
}

bool Resize(benchmark::State& state) {
    if (bench::ResizeWindow(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) return true;
    state.SkipWithError("the window cannot take that size");
    return false;
}

// Played: 30 s of play at 60 Hz at most.
constexpr int StillFrames = 300, PlayedFrames = 1800;

// A still frame: the state does not change from one frame to the next (the player thinking).
void BM_DrawStill(benchmark::State& state) {
    auto room = OpenMidPlay(state);
    if (!room || !Resize(state)) return;
    auto& [display, rt] = *room;
    CountingBackend counted(display->Drawing());
    Settle(*rt, display->Drawing(), false);
    engine::DrawFrame(*rt, counted);
    std::vector<double> ms;
    for (auto _ : state)
        for (int i = 0; i < StillFrames; ++i) {
            auto t0 = Clock::now();
            engine::DrawFrame(*rt, display->Drawing());
            ms.push_back(MillisSince(t0));
        }
    ReportFrames(state, ms);
    state.counters["quads"] = counted.quads;
    state.counters["scaled"] = counted.scaled;
    state.counters["turned"] = counted.turned;
}
BENCHMARK(BM_DrawStill)->Apply(WindowSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

// Frames while the built-in player plays on: each a game step and a drawing, so that things move,
// tools clean, the clock ticks, particles fly and items land, as a player sees it; then two seconds
// of the level's end (its pop-up coming in over the dimmed room).
void BM_DrawPlayed(benchmark::State& state) {
    auto room = OpenMidPlay(state);
    if (!room || !Resize(state)) return;
    auto& [display, rt] = *room;
    app::Autoplay player(*rt, nullptr);
    Settle(*rt, display->Drawing(), true);
    std::vector<double> ms, steps, draws, pixels;
    auto* sdl = dynamic_cast<engine::SdlDrawBackend*>(&display->Drawing());
    int waited = 0; // frames that waited for a picture made on the workers
    for (auto _ : state)
        for (int i = 0, after = 0; i < PlayedFrames && after < 120; ++i, after += player.Result().over) {
            auto t0 = Clock::now();
            rt->Step(16'667);
            steps.push_back(MillisSince(t0));
            auto t1 = Clock::now();
            engine::DrawFrame(*rt, display->Drawing());
            ms.push_back(MillisSince(t0));
            draws.push_back(MillisSince(t1));
            if (sdl) pixels.push_back(static_cast<double>(sdl->LastFrameCounts().pixels));
            if (sdl) waited += sdl->LastFrameCounts().waited;
        }
    ReportFrames(state, ms);
    state.counters["waited"] = waited;
    state.counters["step_p50_ms"] = bench::Percentile(steps, 0.5);
    state.counters["draw_p50_ms"] = bench::Percentile(draws, 0.5);
    state.counters["draw_p95_ms"] = bench::Percentile(draws, 0.95);
    // The share of the window drawn again in a frame (the rest kept from the last one).
    const double window = static_cast<double>(state.range(0) * state.range(1));
    state.counters["redrawn_p50"] = bench::Percentile(pixels, 0.5) / window;
    state.counters["redrawn_p95"] = bench::Percentile(pixels, 0.95) / window;
}
BENCHMARK(BM_DrawPlayed)->Apply(WindowSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same display drawing only the room frame's biggest quad, the background: how much of the
// frame is that one picture.
void BM_DrawRoomBackground(benchmark::State& state) {
    auto room = OpenMidPlay(state);
    if (!room) return;
    auto& [display, rt] = *room;
    CountingBackend counted(display->Drawing());
    for (int i = 0; i < 8; ++i) engine::DrawFrame(*rt, i == 7 ? counted : display->Drawing());
    const CountingBackend::Drawn& bg = counted.biggest;
    engine::DrawBackend& backend = display->Drawing();
    // Drawn again each frame, as if it had changed (it would be kept from the last frame otherwise).
    if (auto* sdl = dynamic_cast<engine::SdlDrawBackend*>(&backend)) sdl->SetRedrawAll(true);
    for (auto _ : state) {
        backend.BeginFrame(engine::Color{0, 0, 0, 1});
        backend.DrawQuad(bg.texture, bg.quad, bg.tint);
        backend.EndFrame(true);
    }
    state.counters["width"] = bg.texture.width;
    state.counters["height"] = bg.texture.height;
    state.counters["shown_height"] = std::abs(bg.quad.corner[1].y - bg.quad.corner[2].y);
}
BENCHMARK(BM_DrawRoomBackground)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DrawFloor(benchmark::State& state) {
    auto display = OpenOffscreen(state);
    if (!display || !Resize(state)) return;
    bench::FloorFrame floor;
    if (!floor.Ready()) {
        state.SkipWithError("the floor's texture cannot be made");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state)
        for (int i = 0; i < StillFrames; ++i) {
            auto t0 = Clock::now();
            floor.Draw();
            ms.push_back(MillisSince(t0));
        }
    ReportFrames(state, ms);
}
BENCHMARK(BM_DrawFloor)->Apply(WindowSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first frame of a room on a display that has drawn nothing yet: every picture of the room
// is rasterised in it.
void BM_FirstRoomFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto room = OpenMidPlay(state);
        if (!room) return;
        auto started = std::chrono::steady_clock::now();
        engine::DrawFrame(*room->rt, room->display->Drawing());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
}
BENCHMARK(BM_FirstRoomFrame)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
