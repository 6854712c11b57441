// Figures of the front end's work: a background drawing rasterised once, a music loop rendered
// at its first play, and one frame of a small scene drawn offscreen with the software renderer.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "engine/audio/Synth.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/window/Display.h"
#include "engine/render/DrawingRaster.h"
#include "engine/frame/FrameDraw.h"

namespace {

using nlohmann::json;

const json Background = json::parse(R"({"size": [1920, 1080], "shapes": [
    {"rect": [0, 0, 1920, 1080], "fill": "#6a4c93"},
    {"ellipse": [960, 1180, 1300, 520], "fill": "#8a6bb5"},
    {"rect": [180, 640, 360, 300], "radius": 20, "fill": "#b48ad8", "stroke": "#4a2c73", "width": 6},
    {"rect": [1380, 600, 360, 340], "radius": 20, "fill": "#b48ad8"},
    {"ellipse": [360, 160, 90, 90], "fill": "#fff3d6"},
    {"poly": [[1450, 600], [1560, 480], [1670, 600]], "fill": "#d1b3ff", "stroke": "#ffffff"},
    {"line": [0, 1000, 1920, 1000], "stroke": "#3a2060", "width": 8},
    {"text": "Room 1", "at": [960, 80], "size": 64, "bold": true, "fill": "#ffffff"}]})");

void BM_RasterizeBackgroundDrawing(benchmark::State& state) {
    for (auto _ : state) {
        auto drawn = engine::RasterizeDrawing(Background, "bench");
        benchmark::DoNotOptimize(drawn);
    }
}
BENCHMARK(BM_RasterizeBackgroundDrawing)->Unit(benchmark::kMillisecond);

// Eighteen seconds of three tracks, as the game's music loop.
void BM_RenderMusicLoop(benchmark::State& state) {
    auto score = engine::ParseSynth(json::parse(R"({"volume": 0.3, "bpm": 104, "length": 18.46, "tracks": [
        {"wave": "triangle", "volume": 0.45, "beat": 0.5, "notes": "E5 G5 A5 G5 E5 D5 C5 D5 C5 E5 G5 E5 D5 - B4 - E5 G5 A5 G5 E5 D5 C5 A4 C5 D5 E5 D5 C5:4", "legato": 0.75},
        {"wave": "sine", "volume": 0.4, "beat": 2, "notes": "C3 A2 F2 G2 C3 A2 F2 C3", "legato": 0.95},
        {"wave": "noise", "freq": 8000, "volume": 0.04, "notes": "C4 - C4 - C4 - C4 - C4 - C4 - C4 - C4 - C4 - C4 - C4 - C4 - C4 - C4 - C4 - C4 -", "legato": 0.15}]})"),
                                    "bench");
    for (auto _ : state) benchmark::DoNotOptimize(engine::RenderSynth(score.Value()));
}
BENCHMARK(BM_RenderMusicLoop)->Unit(benchmark::kMillisecond);

// One frame of the window tests' scene: sprites, particles, a canvas with an image and texts.
void BM_DrawFrameOffscreen(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Display::OpenError error;
    auto display = engine::Display::Open({"bench", false, true}, error);
    if (!display) {
        state.SkipWithError(("no offscreen display: " + error.message).c_str());
        return;
    }
    auto runtime = bench::MakeEngineRuntime(TIDY_BENCH_WINDOW_FIXTURE);
    engine::Runtime& rt = *runtime;
    (void)rt.LoadSceneNow("Intro");
    rt.RunFrames(10);
    engine::DrawFrame(rt, display->Drawing()); // textures made once, outside the measure
    // Presented, so that the renderer carries out what was queued.
    for (auto _ : state) engine::DrawFrame(rt, display->Drawing());
}
BENCHMARK(BM_DrawFrameOffscreen)->Unit(benchmark::kMillisecond);

} // namespace
