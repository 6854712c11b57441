// The glide items and tools move by: each step covers a growing fraction of the remaining way
// (the fraction grows by `step`), one step every `interval` seconds, until the fraction reaches 1.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

// The single-precision numbers just below 0.1 and 0.2: ten and six steps.
inline constexpr float TenSteps = 0.099999994f;
inline constexpr float SixSteps = 0.19999999f;

engine::Routine Glide(engine::Ref<engine::Object> mover, engine::Vec3 target, float step, float interval = 0.02f);

} // namespace game
