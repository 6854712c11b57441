// Figures of the physics queries, the pointer's hit test and the animator, at the sizes of a busy
// room: 300 colliders, 300 things drawn, 100 animators.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <filesystem>
#include <unistd.h>

#include "app/Startup.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputDispatch.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace {

using bench::MakeEngineRuntime;

// 300 boxes of 0.5 on a 20 x 15 grid over the view, every third on layer 2; with sprites when asked.
std::vector<engine::Object*> Room(engine::Runtime& rt, bool sprites) {
    auto* cam = rt.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetLocalPosition({0, 0, -100});
    cam->AddComponent<engine::Camera>();
    auto sprite = engine::LoadSprite("Art/Square");
    std::vector<engine::Object*> items;
    for (int i = 0; i < 300; ++i) {
        auto* o = rt.CreateObject("Item" + std::to_string(i));
        o->GetTransform().SetLocalPosition(
            {-9 + 0.9f * static_cast<float>(i % 20), -5 + 0.7f * static_cast<float>(i / 20), 0});
        o->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
        o->SetLayer(i % 3 == 0 ? 2 : 0);
        if (sprites) o->AddComponent<engine::SpriteRenderer>()->sprite = sprite;
        o->AddComponent<engine::BoxCollider2D>();
        items.push_back(o);
    }
    return items;
}

// A circle query among 300 colliders that have not moved since the last one.
void BM_OverlapCircleAmong300(benchmark::State& state) {
    auto rt = MakeEngineRuntime();
    Room(*rt, false);
    uint32_t mask = state.range(0) ? 1u << 2 : engine::AllLayers;
    float x = -9;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Physics2D::OverlapCircleAll({x, 0}, 0.5f, mask));
        x = x > 9 ? -9 : x + 0.37f;
    }
}
BENCHMARK(BM_OverlapCircleAmong300)->Arg(0)->Arg(1)->ArgName("layerMask");

// Bringing 300 unmoved bodies up to date with their transforms: the part of each query above
// that is paid whether or not anything moved.
void BM_SyncUnmoved300(benchmark::State& state) {
    auto rt = MakeEngineRuntime();
    Room(*rt, false);
    auto& world = rt->Service<engine::PhysicsWorld>();
    for (auto _ : state) world.Sync();
}
BENCHMARK(BM_SyncUnmoved300);

// The same after moving N of them (a dragged item is 1; a room's items gliding back are more).
void BM_OverlapCircleAfterMoves(benchmark::State& state) {
    auto rt = MakeEngineRuntime();
    auto items = Room(*rt, false);
    const auto moved = static_cast<size_t>(state.range(0));
    float dx = 0.01f;
    for (auto _ : state) {
        for (size_t i = 0; i < moved; ++i) {
            auto& t = items[i]->GetTransform();
            t.SetLocalPosition(t.LocalPosition() + engine::Vec3{dx, 0, 0});
        }
        dx = -dx;
        benchmark::DoNotOptimize(engine::Physics2D::OverlapCircleAll({0, 0}, 0.5f));
        rt->RunFrames(1); // the once-a-frame step keeps Box2D's move buffer short
    }
}
BENCHMARK(BM_OverlapCircleAfterMoves)->Arg(0)->Arg(1)->Arg(300);

// The pointer's hit test through a draw list of 300 sprites with colliders.
void BM_RaycastThroughDrawList300(benchmark::State& state) {
    auto rt = MakeEngineRuntime();
    Room(*rt, true);
    engine::PointerDispatcher dispatcher(*rt);
    float x = 100;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dispatcher.Raycast({x, 540}));
        x = x > 1800 ? 100 : x + 37;
    }
}
BENCHMARK(BM_RaycastThroughDrawList300);

// A whole tap (press and release, two hit tests) dispatched in one frame, among 300 sprites.
void BM_TapFrameAmong300(benchmark::State& state) {
    auto rt = MakeEngineRuntime();
    Room(*rt, true);
    engine::Input& input = rt->Service<engine::Input>();
    for (auto _ : state) {
        input.PointerDown({960, 540});
        input.PointerUp({960, 540});
        rt->RunFrames(1);
    }
}
BENCHMARK(BM_TapFrameAmong300);

// 100 animators running a looping state with three tracks, one frame at a time.
void BM_Animators100(benchmark::State& state) {
    auto rt = MakeEngineRuntime();
    for (int i = 0; i < 100; ++i) {
        auto* o = rt->CreateObject("Swayer" + std::to_string(i));
        o->SetActive(false); // the controller is read when it wakes
        o->AddComponent<engine::Animator>()->controller = "Anim/Sway";
        o->SetActive(true);
    }
    for (auto _ : state) rt->RunFrames(1);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Animators100);

} // namespace
