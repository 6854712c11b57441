/*
 * Routines that move an object in timed steps and stop quietly once the object is gone.
 */
#include "game/room/Glide.h"

namespace game {

engine::Routine Glide(engine::Ref<engine::Object> mover, engine::Vec3 target, float step, float interval) {
    float f = 0;
    // The mover is checked again after each wait, as it may vanish meanwhile. The step must be
    // positive or the loop would not end.
    while (f < 1 && mover) {
        f += step;
        engine::Transform& t = mover->GetTransform();
        // The fraction applies to what is left, so the motion eases in: from 0 to 10 with SixSteps
        // the positions are about 2, 5.2, 8.08, 9.62, 10.
        t.SetPosition(engine::LerpUnclamped(t.Position(), target, f));
        co_await engine::WaitForSeconds(interval);
    }
}

engine::Routine Wiggle(engine::Ref<engine::Object> mover, float width) {
    if (!mover) co_return;
    const engine::Vec3 from = mover->GetTransform().Position();
    for (float offset : WiggleOffsets) {
        if (!mover) co_return;
        // Offsets count from the starting point, not the current one, so the final 0 returns the
        // mover exactly.
        mover->GetTransform().SetPosition({from.x + offset * width, from.y, from.z});
        co_await engine::WaitForSeconds(WiggleInterval);
    }
}

} // namespace game
