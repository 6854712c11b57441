// The highlight that follows the item the player is working on, and the particle bursts that
// fly from a finished item to the task counter (three systems, so up to three fly at once).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Widgets.h"

namespace game {

class Glow : public engine::Component {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    engine::Ref<engine::Object> glowRectTransform;
    engine::Ref<engine::Image> imgGlow;
    // The item being highlighted; none when nothing is.
    engine::Ref<engine::Object> ActiveItem;

    void Start() override;
    void LateUpdate() override;
};

class ParticlesController : public engine::Component {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    engine::Ref<engine::ParticleSystem> PS1, PS2, PS3;
    bool bPS1Active = false, bPS2Active = false, bPS3Active = false;
    engine::Vec3 ps1Start, ps1End, ps2Start, ps2End, ps3Start, ps3End;

    void Start() override;
    void ShootPS(engine::Vec3 startPos, engine::Vec3 endPos);
    engine::Routine MovePS1(engine::Vec3 start, engine::Vec3 end) { return MovePS(1, start, end); }
    engine::Routine MovePS2(engine::Vec3 start, engine::Vec3 end) { return MovePS(2, start, end); }
    engine::Routine MovePS3(engine::Vec3 start, engine::Vec3 end) { return MovePS(3, start, end); }

private:
    // The first system is placed on the start point before it plays; the other two start where
    // they were left and reach the start point with their first step.
    engine::Routine MovePS(int system, engine::Vec3 start, engine::Vec3 end);
    engine::ParticleSystem* System(int k) const;
    bool& Active(int k);
};

} // namespace game
