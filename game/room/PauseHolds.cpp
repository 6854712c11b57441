/*
 * Numbers the holds, so a delayed release that carries an older number changes nothing: after Hold
 * gives serial 1 and token 1, another Hold gives 2, and Release(1) leaves the room paused.
 */
#include "game/room/PauseHolds.h"

namespace game {

void PauseHolds::Hold() {
    paused_ = true;
    ++serial_;
}

PauseHolds::Token PauseHolds::ReleaseComing() {
    releasing_ = serial_;
    return serial_;
}

void PauseHolds::Release(Token token) {
    if (token == serial_) paused_ = false;
}

bool PauseHolds::Free() const { return !paused_ || releasing_ == serial_; }

bool PauseHolds::HoldFor(Owner owner) {
    if (!Free()) return false;
    Hold();
    owned_[Index(owner)] = true;
    return true;
}

bool PauseHolds::LetGo(Owner owner) {
    const bool held = owned_[Index(owner)];
    owned_[Index(owner)] = false;
    return held;
}

} // namespace game
