/*
 * Plays the room 1 tutorial with simulated taps, drags and holds and checks the phase the game's
 * static state has reached after them. The fixture's move helpers wait for the phase that accepts
 * their move and then make it, so they are called in the order tool, tap, drag, hint. What they
 * touch is looked up under the running tutorial's markers, not by fixed item names. The first test
 * instead drives a game of its own from the Intro scene and shares only the static state with the
 * fixture. Time is counted in simulated frames, so the waits do not depend on the machine's speed.
 */
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "engine/data/Assets.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "game/menus/MenuManager.h"
#include "game/room/Tutorial.h"
#include "tests/game/GameTestSupport.h"

namespace game {
// Lets a failed phase comparison print the step's number. It stands in namespace game because
// GoogleTest finds the operator through the enum's own namespace.
inline std::ostream& operator<<(std::ostream& os, TutorialStep s) { return os << "step " << static_cast<int>(s); }
} // namespace game

namespace tidytest {
namespace {

using game::GameData;
using game::Tutorial;
using game::TutorialStep;

// The tutorial from a fresh store, with the player's four moves made through the pointer.
class TutorialTest : public RoomTest {
protected:
    // Equals the harness's default step of 20'000 microseconds. The waits add it once per frame,
    // so the seconds they return hold only while the two agree.
    static constexpr double Frame = 0.02;

    // Copies the flag into the game's static state, so a test has to set testTutorial before it
    // calls StartRoom. The default false also clears a true left there by an earlier test.
    void BeforeRoom() override { GameData::TestTutorial = testTutorial; }
    bool testTutorial = false;

    // Static state, so it also answers for a game that a test creates beside the fixture's.
    static TutorialStep Phase() { return Tutorial::TutorialPhase; }
    // Throws instead of following a null pointer: GoogleTest then reports a failed test and goes
    // on with the next one.
    Tutorial& Tut() {
        if (!Tutorial::Instance) throw std::runtime_error("no tutorial runs");
        return *Tutorial::Instance;
    }
    // Steps until the phase is `step`; the seconds that took.
    double WaitFor(TutorialStep step, double limit = 15) {
        // The phase is compared before the first step, so a phase already reached gives 0. At the
        // limit (750 frames for 15 s) the failure is recorded but the test goes on, and the caller
        // gets the time waited.
        double waited = 0;
        for (; Phase() != step && waited < limit; waited += Frame) Step();
        EXPECT_EQ(Phase(), step) << "after " << waited << " s";
        return waited;
    }
    // The path is read from the marker as it is now, so it has to be asked for while the child
    // still hangs there. A test that needs it after the move keeps the string.
    static std::string FirstChild(const engine::Ref<engine::Object>& marker) {
        if (!marker || marker->GetTransform().ChildCount() == 0) throw std::runtime_error("an empty marker");
        return marker->GetTransform().GetChild(0)->GetObject().Path();
    }
    std::string FirstTool() { return FirstChild(&Tut().F1Start->GetTransform().Find("Tool01Mask")->GetObject()); }
    std::string TapItem() { return FirstChild(Tut().F2Start); }
    std::string DragItem() { return FirstChild(Tut().F3Start); }

    // Each move as the hand shows it, once the demonstration is over.
    void CleanWithFirstTool() {
        WaitFor(TutorialStep::ToolDrag);
        Seconds(0.3); // the tool flies home first
        Drag(FirstTool(), FirstChild(Tut().F1End));
    }
    void TapTheItem() {
        WaitFor(TutorialStep::TapWait);
        Tap(TapItem());
    }
    // The drop point is the F3End marker itself, while the tool is dropped on the first child of
    // F1End.
    void DragTheItem() {
        WaitFor(TutorialStep::DragWait);
        Drag(DragItem(), Tut().F3End->Path());
    }
    void PressHint() {
        WaitFor(TutorialStep::HintWait);
        Tap("Canvas/HUD/BtnHint");
    }
    int StoredTutorial() {
        Step(); // the store reaches the disk by the end of the frame
        // A second store opened on the file shows what was really saved, not what the game holds
        // in memory. A missing key reads as 0, the same as a tutorial stored as not completed.
        return engine::SettingsStore(Game().SaveDir() / "settings.json").GetInt("TUTORIAL", 0);
    }
};

TEST_F(TutorialTest, AFirstStartGoesHomeMapRoomOneThroughTheFourStepsToTheEndOfTheRoom) {
    TestGame game;
    game.Load("Intro");
    for (double t = 0; game.Runtime().ActiveSceneName() != "Home" && t < 15; t += Frame) game.StepFrames(1);
    ASSERT_EQ(game.Runtime().ActiveSceneName(), "Home");
    game.StepSeconds(1);
    game.Tap("Canvas/BtnPlay");
    game.StepSeconds(0.5);
    ASSERT_EQ(game.Runtime().ActiveSceneName(), "Map");
    game.StepSeconds(1);
    game.Tap("ButtonPlayRoom1");
    game.StepSeconds(0.5);
    ASSERT_EQ(game.Runtime().ActiveSceneName(), "Room");
    ASSERT_TRUE(Tutorial::bTutorial);
    EXPECT_EQ(Phase(), TutorialStep::ToolDemo);
    EXPECT_FALSE(game.Get("Canvas/HUD/BtnHint").GetComponent<engine::Button>()->interactable);
    game.StepSeconds(2);

    // The counterpart of WaitFor for this test's own game, since WaitFor steps the fixture's.
    auto wait = [&](TutorialStep step) {
        double t = 0;
        for (; Phase() != step && t < 15; t += Frame) game.StepFrames(1);
        EXPECT_EQ(Phase(), step);
        return t;
    };
    // Valid only because bTutorial was asserted above; the reference is used for as long as this
    // room stays loaded.
    Tutorial& tut = *Tutorial::Instance;
    auto first = [](const engine::Object& o) { return o.GetTransform().GetChild(0)->GetObject().Path(); };

    // The player lets the first demonstration pass: it is shown again 5 s later.
    wait(TutorialStep::ToolDrag);
    // The wait begins in the very frame that entered ToolDrag, so it measures the whole pause. The
    // tolerance of 0.05 s is two and a half frames.
    EXPECT_NEAR(wait(TutorialStep::ToolDemo), Tutorial::ShowAgainAfter, 0.05);
    wait(TutorialStep::ToolDrag);
    game.StepSeconds(0.3);
    const std::string tool = first(tut.F1Start->GetTransform().Find("Tool01Mask")->GetObject());
    game.Drag(tool, first(*tut.F1End.Get()));
    EXPECT_EQ(Phase(), TutorialStep::ToolDone);

    wait(TutorialStep::TapWait);
    game.Tap(first(*tut.F2Start.Get()));
    EXPECT_EQ(Phase(), TutorialStep::TapDone);

    wait(TutorialStep::DragWait);
    game.Drag(first(*tut.F3Start.Get()), tut.F3End->Path());
    EXPECT_EQ(Phase(), TutorialStep::DragDone);

    wait(TutorialStep::HintWait);
    EXPECT_TRUE(game.Get("Canvas/HUD/BtnHint").GetComponent<engine::Button>()->interactable);
    game.Tap("Canvas/HUD/BtnHint");
    EXPECT_EQ(Phase(), TutorialStep::HintDone);
    EXPECT_EQ(GameData::HintsLeft, 3) << "the tutorial's hint is free";
    // Exact equality is meant: not one frame of the steps so far may have been taken off the
    // room's time.
    EXPECT_EQ(GameData::TimeLeft, GameData::TimeForRoom(1)) << "the clock waits for the tutorial";

    wait(TutorialStep::Over);
    EXPECT_FALSE(Tutorial::bTutorial);
    game.StepFrames(1);
    EXPECT_EQ(engine::SettingsStore(game.SaveDir() / "settings.json").GetInt("TUTORIAL", 0), 1);

    // The rest of the room, by the built-in player.
    app::Autoplay player(game.Runtime(), nullptr);
    // The clock stood still during the tutorial, so the player has the room's full time. The loop
    // ends early once the result is in, and the time limit keeps a stuck player from running for
    // ever.
    for (double t = 0; t < GameData::TimeForRoom(1) && !player.Result().over; t += 0.5) game.StepSeconds(0.5);
    EXPECT_TRUE(player.Result().won) << player.Summary();
    EXPECT_EQ(GameData::CompletedTasks, GameData::TotalTasks);
}

TEST_F(TutorialTest, OnlyTheMoveBeingTaughtIsTakenAndOnlyInItsStep) {
    StartRoom(1, 1, Store::Fresh);
    // Both paths are taken before any move, while the items hang on their markers, and are used
    // again in later steps.
    const std::string tapItem = TapItem();
    const std::string dragItem = DragItem();
    // The steps are compared by their order in the enum, where the demonstration comes before the
    // wait for the player.
    ASSERT_LT(Phase(), TutorialStep::ToolDrag) << "the demonstration runs";
    Tap(tapItem);
    EXPECT_EQ(Phase(), TutorialStep::ToolDemo) << "no tap during the tool demonstration";
    ASSERT_TRUE(Tut().ct1);
    Drag(Tut().ct1->GetObject().Path(), FirstChild(Tut().F1End)); // where the hand carries it
    EXPECT_EQ(game::CleaningTool::activeToolNo, 0) << "nor the first tool while the hand shows it";
    EXPECT_EQ(GameData::CompletedTasks, 0);

    WaitFor(TutorialStep::ToolDrag);
    Seconds(0.3);
    // Read only after the flight home; a position taken in mid-flight would not match the one
    // compared below, even if the tool had been left alone.
    const engine::Vec3 home = Pos(FirstTool());
    Drag(FirstChild(&Obj("Canvas/ToolSlot2/Tool02Mask")), FirstChild(Tut().F1End));
    EXPECT_EQ(game::CleaningTool::activeToolNo, 0) << "the second tool stays in its slot";
    Tap(tapItem);
    Drag(dragItem, Tut().F3End->Path());
    EXPECT_EQ(Phase(), TutorialStep::ToolDrag);
    EXPECT_FALSE(ItemOf(dragItem).bTaskCompleted);
    ExpectNear(Pos(FirstTool()), home);

    CleanWithFirstTool();
    EXPECT_EQ(Phase(), TutorialStep::ToolDone);
    // The tap step starts 1.5 s after the clean and 2 s later at the item.
    EXPECT_NEAR(WaitFor(TutorialStep::TapWait), 3.5, 0.1);
    Drag(dragItem, Tut().F3End->Path());
    EXPECT_EQ(Phase(), TutorialStep::TapWait) << "no drag in the tap step";
    Tap(tapItem);
    EXPECT_EQ(Phase(), TutorialStep::TapDone);
}

// Each step says its move over the room while it is shown and awaited; the words go once the move
// is made, and a last word closes the tutorial.
TEST_F(TutorialTest, EachStepSaysItsMoveUntilItIsMadeAndTheEndIsSaid) {
    StartRoom(1, 1, Store::Fresh);
    // Tells three cases apart: an absent or hidden plate gives an empty string, a visible one
    // gives its words, and a visible one without a text object gives a marker that equals neither.
    auto said = [&]() -> std::string {
        if (!Tut().captionPlate || !Tut().captionPlate->ActiveInHierarchy()) return "";
        return Tut().captionText ? Tut().captionText->text : "(no text)";
    };
    namespace words = game::tutorial_words;
    EXPECT_EQ(said(), words::Tool) << "during the demonstration";
    WaitFor(TutorialStep::ToolDrag);
    EXPECT_EQ(said(), words::Tool) << "while the game waits";
    CleanWithFirstTool();
    EXPECT_EQ(said(), "");
    // The tap step starts 1.5 s after the clean and its wait 2 s later, so 1.6 s falls between
    // them: the words are up but the phase is still ToolDone.
    Seconds(1.6);
    EXPECT_EQ(Phase(), TutorialStep::ToolDone) << "the hand is on its way";
    EXPECT_EQ(said(), words::Tap);
    TapTheItem();
    EXPECT_EQ(said(), "");
    WaitFor(TutorialStep::DragDemo);
    Seconds(0.1);
    EXPECT_EQ(said(), words::Drag);
    DragTheItem();
    EXPECT_EQ(said(), "");
    PressHint();
    Step();
    EXPECT_EQ(said(), "") << "the finished room shows uncovered";
    WaitFor(TutorialStep::Over);
    EXPECT_EQ(said(), words::Over);
    // Counted from the frame that reached Over, with 0.1 s (five frames) to spare.
    Seconds(Tutorial::OverWordsFor + 0.1);
    EXPECT_EQ(said(), "");
}

TEST_F(TutorialTest, TheDragStepWaitsWhileTheItemIsHeldAndShowsItAgainAfter5Seconds) {
    StartRoom(1, 1, Store::Fresh);
    CleanWithFirstTool();
    TapTheItem();
    WaitFor(TutorialStep::DragDemo);
    auto* renderer = Obj(DragItem()).GetComponent<engine::Renderer>();
    // Layer and order are read on the first frame of the demonstration and serve as the item's
    // own. Read later, they could be the ones the demonstration lends it, and the check below
    // would prove nothing.
    const std::string ownLayer = renderer->SortingLayerName();
    const int ownOrder = renderer->sortingOrder;
    WaitFor(TutorialStep::DragWait);
    EXPECT_EQ(renderer->SortingLayerName(), ownLayer) << "the demonstration puts the item's layer back";
    EXPECT_EQ(renderer->sortingOrder, ownOrder);

    // Holding the item, away from its place, for longer than the wait.
    Hold(DragItem(), engine::Vec3{0, 0, 0});
    const engine::Vec3 held = Pos(DragItem());
    // Longer than the 5 s after which an idle player is shown the move again, so a count that ran
    // on during the hold would have changed the phase.
    Seconds(7);
    EXPECT_EQ(Phase(), TutorialStep::DragWait) << "holding the item is the player at work";
    ExpectNear(Pos(DragItem()), held);
    Release();
    Seconds(0.5);
    // Half a second has passed since the release, so 5 - 0.5 = 4.5 s remain if the count began
    // anew there.
    EXPECT_NEAR(WaitFor(TutorialStep::DragDemo), Tutorial::ShowAgainAfter - 0.5, 0.1);
    DragTheItem();
    EXPECT_EQ(Phase(), TutorialStep::DragDone);
}

TEST_F(TutorialTest, HoldingTheFirstToolRestartsTheCount) {
    StartRoom(1, 1, Store::Fresh);
    WaitFor(TutorialStep::ToolDrag);
    Seconds(0.3);
    Hold(FirstTool(), engine::Vec3{0, 0, 0});
    Seconds(7);
    EXPECT_EQ(Phase(), TutorialStep::ToolDrag);
    Release();
    // Had the count run on during the 7 s hold, the demonstration would be due already; a result
    // between 4.5 and 5.5 s shows that it started from the release.
    EXPECT_NEAR(WaitFor(TutorialStep::ToolDemo), Tutorial::ShowAgainAfter, 0.5);
}

TEST_F(TutorialTest, TheToolFlyingHomeAfterItsDemonstrationIsNotCaught) {
    StartRoom(1, 1, Store::Fresh);
    WaitFor(TutorialStep::ToolDrag);
    Step(); // on its way home
    const std::string tool = FirstTool();
    Drag(tool, engine::Vec3{0, 0, 0});
    // Gives the flight time to end, yet leaves the 5 s pause unfinished, so CleanWithFirstTool
    // below finds the phase still at ToolDrag.
    Seconds(1);
    EXPECT_EQ(Obj(tool).GetTransform().Parent()->GetObject().Name(), "Tool01Mask");
    EXPECT_EQ(game::CleaningTool::activeToolNo, 0);
    CleanWithFirstTool();
    EXPECT_EQ(Phase(), TutorialStep::ToolDone) << "once home it can be taken";
}

TEST_F(TutorialTest, AnUnfinishedTutorialStartsAgainAtTheFirstStep) {
    StartRoom(1, 1, Store::Fresh);
    CleanWithFirstTool();
    TapTheItem();
    WaitFor(TutorialStep::DragWait);
    // Starts a new runtime on the same save folder, so objects found before this point must not be
    // used after it.
    Game().Restart();
    Game().Load("Intro");
    Game().StepFrames(1);
    // The map is not visited here, so the room it would have chosen is set by hand before the
    // scene loads.
    game::RoomScene::selectedRoom = 1;
    Game().Load("Room");
    Game().StepFrames(1);
    EXPECT_TRUE(Tutorial::bTutorial);
    EXPECT_EQ(Phase(), TutorialStep::ToolDemo);
    EXPECT_EQ(StoredTutorial(), 0);
}

TEST_F(TutorialTest, TestTutorialRunsItAgainWithoutForgettingTheStoredCompletion) {
    testTutorial = true;
    StartRoom(1, 1, Store::TutorialDone); // completed earlier
    EXPECT_TRUE(Tutorial::bTutorial);
    // The count in the game's memory is 0 although the store was filled with a completed tutorial;
    // the last check reads the file to see that this 0 was not written over the 1.
    EXPECT_EQ(GameData::TutorialShown, 0);
    CleanWithFirstTool();
    EXPECT_EQ(Phase(), TutorialStep::ToolDone) << "it runs as on a first start";
    EXPECT_EQ(StoredTutorial(), 1);
}

// Where no tutorial runs, the overlay goes, the hint button keeps its state and moves are taken.
TEST_F(TutorialTest, WithoutATutorialTheOverlayGoesAndTheRoomPlays) {
    struct Case {
        const char* what;
        int room;
        bool done, testTutorial;
        int stored; // "TUTORIAL" afterwards
    };
    // One case for each reason not to run: already completed, a room other than 1, and the test
    // flag set outside room 1. The last also shows that the flag leaves a stored completion alone.
    const Case cases[] = {
        {"completed earlier", 1, true, false, 1},
        {"due, but in room 2", 2, false, false, 0},
        {"TestTutorial in room 3", 3, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testTutorial = c.testTutorial;
        StartRoom(c.room, 1, c.done ? Store::TutorialDone : Store::Fresh);
        EXPECT_FALSE(Tutorial::bTutorial);
        EXPECT_EQ(Game().Find("Canvas/Tutorial"), nullptr);
        EXPECT_TRUE(Obj("Canvas/HUD/BtnHint").GetComponent<engine::Button>()->interactable);
        Tap("Canvas/HUD/BtnHint");
        EXPECT_EQ(GameData::HintsLeft, 2) << "a hint costs one outside the tutorial";
        Seconds(3);
        EXPECT_LT(GameData::TimeLeft, GameData::TimeForRoom(c.room)) << "the clock runs";
        EXPECT_EQ(StoredTutorial(), c.stored);
    }
}

// The items the tutorial points at are the same on every seed, alone on their markers, and of
// the kind its step needs.
TEST_F(TutorialTest, TheMarkedItemsAreThereOnEverySeed) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StartRoom(1, seed, Store::Fresh);
        // Taken anew for each seed, because StartRoom replaces the room and its tutorial.
        Tutorial& tut = Tut();
        // The helpers take the marker's first child, which names one certain item only if there is
        // exactly one.
        ASSERT_EQ(Tutorial::ChildCount(tut.F2Start), 1u);
        ASSERT_EQ(Tutorial::ChildCount(tut.F3Start), 1u);
        EXPECT_EQ(ItemOf(TapItem()).itemActionType, game::ItemActionType::changeSprite);
        game::Item& dragged = ItemOf(DragItem());
        EXPECT_EQ(dragged.itemActionType, game::ItemActionType::move);
        // Compares the objects themselves, not their positions: the item's goal has to be the very
        // marker that DragTheItem drops it on.
        EXPECT_EQ(dragged.EndPosition.Get(), tut.F3End.Get());
        engine::Object& dirt = Obj(FirstChild(tut.F1End));
        EXPECT_EQ(Game().Runtime().GetAssets().LayerName(dirt.Layer()), "Tool1Interact");
    }
}

} // namespace
} // namespace tidytest
