// Baseline figures of the engine core: routines, lookups, template instantiation.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <filesystem>
#include <unistd.h>

#include "app/Startup.h"
#include "engine/core/Component.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"

namespace {

struct Waiter : engine::Component {
    engine::Routine Glide() {
        for (int i = 0; i < 10; ++i) co_await engine::WaitForSeconds(0.02f);
    }
};

using bench::MakeEngineRuntime;

// Starting N ten-step glides and running them to the end.
void BM_RoutinesStartAndResume(benchmark::State& state) {
    auto rt = MakeEngineRuntime();
    auto* w = rt->CreateObject("W")->AddComponent<Waiter>();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) w->StartRoutine(w->Glide());
        rt->RunFrames(11);
    }
    state.SetItemsProcessed(state.iterations() * n * 10);
}
BENCHMARK(BM_RoutinesStartAndResume)->Arg(100)->Arg(1000);

// A path lookup that has to walk a tree eight levels deep and ten wide.
void BM_FindPathInDeepTree(benchmark::State& state) {
    auto rt = MakeEngineRuntime();
    engine::Transform* parent = nullptr;
    for (int depth = 0; depth < 8; ++depth) {
        engine::Transform* next = nullptr;
        for (int i = 0; i < 10; ++i) {
            auto* o = rt->CreateObject("N" + std::to_string(i), parent);
            if (i == 9) next = &o->GetTransform();
        }
        parent = next;
    }
    for (auto _ : state) benchmark::DoNotOptimize(rt->Find("N9/N9/N9/N9/N9/N9/N9/N9"));
}
BENCHMARK(BM_FindPathInDeepTree);

// Instantiating a template of ten objects (from the content catalogue) and destroying it.
void BM_InstantiateTenObjectTemplate(benchmark::State& state) {
    auto rt = MakeEngineRuntime();
    for (auto _ : state) {
        engine::Object* o = rt->Instantiate("Things/Ten");
        rt->Destroy(o);
        rt->RunFrames(1);
    }
}
BENCHMARK(BM_InstantiateTenObjectTemplate);

} // namespace

BENCHMARK_MAIN();
