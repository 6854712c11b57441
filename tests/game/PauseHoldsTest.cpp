// The room's pause holds on their own, without a scene: holds, releases by token, and the pauses
// that requests take for themselves.
#include <gtest/gtest.h>

#include "game/room/PauseHolds.h"

namespace tidytest {
namespace {

using game::PauseHolds;
using Owner = PauseHolds::Owner;

TEST(PauseHoldsTest, AReleasePlaysTheRoomOnlyWhenNoNewerHoldCame) {
    bool paused = false;
    PauseHolds holds(paused);
    holds.Hold();
    EXPECT_TRUE(paused);
    const PauseHolds::Token first = holds.ReleaseComing();
    EXPECT_TRUE(paused) << "a release on its way has not played the room yet";
    holds.Release(first);
    EXPECT_FALSE(paused);

    holds.Hold();
    const PauseHolds::Token older = holds.ReleaseComing();
    holds.Hold(); // paused again while the release waits
    holds.Release(older);
    EXPECT_TRUE(paused) << "the newer hold keeps the room paused";
    holds.Release(holds.ReleaseComing());
    EXPECT_FALSE(paused);
}

TEST(PauseHoldsTest, TheRoomIsFreeWhenItPlaysOrOnlyAReleaseIsComing) {
    bool paused = false;
    PauseHolds holds(paused);
    EXPECT_TRUE(holds.Free());
    holds.Hold();
    EXPECT_FALSE(holds.Free());
    (void)holds.ReleaseComing();
    EXPECT_TRUE(holds.Free());
    holds.Hold();
    EXPECT_FALSE(holds.Free()) << "a hold after the release's token holds the room again";

    paused = false; // Free reads the flag, whoever wrote it (a new run resets it)
    EXPECT_TRUE(holds.Free());
    paused = true;
    EXPECT_FALSE(holds.Free());
}

TEST(PauseHoldsTest, ARequestOwnsOnlyThePauseItTook) {
    bool paused = false;
    PauseHolds holds(paused);
    ASSERT_TRUE(holds.HoldFor(Owner::Video));
    EXPECT_TRUE(paused);
    EXPECT_TRUE(holds.HeldBy(Owner::Video));
    EXPECT_FALSE(holds.HoldFor(Owner::MoreApps)) << "the video holds the room";
    EXPECT_FALSE(holds.HeldBy(Owner::MoreApps));
    EXPECT_FALSE(holds.LetGo(Owner::MoreApps)) << "nothing of its own to release";
    EXPECT_TRUE(holds.LetGo(Owner::Video));
    EXPECT_FALSE(holds.LetGo(Owner::Video)) << "let go once";
    EXPECT_TRUE(paused) << "letting go tells the caller to release; it does not play the room itself";

    // Paused by the pause button: a request finds the room held and takes nothing.
    bool held = false;
    PauseHolds button(held);
    button.Hold();
    EXPECT_FALSE(button.HoldFor(Owner::MoreApps));
    // Once the release after a resume is on its way, the request takes the pause, and the
    // release lets it be.
    const PauseHolds::Token resume = button.ReleaseComing();
    EXPECT_TRUE(button.HoldFor(Owner::MoreApps));
    button.Release(resume);
    EXPECT_TRUE(held);
}

} // namespace
} // namespace tidytest
