// The glide items and tools move by: each step covers a growing fraction of the remaining way
// (the fraction grows by `step`), one step every `interval` seconds, until the fraction reaches 1.
// A refused item shakes its head first.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

// The single-precision numbers just below 0.1 and 0.2: ten and six steps.
inline constexpr float TenSteps = 0.099999994f;
inline constexpr float SixSteps = 0.19999999f;

engine::Routine Glide(engine::Ref<engine::Object> mover, engine::Vec3 target, float step, float interval = 0.02f);

// A head-shake: the mover sways sideways about where it is, `width` world units each way and
// less each time, and ends where it began.
inline constexpr float WiggleOffsets[] = {1, -1, 0.6f, -0.6f, 0.3f, 0};
inline constexpr float WiggleInterval = 0.03f;
engine::Routine Wiggle(engine::Ref<engine::Object> mover, float width);

} // namespace game
