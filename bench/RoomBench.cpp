// Figures of a whole room: the game logic's cost per frame while the built-in player plays the
// largest room, building the room scene, and a whole headless autoplay of all eight rooms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "app/Autoplay.h"
#include "bench/BenchSupport.h"
#include "app/Startup.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "game/Game.h"
#include "game/content/ItemsData.h"
#include "game/room/RoomScene.h"
#include "game/state/GameData.h"

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<engine::Runtime> GameRuntime(uint64_t seed) {
    engine::Log::SetConsoleEnabled(false);
    app::ResetGameState();
    engine::RuntimeOptions o;
    o.assetsDir = TIDY_BENCH_ASSETS;
    o.saveDir = std::filesystem::temp_directory_path() / ("tidyrooms-bench-" + std::to_string(::getpid()));
    o.seed = seed;
    auto rt = std::make_unique<engine::Runtime>(o, app::MakeRegistry());
    // Timed as a returning player plays: room 1's tutorial would add its half minute of
    // demonstrations to the autoplay figure.
    rt->Settings().SetInt("TUTORIAL", 1);
    return rt;
}

// The game logic of one frame (the whole frame step: headless draws nothing) in room 8, the
// largest with room 6, while the built-in player plays it to the end.
void BM_RoomFrameUnderAutoplay(benchmark::State& state) {
    std::vector<double> micros;
    for (auto _ : state) {
        auto rt = GameRuntime(8);
        app::Autoplay player(*rt, nullptr);
        (void)game::Boot(*rt, 8);
        while (!player.Result().over && rt->GetTime().Seconds() < 200) {
            auto t0 = Clock::now();
            rt->Step(16'667);
            micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
    }
    state.counters["median_us"] = bench::Percentile(micros, 0.5);
    state.counters["p99_us"] = bench::Percentile(micros, 0.99);
    state.counters["frames"] = static_cast<double>(micros.size());
}
BENCHMARK(BM_RoomFrameUnderAutoplay)->Unit(benchmark::kMillisecond)->Iterations(2);

// Loading the room scene and building room 8 from its table (the first frame's set-up).
void BM_BuildRoomScene(benchmark::State& state) {
    auto rt = GameRuntime(1);
    (void)game::Boot(*rt, std::nullopt);
    game::RoomScene::selectedRoom = 8;
    for (auto _ : state) {
        (void)rt->LoadSceneNow("Room");
        rt->Step(16'667);
    }
}
BENCHMARK(BM_BuildRoomScene)->Unit(benchmark::kMillisecond);

// All eight rooms played headless by the built-in player: game time against wall time.
void BM_AutoplayAllRooms(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        for (int room = 1; room <= game::RoomCount; ++room) {
            auto rt = GameRuntime(static_cast<uint64_t>(room));
            app::Autoplay player(*rt, nullptr);
            (void)game::Boot(*rt, room);
            auto t0 = Clock::now();
            while (!player.Result().over && rt->GetTime().Seconds() < 300) rt->Step(16'667);
            wallSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
            gameSeconds += rt->GetTime().Seconds();
        }
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["wall_s"] = wallSeconds / static_cast<double>(state.iterations());
    state.counters["speedup"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_AutoplayAllRooms)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
