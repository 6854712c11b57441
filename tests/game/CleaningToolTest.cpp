// The three cleaning tools in a real room: strokes over one and two pieces of dirt, where each tool
// scrubs, using a tool up, one tool out at a time, the overlap at a collider's edge and the time
// running out while a tool is held.
#include <gtest/gtest.h>

#include "engine/physics/Physics2D.h"
#include "engine/ui/Widgets.h"
#include "tests/game/GameTestSupport.h"

namespace tidytest {
namespace {

using engine::Vec3;
using game::CleaningTool;
using game::GameData;
using game::RoomScene;

class CleaningToolTest : public RoomTest {
protected:
    engine::Object& Either(const std::string& a, const std::string& b) { return Game().Find(a) ? Obj(a) : Obj(b); }
    bool InactiveMarkShown(int slot) {
        auto* image = Obj("ToolSlot" + std::to_string(slot) + "/toolInactive").GetComponent<engine::Image>();
        return image && image->Enabled();
    }
    static bool ColliderOn(engine::Object& o) { return o.GetComponent<engine::Collider2D>()->Enabled(); }
    bool InSlot(game::CleaningTool& tool, int slot) {
        const engine::Transform* parent = tool.GetTransform().Parent();
        return parent && parent->GetObject().Name() == "Tool0" + std::to_string(slot) + "Mask" &&
               engine::Distance(tool.GetTransform().Position(), tool.StartPosition) < 1e-5f;
    }
};

// Room 1's two cobwebs hang far apart: the second one's anchor is moved next to the first, so that
// one stroke of the duster covers both.
TEST_F(CleaningToolTest, OneStrokeOverTwoCobwebsCleansBothAndUsesTheDusterUp) {
    StartRoom(1, 1, Store::TutorialDone);
    CleaningTool& duster = Tool("Duster");
    engine::Object& first = Either(Anchor("A1/Cobweb"), Anchor("A3/Cobweb"));
    engine::Object& second = Obj(Anchor("A2/Cobweb"));
    engine::Transform& a2 = Obj(Anchor("A2")).GetTransform();
    const Vec3 p1 = first.GetTransform().Position();
    a2.SetPosition({p1.x + 0.3f, p1.y, a2.Position().z});
    const Vec3 drop{p1.x + 0.15f, p1.y, 0};
    auto found = engine::Physics2D::OverlapCircleAll(drop.XY(), 0.5f, engine::LayerMask({"Tool1Interact"}));
    ASSERT_EQ(found.size(), 2u);
    const Vec3 cleaningPoint = found.back()->GetTransform().Position() + Vec3{-0.2f, 0, 0};
    ASSERT_EQ(RoomScene::ToolActionsLeft[0], 2);

    Drag("Duster", drop);
    EXPECT_EQ(RoomScene::ToolActionsLeft[0], 0);
    EXPECT_TRUE(duster.bIskoriscen);
    EXPECT_FALSE(ColliderOn(first));
    EXPECT_FALSE(ColliderOn(second));
    Seconds(0.2);
    ExpectNear(duster.GetTransform().Position(), cleaningPoint);
    EXPECT_FALSE(InactiveMarkShown(1)) << "not while it is out";

    Seconds(3);
    EXPECT_TRUE(InSlot(duster, 1));
    EXPECT_TRUE(InactiveMarkShown(1));
    EXPECT_EQ(CleaningTool::activeToolNo, 0);
    EXPECT_EQ(GameData::CompletedTasks, 2);
    EXPECT_EQ(Game().Find(Anchor("A2/Cobweb")), nullptr);

    Hold("Duster", Vec3{0, 0, 0});
    EXPECT_EQ(CleaningTool::activeToolNo, 0) << "a used-up tool stays in its slot";
    EXPECT_TRUE(InSlot(duster, 1));
    Release();
    EXPECT_EQ(errors, 0);
}

TEST_F(CleaningToolTest, EachToolScrubsAtItsOwnPlaceBesideTheDirtAndComesHome) {
    struct Case {
        const char* tool;
        int slot;
        const char* dirt;
        Vec3 offset;
    } cases[] = {{"Brush", 2, "A8/Dirt", {0, 0.3f, 0}}, {"Sponge", 3, "A6/Stain", {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        StartRoom(1, 1, Store::TutorialDone);
        CleaningTool& tool = Tool(c.tool);
        const Vec3 dirt = Pos(Anchor(c.dirt));
        ASSERT_EQ(RoomScene::ToolActionsLeft[c.slot - 1], 2);
        Drag(c.tool, Anchor(c.dirt));
        EXPECT_EQ(RoomScene::ToolActionsLeft[c.slot - 1], 1);
        EXPECT_EQ(CleaningTool::activeToolNo, c.slot);
        Seconds(0.2);
        ExpectNear(tool.GetTransform().Position(), dirt + c.offset);
        Seconds(3);
        EXPECT_TRUE(InSlot(tool, c.slot));
        EXPECT_EQ(CleaningTool::activeToolNo, 0);
        EXPECT_FALSE(tool.bIskoriscen);
        EXPECT_FALSE(InactiveMarkShown(c.slot));
        EXPECT_EQ(GameData::CompletedTasks, 1);
    }
}

// While the sponge is out (held, cleaning, flying home) the duster stays in its slot and no item
// answers a tap or a drag. One finger cannot touch anything else while it holds the sponge, so
// that phase calls the handlers directly.
TEST_F(CleaningToolTest, WhileOneToolIsOutNoOtherToolOrItemAnswers) {
    StartRoom(1, 1, Store::TutorialDone);
    CleaningTool& duster = Tool("Duster");
    game::Item& picture = ItemOf("Picture1");
    game::Item& candle = ItemOf("Candle");
    auto nothingAnswered = [&](const char* phase) {
        EXPECT_TRUE(InSlot(duster, 1)) << phase;
        EXPECT_FALSE(duster.bDrag) << phase;
        EXPECT_FALSE(picture.bTaskCompleted) << phase;
        EXPECT_FALSE(candle.bDrag) << phase;
        ExpectNear(candle.GetTransform().Position(), candle.StartPosition);
        EXPECT_EQ(CleaningTool::activeToolNo, 3) << phase << ": still out";
    };
    auto probe = [&](const char* phase) {
        Hold("Duster", Vec3{0, 0, 0}, 1);
        Release();
        Tap("Picture1");
        Hold("Candle", Anchor("E8"), 1);
        Release();
        nothingAnswered(phase);
    };

    Hold("Sponge", Vec3{0, 0, 0});
    const engine::PointerEvent none{};
    duster.OnBeginDrag(none);
    picture.OnPointerTap(none);
    candle.OnBeginDrag(none);
    nothingAnswered("held");
    Release();
    probe("flying home");
    Seconds(1);

    Drag("Sponge", Anchor("A6/Stain"));
    ASSERT_TRUE(CleaningTool::bCleaning);
    probe("cleaning");
    Seconds(3);
    EXPECT_EQ(CleaningTool::activeToolNo, 0);
    Tap("Picture1");
    EXPECT_TRUE(picture.bTaskCompleted) << "home again: the room answers";
}

// The query looks for colliders overlapping the tool's 0.5 circle, not only those under its middle.
TEST_F(CleaningToolTest, ADropBesideTheDirtFindsItWhenTheCircleOverlapsItsCollider) {
    for (auto [gap, found] : {std::pair{0.45f, true}, std::pair{0.55f, false}}) {
        SCOPED_TRACE(gap);
        StartRoom(1, 1, Store::TutorialDone);
        engine::Object& dirt = Obj(Anchor("A8/Dirt"));
        engine::Vec2 min, max;
        dirt.GetComponent<engine::Collider2D>()->WorldBounds(min, max);
        Drag("Brush", Vec3{max.x + gap, (min.y + max.y) / 2, 0});
        EXPECT_EQ(RoomScene::ToolActionsLeft[1], found ? 1 : 2);
        EXPECT_EQ(ColliderOn(dirt), !found);
        EXPECT_EQ(errors, found ? 0 : 1);
    }
}

// A second return started while the tool flies home ends after its first frame; the one flight
// brings the tool into its slot.
TEST_F(CleaningToolTest, AReturnStartedWhileTheToolFliesHomeEndsAfterItsFirstFrame) {
    StartRoom(1, 1, Store::TutorialDone);
    CleaningTool& sponge = Tool("Sponge");
    Drag("Sponge", Vec3{0, 0, 0}); // no dirt there: it flies home
    Step();
    ASSERT_TRUE(sponge.bMovingBack);
    sponge.StartMoveBack();
    Step();
    EXPECT_EQ(sponge.GetRuntime().Routines().CountFor(sponge, "MoveBack"), 1);
    Seconds(0.5);
    EXPECT_TRUE(InSlot(sponge, 3));
    EXPECT_FALSE(sponge.bMovingBack);
}

// The release after the time-out does nothing: the tool is home by then and its slot stays as it
// is; a tool whose drag was refused brings no tool home.
TEST_F(CleaningToolTest, WhenTimeRunsOutWhileAToolIsHeldItFliesHomeAndTheReleaseDoesNothing) {
    StartRoom(1, 1, Store::TutorialDone);
    CleaningTool& sponge = Tool("Sponge");
    engine::Object& stain = Obj(Anchor("A6/Stain"));
    auto slotShown = [&] {
        engine::Object& slot = Obj("Tool03Mask");
        return slot.GetComponent<engine::Mask>()->Enabled() && slot.GetComponent<engine::Image>()->Enabled();
    };
    Hold("Sponge", Anchor("A6/Stain"));
    ASSERT_TRUE(sponge.bDrag);
    GameData::bOutOfTime = true;
    Step();
    EXPECT_FALSE(sponge.bDrag);
    Seconds(0.5);
    EXPECT_TRUE(InSlot(sponge, 3));
    EXPECT_EQ(CleaningTool::activeToolNo, 0);
    MoveHeld(Anchor("A6/Stain"));
    Release();
    for (int f = 0; f < 15; ++f) {
        EXPECT_TRUE(slotShown()) << "frame " << f;
        Step();
    }
    EXPECT_TRUE(InSlot(sponge, 3));
    EXPECT_EQ(RoomScene::ToolActionsLeft[2], 2);
    EXPECT_TRUE(ColliderOn(stain));
    EXPECT_EQ(errors, 0);

    GameData::bOutOfTime = false;
    Drag("Sponge", Anchor("A6/Stain"));
    ASSERT_EQ(CleaningTool::activeToolNo, 3);
    Hold("Duster", Vec3{0, 0, 0});
    GameData::bOutOfTime = true;
    Release();
    Seconds(0.3);
    EXPECT_EQ(CleaningTool::activeToolNo, 3) << "the sponge is still out";
    EXPECT_TRUE(InSlot(Tool("Duster"), 1));
    Seconds(3);

    // Time out and release in one frame: the release sends it home.
    GameData::bOutOfTime = false;
    Hold("Sponge", Vec3{0, 0, 0});
    GameData::bOutOfTime = true;
    Release();
    Seconds(0.5);
    EXPECT_TRUE(InSlot(sponge, 3));
    EXPECT_EQ(CleaningTool::activeToolNo, 0);
    EXPECT_TRUE(slotShown());
}

} // namespace
} // namespace tidytest
