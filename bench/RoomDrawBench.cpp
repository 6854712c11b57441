// Drawing against its floor: one frame of room 8 mid-play drawn by the game's frame drawer on the
// offscreen display (software renderer), and on the same display the least a frame can cost.
// The ratio of the two is the figure; the absolute times depend on the machine.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "app/Autoplay.h"
#include "app/Startup.h"
#include "bench/DrawFloor.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Display.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/FrameDraw.h"
#include "game/Game.h"

namespace {

std::unique_ptr<engine::Display> OpenOffscreen(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Display::OpenError error;
    auto display = engine::Display::Open({"bench", false, true}, error);
    if (!display) state.SkipWithError(("no offscreen display: " + error.message).c_str());
    return display;
}

// Room 8, the largest, played by the built-in player until half its tasks are done.
std::unique_ptr<engine::Runtime> RoomMidPlay() {
    app::ResetGameState();
    engine::RuntimeOptions o;
    o.assetsDir = TIDY_BENCH_ASSETS;
    o.saveDir = std::filesystem::temp_directory_path() / ("tidyrooms-bench-" + std::to_string(::getpid()));
    o.seed = 8;
    auto rt = std::make_unique<engine::Runtime>(o, app::MakeRegistry());
    rt->Settings().SetInt("TUTORIAL", 1);
    app::Autoplay player(*rt, nullptr);
    if (!game::Boot(*rt, 8)) return nullptr;
    while (!player.Result().over && rt->GetTime().Seconds() < 200 &&
           (player.Result().totalTasks == 0 || 2 * player.Result().tasksDone < player.Result().totalTasks))
        rt->Step(16'667);
    return player.Result().over ? nullptr : std::move(rt);
}

void BM_DrawRoomFrame(benchmark::State& state) {
    auto display = OpenOffscreen(state);
    if (!display) return;
    auto rt = RoomMidPlay();
    if (!rt) {
        state.SkipWithError("room 8 did not reach mid-play");
        return;
    }
    engine::DrawFrame(*rt, display->Drawing()); // textures made once, outside the measure
    for (auto _ : state) engine::DrawFrame(*rt, display->Drawing());
}
BENCHMARK(BM_DrawRoomFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DrawFloorFrame(benchmark::State& state) {
    auto display = OpenOffscreen(state);
    if (!display) return;
    bench::FloorFrame floor(display->Drawing());
    if (!floor.Ready()) {
        state.SkipWithError("the floor's texture cannot be made");
        return;
    }
    for (auto _ : state) floor.Draw();
}
BENCHMARK(BM_DrawFloorFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
