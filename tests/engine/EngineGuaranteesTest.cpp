// The engine's own promises, each pinned by a test that fails when the promise is broken: weak
// handles, creation steps, one runtime per object, the physics world's slot book-keeping.
#include "tests/engine/EngineTest.h"

#include "engine/core/Registry.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace tidytest {
namespace {

// The smallest type a Ref can point to; what the handle needs comes from Tracked.
struct Thing : engine::Tracked {};

TEST(HandleTest, AHandleToADestroyedTargetStaysNoneWhenItsSlotIsReused) {
    auto first = std::make_unique<Thing>();
    engine::Ref<Thing> old(first.get());
    first.reset();
    auto second = std::make_unique<Thing>();
    // The rest of the test means something only if the slot really is reused. With equal indexes,
    // the handle must tell the two targets apart by more than the index.
    ASSERT_EQ(second->GetId().index, old.GetId().index) << "the freed slot is taken again";
    EXPECT_FALSE(old) << "the new target is not the old one";
    EXPECT_EQ(engine::Ref<Thing>(second.get()).Get(), second.get());
}

class SwitchesOffInAwake : public engine::Component {
public:
    // Runs in the middle of the object's creation steps, before the components added after this
    // one have had theirs.
    void Awake() override { GetObject().SetActive(false); }
};

TEST_F(EngineTest, AnAwakeThatSwitchesItsObjectOffStopsTheCreationStepsOfTheRest) {
    auto& parent = Make("P");
    // With the parent off, the child is inactive while it is put together. Both components are
    // therefore in place before either wakes, and switching the parent on starts their steps
    // together.
    parent.SetActive(false);
    auto& child = Make("C", &parent);
    child.AddComponent<SwitchesOffInAwake>();
    child.AddComponent<Recorder>()->label = "after";
    parent.SetActive(true);
    EXPECT_FALSE(child.ActiveSelf());
    EXPECT_TRUE(Events().empty()) << "nothing after it woke on an object switched off";
    // This time the Recorder gets its steps. That also shows the first component does not run its
    // Awake again, as it would switch the object off once more before the Recorder's turn.
    child.SetActive(true);
    EXPECT_EQ(Events(), (std::vector<std::string>{"after:Awake", "after:OnEnable"}));
}

TEST(RuntimeTest, ComponentsUseTheirOwnObjectsRuntimeWhileAnotherRuns) {
    TestGameOptions o;
    o.game = false;
    TestGame older(o);
    o.stepMicros = 50'000; // another frame length, so that the wrong runtime's time shows
    TestGame newer(o);     // the newest runtime is what the shorthand Engine() reaches; no camera
    engine::Object* camera = older.Runtime().CreateObject("Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetPosition({0, 0, -100});
    camera->AddComponent<engine::Camera>();
    engine::Object* box = older.Runtime().CreateObject("Box");
    box->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
    box->AddComponent<PointerProbe>()->label = "Box";
    engine::Object* view = older.Runtime().CreateObject("View");
    // The view's collider covers x 3 to 7, clear of the box at the origin, so the tap and the drag
    // below each meet one object.
    view->GetTransform().SetPosition({5, 0, 0});
    view->AddComponent<engine::BoxCollider2D>()->size = {4, 4};
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    // Without inertia the content moves only as far as the pointer, so the drag of one unit gives
    // exactly 1.
    scroll->inertia = false;
    engine::Object* content = older.Runtime().CreateObject("Content", &view->GetTransform());
    scroll->content = content->AddComponent<engine::RectTransform>();
    older.StepFrames(1);
    newer.StepFrames(1);
    EXPECT_EQ(older.Runtime().Service<engine::PhysicsWorld>().BodyCount(), 2u);
    EXPECT_EQ(newer.Runtime().Service<engine::PhysicsWorld>().BodyCount(), 0u);
    EXPECT_EQ(older.Runtime().Service<engine::PhysicsWorld>().OverlapPoint({0, 0}, engine::AllLayers).size(), 1u);

    // The event list is shared by the runtimes, so it is emptied to hold only what the tap causes.
    Events().clear();
    older.Tap(engine::Vec3{0, 0, 0});
    EXPECT_EQ(Events(), (std::vector<std::string>{"Box:Down", "Box:Up", "Box:Tap"})) << "hit through its own camera";
    older.Drag(engine::Vec3{5, 0, 0}, engine::Vec3{6, 0, 0}, 0.3, 1);
    EXPECT_NEAR(content->GetTransform().LocalPosition().x, 1, 1e-3) << "screen pixels to units by its own camera";
    // Back to the start, so that the glide below is measured from zero.
    content->GetTransform().SetLocalPosition({0, 0, 0});
    scroll->inertia = true;
    scroll->velocity = {100, 0};
    older.StepFrames(1);
    // A speed of 100 over a frame of 0.02 seconds gives 2; the newer runtime's frame of 0.05
    // seconds would give 5.
    EXPECT_NEAR(content->GetTransform().LocalPosition().x, 2, 1e-3) << "glides by its own frame's length";
}

TEST_F(EngineTest, RemovingABodyKeepsTheOneMovedIntoItsSlotReachable) {
    // Gives back the collider, through which the test later switches a body off or reaches its
    // object. The boxes are 1 wide and 3 apart, so a point query meets one at most.
    auto make = [&](const std::string& name, float x) {
        auto& obj = Make(name);
        obj.GetTransform().SetLocalPosition({x, 0, 0});
        auto* c = obj.AddComponent<engine::BoxCollider2D>();
        c->size = {1, 1};
        return c;
    };
    make("A", 0);
    auto* b = make("B", 3);
    auto* c = make("C", 6);
    game.StepFrames(1);
    rt().Destroy(&game.Get("A"));
    // Destroy is followed by a frame so that the removal has taken effect before the world is
    // examined.
    rt().RunFrames(1); // the last body (C) takes A's slot
    auto& world = rt().Service<engine::PhysicsWorld>();
    ASSERT_EQ(world.BodyCount(), 2u);
    // Works only if C's collider knows its new slot. With the old one the change would miss C's
    // body, which the counts and the two point queries would show.
    c->SetEnabled(false);
    EXPECT_EQ(world.EnabledBodyCount(), 1u);
    EXPECT_TRUE(world.OverlapPoint({6, 0}, engine::AllLayers).empty()) << "C is off";
    EXPECT_EQ(world.OverlapPoint({3, 0}, engine::AllLayers).size(), 1u) << "B is still on";
    rt().Destroy(&b->GetObject());
    rt().RunFrames(1);
    // The one left is C: a body that is switched off still counts here, though not among the
    // enabled ones.
    EXPECT_EQ(world.BodyCount(), 1u);
}

} // namespace
} // namespace tidytest
