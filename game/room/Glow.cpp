/*
 * Places the highlight over the active item after the frame's updates, and flies particle bursts
 * between two points. Items set and clear Glow::ActiveItem; ShootPS picks a free particle system
 * and MovePS runs its flight. The per-system flags mark which ones are flying, and they also feed
 * RoomScene::bTaskAnim when a flight is over.
 */
#include "game/room/Glow.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "game/room/CleaningTool.h"
#include "game/room/Item.h"
#include "game/room/RoomScene.h"

namespace game {

void ParticlesController::Describe(engine::ComponentRegistry& registry) {
    registry.Register<ParticlesController>("ParticlesController")
        .Field("PS1", &ParticlesController::PS1)
        .Field("PS2", &ParticlesController::PS2)
        .Field("PS3", &ParticlesController::PS3);
}

void Glow::Describe(engine::ComponentRegistry& registry) {
    registry.Register<Glow>("Glow")
        .Field("glowRectTransform", &Glow::glowRectTransform)
        .Field("imgGlow", &Glow::imgGlow);
}

using engine::Vec3;

void Glow::Start() { imgGlow = GetComponent<engine::Image>(); }

void Glow::LateUpdate() {
    if (!imgGlow) return;
    // A destroyed item reads as null here, so the highlight goes out even if nobody released it.
    engine::Object* item = ActiveItem.Get();
    imgGlow->SetEnabled(item != nullptr);
    if (item) GetTransform().SetPosition(item->GetTransform().Position());
}

engine::ParticleSystem* ParticlesController::System(int k) const { return (k == 1 ? PS1 : k == 2 ? PS2 : PS3).Get(); }

bool& ParticlesController::Active(int k) { return k == 1 ? bPS1Active : k == 2 ? bPS2Active : bPS3Active; }

void ParticlesController::Start() {
    // The child count of PS1 is used for all three systems; a missing child is skipped.
    const size_t children = PS1 ? PS1->GetTransform().ChildCount() : 0;
    for (int k = 1; k <= 3; ++k) {
        engine::ParticleSystem* ps = System(k);
        if (!ps) continue;
        ps->SetSortingLayer("TOOL");
        for (size_t i = 0; i < children; ++i) {
            engine::Transform* child = ps->GetTransform().GetChild(i);
            if (!child) continue;
            if (auto* r = child->GetObject().GetComponent<engine::Renderer>()) r->SetSortingLayer("TOOL");
        }
        ps->Stop(true);
    }
}

void ParticlesController::ShootPS(Vec3 startPos, Vec3 endPos) {
    startPos.z = -1;
    endPos.z = -1;
    // The first idle system takes the burst. With all three flying the request is dropped, not
    // queued.
    if (!bPS1Active) StartRoutine(MovePS1(startPos, endPos));
    else if (!bPS2Active) StartRoutine(MovePS2(startPos, endPos));
    else if (!bPS3Active) StartRoutine(MovePS3(startPos, endPos));
}

engine::Routine ParticlesController::MovePS(int k, Vec3 start, Vec3 end) {
    engine::ParticleSystem* ps = System(k);
    Active(k) = true;
    if (k == 1 && ps) ps->GetTransform().SetPosition(start);
    co_await engine::WaitForEndOfFrame();
    // The system is looked up again after each wait, as it may have been destroyed in between.
    ps = System(k);
    if (ps) ps->Play(true);
    float t = 0;
    do {
        if ((ps = System(k))) ps->GetTransform().SetPosition(engine::LerpUnclamped(start, end, t));
        // Progress grows by 2 per second, so a flight lasts about half a second whatever the
        // distance or frame rate.
        t += 2 * Engine().GetTime().DeltaTime();
        co_await engine::WaitForEndOfFrame();
    } while (t < 1);
    if ((ps = System(k))) {
        // The last step in the loop falls short of 1, so the end point is set exactly.
        ps->GetTransform().SetPosition(end);
        ps->Stop(true);
    }
    // Freed before the wait, so a new burst can already use this system.
    Active(k) = false;
    co_await engine::WaitForSeconds(CleaningTool::bCleaning ? 0.7f : 0.3f);
    // Worked out from all the flags rather than just cleared: another burst, tool or item may
    // still be busy, and then the last one to finish clears it.
    RoomScene::bTaskAnim = bPS1Active || bPS2Active || bPS3Active || CleaningTool::bCleaning || Item::bCleaning;
}

} // namespace game
