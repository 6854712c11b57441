// The room's feedback: the particle bursts of finished tasks (three at most in the air, and the
// room's task-animation flag they settle) and the glow on the item in hand.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/room/Glow.h"
#include "tests/game/GameTestSupport.h"

namespace tidytest {
namespace {

using engine::Vec3;
using game::CleaningTool;
using game::GameData;
using game::RoomScene;

// Reaches the burst controller through the running room, so StartRoom has to come first in a test.
class FeedbackTest : public RoomTest {
protected:
    RoomScene& Scene() { return *Obj("Main Camera").GetComponent<RoomScene>(); }
    game::ParticlesController& Bursts() { return *Scene().psController; }
    bool AllFlying() {
        auto& b = Bursts();
        return b.bPS1Active && b.bPS2Active && b.bPS3Active;
    }
    // Not the opposite of AllFlying: with one or two bursts in the air both return false.
    bool NoneFlying() {
        auto& b = Bursts();
        return !b.bPS1Active && !b.bPS2Active && !b.bPS3Active;
    }
};

TEST_F(FeedbackTest, FourTasksInHalfASecondFlyThreeBurstsAndTheFourthNone) {
    StartRoom(1, 1, Store::TutorialDone);
    // The fourth start lies about 7.2 units from the nearest other one, so a burst moved there for
    // the fourth task would show up in the distance check below.
    const Vec3 starts[] = {{-6, -3, 0}, {-3, -3, 0}, {0, -3, 0}, {7, -4.5f, 0}};
    for (const Vec3& at : starts) {
        Scene().TaskCompleted(at);
        Step(3);
    }
    EXPECT_TRUE(AllFlying());
    EXPECT_EQ(GameData::CompletedTasks, 4) << "the fourth task still counts";
    auto& b = Bursts();
    // Looks on each of 30 frames, since a single look at the end could miss a burst that jumped to
    // the fourth start and flew on.
    for (int f = 0; f < 30; ++f) {
        for (auto* ps : {b.PS1.Get(), b.PS2.Get(), b.PS3.Get()})
            EXPECT_GT(engine::Distance(ps->GetTransform().Position(), {starts[3].x, starts[3].y, -1}), 2)
                << "frame " << f;
        Step();
    }
    Seconds(1);
    ASSERT_TRUE(NoneFlying());
    EXPECT_FALSE(RoomScene::bTaskAnim);
    // The same spot as the task that got no burst: now that all three are free, it gets one.
    Scene().TaskCompleted(starts[3]);
    EXPECT_TRUE(b.bPS1Active && !b.bPS2Active && !b.bPS3Active) << "a task with nothing in the air uses the first";
}

// The flag is set aside as the burst lands, to see when the burst settles it again.
TEST_F(FeedbackTest, ABurstLandingWhileAToolCleansWaitsLongerAndKeepsTheTaskAnimationUp) {
    StartRoom(1, 1, Store::TutorialDone);
    auto& b = Bursts();
    CleaningTool::bCleaning = true;
    b.ShootPS({0, 0, 0}, {5, 4, 0});
    // The cap of 100 frames turns a burst that never lands into a failed assertion instead of an
    // endless loop.
    for (int f = 0; b.bPS1Active && f < 100; ++f) Step();
    ASSERT_FALSE(b.bPS1Active);
    RoomScene::bTaskAnim = false;
    Seconds(0.4);
    EXPECT_FALSE(RoomScene::bTaskAnim) << "a tool is cleaning: not settled after 0.3 s";
    Seconds(0.4);
    EXPECT_TRUE(RoomScene::bTaskAnim) << "settled after 0.7 s, up while the tool cleans";

    CleaningTool::bCleaning = false;
    Seconds(1);
    EXPECT_TRUE(RoomScene::bTaskAnim) << "only a burst lowers it";
    // With no tool cleaning, landing and settling both fit in the second that follows, and this
    // time the flag goes down.
    b.ShootPS({0, 0, 0}, {5, 4, 0});
    Seconds(1);
    EXPECT_FALSE(RoomScene::bTaskAnim);
}

TEST_F(FeedbackTest, TheGlowFollowsTheItemInHandAndGoesWhenItIsHomePlacedOrDestroyed) {
    StartRoom(1, 1, Store::TutorialDone);
    game::Glow& glow = *Obj("GLOW").GetComponent<game::Glow>();
    // A missing image counts as hidden, just like a disabled one.
    auto shown = [&] { return glow.imgGlow && glow.imgGlow->Enabled(); };
    auto onItem = [&](const game::Item& item) {
        ExpectNear(glow.GetTransform().Position(), item.GetTransform().Position());
    };
    game::Item& candle = ItemOf("Candle");
    EXPECT_FALSE(shown());

    Hold("Candle", Vec3{0, 0, 0});
    EXPECT_TRUE(shown());
    onItem(candle);
    MoveHeld(Vec3{1, -1, 0});
    onItem(candle);
    Release();
    Step();
    EXPECT_TRUE(candle.bMovingBack);
    EXPECT_FALSE(shown()) << "gone as it glides home";
    // Lets the candle finish its way home, so that the next drag presses it at rest.
    Seconds(0.5);

    Drag("Candle", Anchor("E8"));
    Step(3);
    ASSERT_TRUE(candle.bTaskCompleted);
    EXPECT_TRUE(shown()) << "on it while it snaps";
    onItem(candle);
    Seconds(0.5);
    EXPECT_FALSE(shown()) << "gone once it is placed";

    // The candle is placed by now, so the destroy case takes another item. The palm reference must
    // not be used once its object is gone.
    game::Item& palm = ItemOf("PalmTree");
    Hold("PalmTree", Vec3{0, 0, 0});
    ASSERT_TRUE(shown());
    engine::Engine().Destroy(&palm.GetObject());
    Step(2);
    EXPECT_FALSE(shown()) << "gone with the item, without a release";
    // The finger is still down although its item is gone; this ends the gesture.
    Release();
}

} // namespace
} // namespace tidytest
