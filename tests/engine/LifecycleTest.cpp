/*
 * Builds small object trees, steps the engine a frame at a time and compares the order in which
 * components were told things. Recorder components and the drawing spy write into one shared event
 * list, so a single comparison covers both callbacks and drawing. Tests clear that list after
 * their set-up when only later events matter. Destruction and lookups are checked through handles
 * and searches instead, and the closing test makes its own runtimes without the fixture.
 */
#include "tests/engine/EngineTest.h"

#include "engine/data/Assets.h"

namespace tidytest {
namespace {

using LifecycleTest = EngineTest;
using Steps = std::vector<std::string>;

// Notes the drawing step into the same event list.
struct DrawSpy : engine::EngineSystem {
    // Runs after the step is noted; left empty, drawing is only noted.
    std::function<void()> onDraw;
    void Draw(engine::Runtime&) override {
        Events().push_back("draw");
        if (onDraw) onDraw();
    }
};

// Its two notes fall into one frame: the first wait ends between Update and LateUpdate, the second
// after drawing.
engine::Routine NoteAfterWaits(Recorder* r) {
    co_await engine::WaitForNextFrame();
    r->Note("routine");
    co_await engine::WaitForEndOfFrame();
    r->Note("endOfFrame");
}

TEST_F(LifecycleTest, FrameRunsItsStepsInOrder) {
    auto* r = Make("A").AddComponent<Recorder>();
    EXPECT_EQ(Events(), (Steps{"r:Awake", "r:OnEnable"})) << "creation steps run at once";
    Events().clear();
    DrawSpy spy;
    // The spy lives on this function's stack, so it has to be removed before the test returns, or
    // the runtime would be left with a dangling pointer.
    rt().AddSystem(&spy);
    r->recordFrames = true;
    // Starting runs the routine up to its first wait, before which it notes nothing, so the list
    // is still empty when the frame begins.
    r->StartRoutine(NoteAfterWaits(r));

    game.StepFrames(1);
    EXPECT_EQ(Events(), (Steps{"r:Start", "r:Update", "r:routine", "r:LateUpdate", "draw", "r:endOfFrame"}));
    Events().clear();
    game.StepFrames(1);
    // Start does not come again, and the routine has ended, so only the steps of an ordinary frame
    // remain.
    EXPECT_EQ(Events(), (Steps{"r:Update", "r:LateUpdate", "draw"}));
    rt().RemoveSystem(&spy);
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivation) {
    auto& parent = Make("P");
    parent.SetActive(false);
    // The child itself is never switched off; being under an inactive parent is enough to hold
    // back its Awake.
    Make("C", &parent).AddComponent<Recorder>();
    game.StepFrames(2);
    EXPECT_TRUE(Events().empty());

    parent.SetActive(true);
    EXPECT_EQ(Events(), (Steps{"r:Awake", "r:OnEnable"}));
    game.StepFrames(1);
    // Going off and on again repeats OnEnable, but Awake belongs to the first activation alone.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(Events(), (Steps{"r:Awake", "r:OnEnable", "r:Start", "r:OnDisable", "r:OnEnable"}));
}

// The scene's first object is kept across loads while its creation steps run. The component after
// it must still get its own Awake and OnEnable, although the set of objects being woken has
// changed meanwhile.
TEST_F(LifecycleTest, AnObjectKeptAcrossLoadsFromItsCreationStepSkipsNoSibling) {
    game.Load("Keepers");
    EXPECT_EQ(Events(), (Steps{"first:Awake", "first:OnEnable", "after:Awake", "after:OnEnable"}));
    EXPECT_TRUE(game.Get("Keeper").IsPersistent());
}

TEST_F(LifecycleTest, DisabledComponentMissesFramesButKeepsItsRoutines) {
    auto* r = Make("A").AddComponent<Recorder>();
    auto* p = r->GetObject().AddComponent<Probe>();
    r->recordFrames = true;
    r->SetEnabled(false);
    p->StartRoutine("Ticker");
    p->SetEnabled(false);
    Events().clear();

    game.StepFrames(3);
    EXPECT_EQ(Events(), (Steps{})) << "no Start or Update while disabled";
    EXPECT_EQ(p->ticks, 4) << "routines go on: one run at start, one per frame";

    r->SetEnabled(true);
    game.StepFrames(1);
    // Start was held back, not lost: it comes in the first enabled frame, before that frame's
    // Update.
    EXPECT_EQ(Events(), (Steps{"r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationStopsRoutinesAndHidesFromLookups) {
    auto& board = Make("Board");
    auto& slot = Make("Slot", &board);
    auto* p = slot.AddComponent<Probe>();
    p->StartRoutine("Ticker");
    EXPECT_EQ(rt().Find("Board/Slot"), &slot);
    EXPECT_EQ(rt().Find("Slot"), &slot);
    EXPECT_EQ(rt().Find("/Slot"), nullptr) << "a leading slash anchors at a root";

    // Only the board is switched off; the slot drops out of the searches, and its routine stops,
    // because its parent is inactive.
    board.SetActive(false);
    EXPECT_EQ(rt().Find("Board/Slot"), nullptr);
    EXPECT_EQ(rt().Find("Slot"), nullptr);
    EXPECT_EQ(board.GetTransform().Find("Slot"), &slot.GetTransform()) << "child lookups see inactive ones";
    EXPECT_FALSE(p->IsRoutineRunning("Ticker"));
    int ticks = p->ticks;
    game.StepFrames(3);
    EXPECT_EQ(p->ticks, ticks);
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheUpdatePhaseAndLeavesNoDanglingHandles) {
    auto& box = Make("Box");
    auto& lid = Make("Lid", &box);
    auto* r = lid.AddComponent<Recorder>();
    auto* p = box.AddComponent<Probe>();
    p->StartRoutine("Ticker");
    // These handles turn false once their object is gone. The plain references and pointers above
    // do not, so nothing may be read through them after the frame that destroys the box.
    engine::Ref<engine::Object> boxRef(&box), lidRef(&lid);
    engine::Ref<Recorder> recRef(r);

    rt().Destroy(&box);
    EXPECT_TRUE(boxRef) << "still there until the update phase ends";
    EXPECT_EQ(rt().Find("Box"), &box);
    bool goneBeforeDrawing = false;
    DrawSpy spy;
    // The handles are looked at from inside the drawing step, which proves the removal came before
    // it and not merely by the end of the frame. The flag starts false, so a spy that is never
    // called fails the test too.
    spy.onDraw = [&] { goneBeforeDrawing = !boxRef && !lidRef && !recRef; };
    rt().AddSystem(&spy);
    game.StepFrames(1);
    rt().RemoveSystem(&spy);

    EXPECT_TRUE(goneBeforeDrawing);
    EXPECT_EQ(rt().Find("Box"), nullptr);
    // The recorder sits on the lid while only the box was destroyed, so this shows that children
    // are told as well.
    EXPECT_NE(std::find(Events().begin(), Events().end(), "r:OnDestroy"), Events().end());
    EXPECT_EQ(rt().Routines().LiveCount(), 0u) << "the destroyed object's routines stopped";
}

// Destruction is put off, so the routine still reaches its wait after destroying its own object.
// The object goes during that wait, and the line after it must not run.
engine::Routine DestroySelfThenWait(Probe* p, bool* afterWait) {
    engine::Engine().Destroy(&p->GetObject());
    co_await engine::WaitForSeconds(0.1f);
    *afterWait = true;
}

TEST_F(LifecycleTest, ObjectDestroyedFromItsOwnRoutineEndsThatRoutine) {
    auto* p = Make("Self").AddComponent<Probe>();
    bool afterWait = false;
    p->StartRoutine(DestroySelfThenWait(p, &afterWait));
    // Half a second is well past the 0.1 second wait, so a routine that had survived would have
    // set the flag.
    game.StepSeconds(0.5);
    EXPECT_FALSE(afterWait);
    EXPECT_EQ(rt().Find("Self"), nullptr);
}

TEST_F(LifecycleTest, PauseAndQuitReachActiveComponents) {
    Make("A").AddComponent<Recorder>();
    auto& hidden = Make("B");
    // The different label would show up in the list if an inactive object were told.
    hidden.AddComponent<Recorder>()->label = "hidden";
    hidden.SetActive(false);
    Events().clear();
    rt().SendApplicationPause(true);
    EXPECT_TRUE(rt().ApplicationPaused());
    rt().SendApplicationPause(true); // a second source of the same news (focus and minimise)
    rt().SendApplicationPause(false);
    EXPECT_FALSE(rt().ApplicationPaused());
    rt().SendApplicationQuit();
    EXPECT_EQ(Events(), (Steps{"r:Pause", "r:Resume", "r:Quit"})) << "only changes are told";
}

TEST_F(LifecycleTest, TagsAndLayersArePlainData) {
    auto& a = Make("A");
    a.SetTag("ANCHOR");
    a.SetLayer(rt().GetAssets().LayerIndex("Trash"));
    Make("B").SetTag("ANCHOR");
    EXPECT_EQ(rt().FindWithTag("ANCHOR").size(), 2u);
    EXPECT_EQ(rt().GetAssets().LayerName(a.Layer()), "Trash");
    EXPECT_EQ(rt().GetAssets().LayerIndex("Nope"), -1);
}

} // namespace
} // namespace tidytest

namespace tidytest {
namespace {

// Ending the older runtime must leave the newer one current and able to create objects, so ending
// one may not simply clear the current runtime.
TEST(RuntimeOrderTest, RuntimesMayEndInAnyOrder) {
    TestGameOptions o;
    o.game = false;
    auto first = std::make_unique<TestGame>(o);
    auto second = std::make_unique<TestGame>(o);
    first.reset(); // the older one ends first
    EXPECT_EQ(&engine::Runtime::Current(), &second->Runtime());
    second->Runtime().CreateObject("Still works");
}

} // namespace
} // namespace tidytest
