/*
 * Checks the menus' helper components on small object trees built in code, and the press behaviour
 * of a button in the real home scene. SnapList assembles a complete snapping list with canvas,
 * viewport, elements and step buttons; its tests place the content, let time pass and read back
 * position, focus and scale. The remaining tests cover a list that sizes itself to its children, a
 * frame rate display and the text markup used for logging. Time passes only through the steps a
 * test makes, so the positions and delays can be given as exact numbers.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/base/RichText.h"
#include "engine/input/Input.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widgets.h"
#include "game/menus/ScrollRectSnapController.h"
#include "game/menus/StringLoggingExtensions.h"
#include "game/menus/UiHelpers.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

using game::ScrollRectSnapController;

// Returns the new rectangle so that a caller can go on to place it.
engine::RectTransform& Rect(engine::Object& o, engine::Vec2 size) {
    auto* rt = o.AddComponent<engine::RectTransform>();
    rt->sizeDelta = size;
    return *rt;
}

// A horizontal list of n elements 300 wide with 50 between them, in a canvas of its own.
struct SnapList {
    // The elements measure 300 along the list in both directions, so a vertical list has the same
    // snap points as a horizontal one.
    explicit SnapList(TestGame& g, int n, bool horizontal = true) {
        engine::Runtime& r = g.Runtime();
        engine::Object* canvas = r.CreateObject("ListCanvas");
        // At this scale the canvas of 1920 by 1080 covers 19.2 by 10.8 world units. Local
        // positions in the list stay in canvas units.
        canvas->GetTransform().SetLocalScale({0.01f, 0.01f, 1});
        Rect(*canvas, {1920, 1080});
        canvas->AddComponent<engine::Canvas>();
        viewport = r.CreateObject("Viewport", &canvas->GetTransform());
        // Wider than one element on purpose: the controller is expected to shrink the viewport to
        // a single cell of 300 by 200.
        Rect(*viewport, {800, 200});
        view = viewport->AddComponent<engine::ScrollRect>();
        content = r.CreateObject("Content", &viewport->GetTransform());
        // Kept inactive while it is filled. The controller sets itself up when the content is
        // activated at the end, and by then needs its sizes, elements and buttons; activating
        // earlier would have it measure an unfinished list.
        content->SetActive(false);
        Rect(*content, {100, 100}).SetAnchoredPosition({0, 0});
        view->content = content->GetComponent<engine::RectTransform>();
        content->AddComponent<engine::GridLayoutGroup>()->cellSize = {0, 0};
        snap = content->AddComponent<ScrollRectSnapController>();
        snap->horizontalList = horizontal;
        snap->cellSizeX = horizontal ? 300 : 200;
        snap->cellSizeY = horizontal ? 200 : 300;
        snap->spacing = 50;
        snap->focusedElementScale = 1.2f;
        snap->unfocusedElementsScale = 1;
        for (int i = 0; i < n; ++i) Rect(*r.CreateObject("E" + std::to_string(i), &content->GetTransform()), {10, 10});
        // Both buttons get an Image besides the Button, because greying out is done on the image's
        // alpha.
        for (const char* name : {"Back", "Forward"}) {
            engine::Object* b = r.CreateObject(name, &canvas->GetTransform());
            Rect(*b, {100, 100});
            b->AddComponent<engine::Image>();
            b->AddComponent<engine::Button>();
            (std::string(name) == "Back" ? snap->backwardButton : snap->forwardButton) = engine::Ref<engine::Object>(b);
        }
        content->SetActive(true);
    }
    // Places the content along the list's own axis. Clearing `lerping` stops a snap still under
    // way, which would otherwise pull the content off the position just set.
    void Put(float x) {
        content->GetTransform().SetLocalPosition({snap->horizontalList ? x : 0, snap->horizontalList ? 0 : x, 0});
        snap->lerping = false;
    }
    // The position along the list's axis, so it is y for a vertical list.
    float X() const {
        engine::Vec3 p = content->GetTransform().LocalPosition();
        return snap->horizontalList ? p.x : p.y;
    }
    float ScaleOf(int i) const { return content->GetTransform().GetChild(static_cast<size_t>(i))->LocalScale().x; }
    engine::Object* viewport;
    engine::Object* content;
    engine::ScrollRect* view;
    ScrollRectSnapController* snap;
};

class UiHelpersTest : public ::testing::Test {
protected:
    TestGame game;
};

TEST_F(UiHelpersTest, TheSnappingListFindsItsSnapPointsAndSnapsToTheNearest) {
    SnapList list(game, 4);
    // Four elements of 300 and three gaps of 50 make 1350.
    EXPECT_EQ(list.content->GetComponent<engine::RectTransform>()->Size().x, 1350);
    // The first point is half the length less half an element, 675 - 150 = 525, and each further
    // one is a step of 350 lower.
    EXPECT_EQ(list.snap->snapPositions, (std::vector<float>{525, 175, -175, -525}));
    EXPECT_EQ(list.snap->currentCharCheckTemp, 175);
    EXPECT_EQ(list.viewport->GetComponent<engine::RectTransform>()->Size(), (engine::Vec2{300, 200}));
    struct Case {
        float x;
        int element;
    };
    // Past either end it comes back to that end.
    for (Case c : {Case{350, 0}, Case{349, 1}, Case{0, 1}, Case{-400, 3}, Case{5000, 0}, Case{-5000, 3}}) {
        // 350 lies exactly between 525 and 175, and the tie goes to the earlier element; at 349
        // the distances are 176 and 174, so element 1 wins. 0 is again a tie, between elements 1
        // and 2.
        list.Put(c.x);
        list.snap->SetLerpPositionToClosestSnapPoint();
        EXPECT_EQ(list.snap->currentCharacter, c.element) << c.x;
        game.StepSeconds(1.5);
        // Compared exactly, so the movement must end on the snap point itself and not merely close
        // to it.
        EXPECT_EQ(list.X(), list.snap->snapPositions[static_cast<size_t>(c.element)]) << c.x;
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(list.ScaleOf(i), i == c.element ? 1.2f : 1.0f) << c.x;
    }
}

// Top to bottom: element k is centred with the content at -P(k).
TEST_F(UiHelpersTest, AVerticalListSnapsFromTheTop) {
    SnapList list(game, 4, false);
    EXPECT_EQ(list.content->GetComponent<engine::RectTransform>()->Size().y, 1350);
    EXPECT_FALSE(list.view->horizontal);
    struct Case {
        float y;
        int element;
    };
    // The resting places are the snap points negated: -525, -175, 175 and 525. So -400 is 125 from
    // element 0 and 225 from element 1, and goes to element 0.
    for (Case c : {Case{-400, 0}, Case{-100, 1}, Case{520, 3}, Case{-5000, 0}}) {
        list.Put(c.y);
        list.snap->SetLerpPositionToClosestSnapPoint();
        EXPECT_EQ(list.snap->currentCharacter, c.element) << c.y;
        game.StepSeconds(1.5);
        EXPECT_EQ(list.X(), -list.snap->snapPositions[static_cast<size_t>(c.element)]) << c.y;
        EXPECT_FLOAT_EQ(list.ScaleOf(c.element), 1.2f) << c.y;
        EXPECT_NEAR(list.content->GetTransform().GetChild(static_cast<size_t>(c.element))->Position().y, 0, 1e-4)
            << "centred in the viewport";
    }
}

TEST_F(UiHelpersTest, TheFocusScaleFollowsTheDistance) {
    SnapList list(game, 4);
    // Elements 1 and 2 rest at 175 and -175, so each is 175 of a 350 step away. Half the distance
    // gives half the extra scale: 1 + 0.2 / 2 = 1.1.
    list.Put(0); // half a step from elements 1 and 2
    game.StepFrames(1);
    EXPECT_FLOAT_EQ(list.ScaleOf(1), 1.1f);
    EXPECT_FLOAT_EQ(list.ScaleOf(2), 1.1f);
    list.Put(175); // element 1 centred, element 0 a full step away
    game.StepFrames(1);
    EXPECT_FLOAT_EQ(list.ScaleOf(1), 1.2f);
    EXPECT_FLOAT_EQ(list.ScaleOf(0), 1.0f);
}

TEST_F(UiHelpersTest, StepButtonsStepOnceAndGreyOutAtTheEnds) {
    SnapList list(game, 4);
    // Lets the list settle on its first element, where there is nothing to step back to.
    game.StepSeconds(1.5);
    auto* back = list.snap->backwardButton->GetComponent<engine::Button>();
    auto* forward = list.snap->forwardButton->GetComponent<engine::Button>();
    EXPECT_FALSE(back->interactable);
    EXPECT_FLOAT_EQ(list.snap->backwardButton->GetComponent<engine::Image>()->color.a, 0.3f);
    EXPECT_TRUE(forward->interactable);
    list.snap->ForwardButtonPressed();
    list.snap->ForwardButtonPressed(); // within 0.4 s: ignored
    game.StepSeconds(1.5);
    EXPECT_EQ(list.snap->currentCharacter, 1);
    EXPECT_EQ(list.X(), 175);
    // From element 1 the presses lead to 2, then 3, and the last one has nowhere to go. A second
    // between them is longer than the 0.4 s in which a repeated press is ignored.
    for (int i = 0; i < 3; ++i) {
        list.snap->ForwardButtonPressed();
        game.StepSeconds(1.0);
    }
    EXPECT_EQ(list.snap->currentCharacter, 3) << "never past the last";
    EXPECT_FALSE(forward->interactable);
    EXPECT_TRUE(back->interactable);
}

TEST_F(UiHelpersTest, AnEmptySnappingListDoesNothing) {
    SnapList list(game, 0);
    EXPECT_TRUE(list.snap->snapPositions.empty());
    list.snap->ForwardButtonPressed();
    list.snap->BackwardButtonPressed();
    list.snap->SetLerpPositionToClosestSnapPoint();
    // Even index 0 is out of range here, so each of these calls has to cope with having no snap
    // points.
    list.snap->FocusElement(0);
    game.StepSeconds(0.5);
    EXPECT_EQ(list.snap->currentCharacter, 0);
    EXPECT_FALSE(list.snap->lerping);
}

// The home scene's play button, pressed, slid off and released.
TEST_F(UiHelpersTest, AButtonShowsThePressAndASlideOffCancelsItButRearmsTheButton) {
    ASSERT_TRUE(game.Runtime().LoadSceneNow("Intro").Ok());
    game.StepFrames(1);
    ASSERT_TRUE(game.Runtime().LoadScene("Home").Ok());
    game.StepFrames(2);
    engine::Object& play = game.Get("Canvas/BtnPlay");
    auto* control = play.GetComponent<game::ButtonControll>();
    ASSERT_NE(control, nullptr);
    // The pointer is driven directly instead of through Tap, because the checks fall between
    // press, slide and release.
    engine::Input& input = game.Runtime().Service<engine::Input>();
    auto at = game.ScreenPoint("Canvas/BtnPlay");
    input.PointerDown(*at);
    game.StepSeconds(0.2);
    EXPECT_TRUE(control->bPointerIn);
    EXPECT_EQ(play.GetComponent<engine::Animator>()->CurrentStateName(), "Pressed");
    EXPECT_LT(play.GetTransform().LocalScale().x, 0.95f);
    input.PointerMove({at->x, at->y + 300});
    game.StepFrames(1);
    EXPECT_FALSE(play.GetComponent<engine::Button>()->interactable) << "sliding off cancels the press";
    input.PointerUp({at->x, at->y + 300});
    game.StepSeconds(0.5);
    EXPECT_TRUE(play.GetComponent<engine::Button>()->interactable) << "and the release re-arms it";
    EXPECT_EQ(game.Runtime().ActiveSceneName(), "Home");
    // A plain tap now has to work, which proves that the button was really re-armed and not just
    // marked so.
    game.Tap("Canvas/BtnPlay");
    game.StepSeconds(0.4);
    EXPECT_EQ(game.Runtime().ActiveSceneName(), "Map");
}

TEST_F(UiHelpersTest, DynamicContentSizeStacksTheChildren) {
    engine::Runtime& r = game.Runtime();
    engine::Object* list = r.CreateObject("List");
    Rect(*list, {400, 50});
    auto* layout = list->AddComponent<game::DynamicContentSize>();
    for (int i = 0; i < 3; ++i) Rect(*r.CreateObject("Row", &list->GetTransform()), {400, 80});
    layout->SetSizeAndChildern();
    game.StepFrames(1);
    // Three rows of 80 with 10 between them and at both ends: 240 + 40 = 280. The width of 400
    // stays as it was.
    EXPECT_EQ(list->GetComponent<engine::RectTransform>()->Size(), (engine::Vec2{400, 280}));
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(list->GetTransform().GetChild(static_cast<size_t>(i))->LocalPosition().y, 90.0f - 90.0f * i);

    engine::Object* row = r.CreateObject("RowList");
    Rect(*row, {50, 120});
    auto* across = row->AddComponent<game::DynamicContentSize>();
    across->isVertical = false;
    for (int i = 0; i < 3; ++i) Rect(*r.CreateObject("Cell", &row->GetTransform()), {80, 30});
    across->SetSizeAndChildern();
    game.StepFrames(1);
    EXPECT_EQ(row->GetComponent<engine::RectTransform>()->Size(), (engine::Vec2{280, 120}));
    EXPECT_FLOAT_EQ(row->GetTransform().GetChild(0)->LocalPosition().x, 90) << "the first child ends at the right";
    EXPECT_FLOAT_EQ(row->GetTransform().GetChild(2)->LocalPosition().x, -90);
    // Across the list's direction a child takes the list's full size, so the height grows from 30
    // to 120.
    EXPECT_EQ(row->GetTransform().GetChild(1)->GetObject().GetComponent<engine::RectTransform>()->Size(),
              (engine::Vec2{80, 120}));
}

TEST_F(UiHelpersTest, TheFrameRateCounterReadsTheRealFrameTime) {
    engine::Object* o = game.Runtime().CreateObject("Fps");
    Rect(*o, {200, 50});
    auto* text = o->AddComponent<engine::Text>();
    o->AddComponent<game::FPS_Counter>();
    struct Case {
        int64_t frameMicros;
        const char* shown;
        engine::Color color;
    };
    for (Case c : {Case{50'000, "20.00 FPS", {1, 0.92f, 0.016f, 1}}, Case{16'667, "60.00 FPS", {0, 1, 0, 1}},
                   Case{100'000, "10.00 FPS", {1, 0, 0, 1}}}) {
        // Forty frames give the display time to move on from the rate of the case before. At
        // 50,000 microseconds a frame lasts 0.05 s, hence 20 frames a second.
        for (int i = 0; i < 40; ++i) {
            game.Runtime().Step(c.frameMicros);
            game.Runtime().Step(0); // a frame of no length is skipped
        }
        EXPECT_EQ(text->text, c.shown);
        EXPECT_EQ(text->color, c.color) << c.shown;
    }
    // The display still shows 10.00 from the last case, so reading 20.00 afterwards proves that it
    // kept updating while game time stood still.
    game.Runtime().GetTime().SetTimeScale(0); // a paused game still has a frame rate
    for (int i = 0; i < 40; ++i) game.Runtime().Step(50'000);
    EXPECT_EQ(text->text, "20.00 FPS");
}

TEST(StringLoggingTest, MarkupAndHowTheLogShowsIt) {
    using game::Colors;
    using S = game::StringLoggingExtensions;
    EXPECT_EQ(S::Colored("tidy", Colors::red), "<color=red>tidy</color>");
    EXPECT_EQ(S::Colored("tidy", Colors::lightblue), "<color=lightblue>tidy</color>");
    EXPECT_EQ(S::Colored("tidy", "#ff8800"), "<color=#ff8800>tidy</color>");
    EXPECT_EQ(S::Sized("tidy", 24), "<size=24>tidy</size>");
    EXPECT_EQ(S::Bold("tidy"), "<b>tidy</b>");
    EXPECT_EQ(S::Italics("tidy"), "<i>tidy</i>");

    std::string marked = S::Bold("room " + S::Colored("3", Colors::green)) + " " + S::Sized("done", 30);
    EXPECT_EQ(engine::StripRichText(marked), "room 3 done");
    // A terminal reset ends bold along with the colour, so bold is switched on again after the 3
    // until its own tag closes. The size tags have no terminal form and leave nothing behind.
    EXPECT_EQ(engine::RichTextToTerminal(marked), "\x1b[1mroom \x1b[38;2;0;128;0m3\x1b[0m\x1b[1m\x1b[0m done");
    // What is not markup stays as written.
    EXPECT_EQ(engine::StripRichText("a < b, <color=nope>x</color>, <u>y</u>"), "a < b, <color=nope>x, <u>y</u>");
    engine::Log::Info(S::Colored("coloured line", Colors::teal));
    EXPECT_TRUE(engine::Log::Contains("coloured line")) << "kept lines are plain";
}

} // namespace
} // namespace tidytest
