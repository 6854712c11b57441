#include "tests/engine/EngineTest.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"

namespace tidytest {
namespace {

using engine::Vec2;
using engine::Vec3;
using Names = std::vector<std::string>;

// The Pointer fixture: world sprites A (x -3.5..-2.5), Front over A's right part (x -3.1..-2.1,
// drawn in front), a Ghost collider inside A that draws nothing, and B at x 3; a canvas in
// front of the world with a Cover image over B, an inactive full-screen Blocker and PopUp.
class InputTest : public EngineTest {
protected:
    void SetUp() override {
        game.Load("Pointer");
        Events().clear();
    }
    Vec2 Screen(Vec3 world) { return engine::Camera::Main()->WorldToScreenPoint(world).XY(); }
    // The taps delivered by one tap at a world point.
    Names TapsAt(Vec3 world) {
        Events().clear();
        game.Tap(world);
        Names taps;
        for (auto& e : Events())
            if (e.ends_with(":Tap")) taps.push_back(e);
        return taps;
    }
    engine::Input& input() { return engine::GetInput(); }
};

TEST_F(InputTest, PressAndReleaseIsATapUntilThePointerMovesPastTheThreshold) {
    struct Case {
        const char* name;
        Vec3 press;
        Vec2 move;    // pixels, sent as a move unless zero
        Vec2 release; // pixels from the press
        Names events;
    } cases[] = {
        {"still", {-3.3f, 0}, {0, 0}, {0, 0}, {"A:Down", "A:Up", "A:Tap"}},
        {"within the threshold", {-3.3f, 0}, {6, 7}, {6, 7}, {"A:Down", "A:Up", "A:Tap"}},
        {"past it", {-3.3f, 0}, {8, 7}, {8, 7}, {"A:Down", "A:BeginDrag", "A:Drag", "A:Up", "A:EndDrag"}},
        {"released far away with no move",
         {-3.3f, 0},
         {0, 0},
         {0, 40},
         {"A:Down", "A:BeginDrag", "A:Drag", "A:Up", "A:EndDrag"}},
        {"released over another object", {-3.15f, 0}, {9, 0}, {9, 0}, {"A:Down", "A:Exit", "A:Up"}},
    };
    for (const Case& c : cases) {
        Events().clear();
        Vec2 at = Screen(c.press);
        input().PointerDown(at);
        game.StepFrames(1);
        if (c.move != Vec2{0, 0}) input().PointerMove(at + c.move);
        game.StepFrames(1);
        input().PointerUp(at + c.release);
        game.StepFrames(1);
        EXPECT_EQ(Events(), c.events) << c.name;
    }
}

TEST_F(InputTest, ADragStaysWithThePressedObjectAfterItLeavesIt) {
    auto* a = game.Get("World/A").GetComponent<PointerProbe>();
    game.Drag(Vec3{-3.3f, 0}, "World/B", 0.2); // A's middle is under Front
    // Ten frames of moves (0.2 s at 0.02 s); the first one is already off A, over Front.
    Names expected{"A:Down", "A:Exit", "A:BeginDrag"};
    for (int i = 0; i < 10; ++i) expected.push_back("A:Drag");
    expected.insert(expected.end(), {"A:Up", "A:EndDrag"});
    EXPECT_EQ(Events(), expected) << "B and Front get nothing, and no tap follows the drag";
    ASSERT_FALSE(a->drags.empty());
    EXPECT_EQ(a->drags.back().position, Screen({3, 0, 0}));
    EXPECT_EQ(a->drags.back().pressPosition, Screen({-3.3f, 0, 0}));
}

TEST_F(InputTest, ABlockingGroupCatchesThePointerAndAPopUpInFrontStillGetsIt) {
    game.Get("Canvas").GetTransform().Find("Blocker")->GetObject().SetActive(true);
    EXPECT_TRUE(TapsAt({-3.3f, 0}).empty()) << "nothing behind the blocker";
    EXPECT_TRUE(Events().empty());

    game.Get("Canvas").GetTransform().Find("PopUp")->GetObject().SetActive(true);
    auto* probe = game.Get("World/B").GetComponent<Probe>();
    game.Tap("Canvas/PopUp/Label");
    EXPECT_EQ(probe->calls, Names{"Ping"}) << "a tap on the label reaches the pop-up's button";

    game.Get("Canvas/Blocker").GetComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(TapsAt({-3.3f, 0}), Names{"A:Tap"}) << "a group that does not block lets it through";
}

TEST_F(InputTest, SwitchedOffHandlersAndCollidersTakeNothingAndTheNextOneInLineDoes) {
    EXPECT_EQ(TapsAt({-2.8f, 0}), Names{"front:Tap"}) << "drawn in front of A";
    game.Get("World/Front").GetComponent<engine::Collider2D>()->SetEnabled(false);
    EXPECT_EQ(TapsAt({-2.8f, 0}), Names{"A:Tap"}) << "a sprite without an enabled collider is not hit";

    game.Get("World/A").GetComponent<PointerProbe>()->SetEnabled(false);
    EXPECT_EQ(TapsAt({-3.3f, 0}), Names{"world:Tap"}) << "the handler on a parent";

    game.Get("World/A").GetComponent<engine::Collider2D>()->SetEnabled(false);
    EXPECT_EQ(TapsAt({-3.3f, 0}), Names{"ghost:Tap"}) << "a collider that draws nothing comes last";
    game.Get("World/Ghost").SetActive(false);
    EXPECT_TRUE(TapsAt({-3.3f, 0}).empty());
}

TEST_F(InputTest, AMissTakesThePickableWithinHalfTheFingerSize) {
    struct Case {
        Vec3 at;
        Names taps;
    } cases[] = {
        {{-1.8f, 0}, {"front:Tap"}}, // 0.3 right of Front's edge
        {{-3.7f, 0}, {"A:Tap"}},     // 0.2 left of A's
        {{-1.55f, 0}, {}},           // 0.55 from Front: out of reach
    };
    for (const Case& c : cases) EXPECT_EQ(TapsAt(c.at), c.taps) << "at x " << c.at.x;
}

TEST_F(InputTest, AUiGraphicInFrontOfAWorldColliderWins) {
    EXPECT_EQ(TapsAt({3, 0}), Names{"cover:Tap"});
    game.Get("Canvas/Cover").GetComponent<engine::Image>()->raycastTarget = false;
    EXPECT_EQ(TapsAt({3, 0}), Names{"B:Tap"});
}

TEST_F(InputTest, TheBackKeyReadsAsDownForOneFrame) {
    auto* watcher = Make("Watcher").AddComponent<KeyWatcher>();
    game.StepFrames(1);
    game.PressBack();
    game.StepFrames(1);
    input().KeyDown(engine::Key::Back);
    input().KeyDown(engine::Key::Back);
    game.StepFrames(2);
    EXPECT_EQ(watcher->backDown, (std::vector<bool>{false, true, false, true, false}));
}

} // namespace
} // namespace tidytest
