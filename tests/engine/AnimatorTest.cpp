/*
 * Steps state-machine animators of a loaded scene frame by frame and checks their state, the
 * events they send and the values their tracks write into other components. Each test sets
 * parameters or plays a state, steps a counted number of frames, then reads the state name, the
 * spy's notes or the animated components. Play shows its new state at once, while a transition is
 * expected only after a stepped frame, so the order of set, step and read matters. Many frame
 * counts sit just before and exactly on a boundary in time.
 */
#include "tests/engine/EngineTest.h"

#include "engine/anim/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Widgets.h"

namespace tidytest {
namespace {

using Names = std::vector<std::string>;

// Anim/Door: Closed (0.5 s, looping, "tick" at 0.25) -Open-> Opening (0.2 s: moves Panel up,
// fades the group in, colours Panel/Sign; "mid" at 0.1, "end" at its end) -end-> Open (1 s)
// -Close-> Closed; from any state to Hidden while Shown is false. Frames are 0.02 s.
class AnimatorTest : public EngineTest {
protected:
    // The scene must be loaded before the lookups, because both pointers refer to components
    // inside it. A failed assertion here keeps the test body from running, so the tests use the
    // pointers without a check.
    void SetUp() override {
        game.Load("Animated");
        door = game.Get("Door").GetComponent<engine::Animator>();
        spy = game.Get("Door").GetComponent<AnimSpy>();
        ASSERT_TRUE(door && spy);
    }
    std::string State() const { return door->CurrentStateName(); }

    engine::Animator* door = nullptr;
    AnimSpy* spy = nullptr;
};

TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionUsesItOrItIsReset) {
    door->Play("Open");
    door->SetTrigger("Open"); // nothing out of Open uses it
    game.StepFrames(3);
    EXPECT_EQ(State(), "Open");
    EXPECT_TRUE(door->IsTriggerSet("Open"));

    // Both triggers are set now, but one frame takes one transition: Close is used on the way to
    // Closed, and Open waits for the next frame.
    door->SetTrigger("Close");
    game.StepFrames(1);
    EXPECT_EQ(State(), "Closed");
    EXPECT_FALSE(door->IsTriggerSet("Close")) << "used";
    EXPECT_TRUE(door->IsTriggerSet("Open"));
    game.StepFrames(1);
    EXPECT_EQ(State(), "Opening") << "the trigger set long before is used now";
    EXPECT_FALSE(door->IsTriggerSet("Open"));

    // Set and reset with no frame between them, the trigger leaves the transition nothing to see.
    door->Play("Closed");
    door->SetTrigger("Open");
    door->ResetTrigger("Open");
    game.StepFrames(3);
    EXPECT_EQ(State(), "Closed");

    door->SetTrigger("Nope");
    EXPECT_TRUE(LogMentions("no trigger parameter 'Nope'"));
}

TEST_F(AnimatorTest, EventsFireOnceAtTheirTimeAndTheEndComesBeforeTheEndTransition) {
    door->SetTrigger("Open");
    // The frame that takes the transition already counts towards the new state: four frames are 4
    // x 0.02 = 0.08 s, and the fifth reaches the event at 0.1 s.
    game.StepFrames(4); // 0.08 s into Opening
    EXPECT_TRUE(spy->notes.empty());
    game.StepFrames(1);
    EXPECT_EQ(spy->notes, Names{"mid@Opening"}) << "at exactly 0.1 s";
    // Nine frames in all are 0.18 s; the tenth lands on 0.2 s and must complete the state there,
    // not one frame later.
    game.StepFrames(4);
    EXPECT_EQ(State(), "Opening");
    game.StepFrames(1);
    EXPECT_EQ(State(), "Open") << "after exactly 0.2 s";
    EXPECT_EQ(spy->notes, (Names{"mid@Opening", "end@Opening"})) << "an event past the end fires as it completes";
    game.StepSeconds(2);
    EXPECT_EQ(spy->notes.size(), 2u) << "once each";

    spy->notes.clear();
    door->Play("Closed");
    // One second is two rounds of 0.5 s, so the tick falls due at 0.25 s and 0.75 s.
    game.StepSeconds(1);
    EXPECT_EQ(spy->notes, (Names{"tick@Closed", "tick@Closed"})) << "a looping state's events, once a round";
}

TEST_F(AnimatorTest, PlayJumpsToAStateByNameAndReportsItsLength) {
    EXPECT_EQ(State(), "Closed") << "the default state";
    EXPECT_FLOAT_EQ(door->CurrentStateLength(), 0.5f);
    auto* blink = game.Get("Blinker").GetComponent<engine::Animator>();
    game.StepFrames(4);
    EXPECT_EQ(blink->CurrentStateName(), "On") << "a controller from a catalogue";
    game.StepFrames(1);
    EXPECT_EQ(blink->CurrentStateName(), "Off") << "after exactly 0.1 s";
    door->Play("Open");
    EXPECT_EQ(State(), "Open");
    EXPECT_FLOAT_EQ(door->CurrentStateLength(), 1);
    // An unknown name is logged and leaves the current state as it was.
    door->Play("Nope");
    EXPECT_EQ(State(), "Open");
    EXPECT_TRUE(LogMentions("no state 'Nope'"));
    EXPECT_TRUE(door->HasState("Hidden"));
    EXPECT_FALSE(door->HasState("Nope"));

    // By name, as scene bindings and events call them.
    engine::SendMessage(game.Get("Door"), "Play", std::string("Hidden"));
    EXPECT_EQ(State(), "Hidden");
    EXPECT_FLOAT_EQ(door->CurrentStateLength(), 0);
    engine::SendMessage(game.Get("Door"), "Play", std::string("Closed"));
    engine::SendMessage(game.Get("Door"), "SetTrigger", std::string("Open"));
    game.StepFrames(1);
    EXPECT_EQ(State(), "Opening");
}

TEST_F(AnimatorTest, TracksMoveAChildAndFadeTheGroupAndColourASprite) {
    auto& panel = game.Get("Door/Panel").GetTransform();
    auto* group = game.Get("Door").GetComponent<engine::CanvasGroup>();
    auto* sign = game.Get("Door/Panel/Sign").GetComponent<engine::SpriteRenderer>();
    door->SetTrigger("Open");
    // Five frames are 0.1 s, half of Opening, so the fade and the colours stand at half their
    // final values: red 0.5 of 1, green 0.25 of 0.5.
    game.StepFrames(5);
    EXPECT_NEAR(panel.LocalPosition().y, -1, 1e-5f);
    EXPECT_EQ(panel.LocalPosition().z, 3) << "two-number keys leave z alone";
    EXPECT_NEAR(group->alpha, 0.5f, 1e-5f);
    EXPECT_NEAR(sign->color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(sign->color.g, 0.25f, 1e-5f);
    // The tenth frame also leaves Opening, so the final values must be written before the state
    // changes. Otherwise an even fade would stay at its 0.18 s value, 0.9.
    game.StepFrames(5);
    EXPECT_NEAR(panel.LocalPosition().y, 0, 1e-5f) << "the last key holds at the end";
    EXPECT_NEAR(group->alpha, 1, 1e-5f);
    EXPECT_EQ(sign->color, (engine::Color{1, 0.5f, 0, 1}));
}

TEST_F(AnimatorTest, BooleansLeadFromAnyStateAndReactivationStartsOver) {
    door->SetBool("Shown", false);
    game.StepFrames(1);
    EXPECT_EQ(State(), "Hidden");
    door->SetBool("Shown", true);
    game.StepFrames(2);
    EXPECT_EQ(State(), "Hidden") << "no way out of Hidden";

    // No frame is stepped after this: reactivation itself puts the animator back into its default
    // state.
    door->GetObject().SetActive(false);
    door->GetObject().SetActive(true);
    EXPECT_EQ(State(), "Closed") << "switched off and on, it starts over";
    EXPECT_TRUE(door->GetBool("Shown")) << "with its parameters at their defaults";
}

TEST_F(AnimatorTest, MissingAndBrokenControllersAreLoggedWithTheirPlaceAndTheRestRuns) {
    EXPECT_TRUE(LogMentions("Animator on Lost: no animation controller 'Anim/NotThere'"));
    auto* lost = game.Get("Lost").GetComponent<engine::Animator>();
    // Without a controller these calls must do no harm, and the state reads as an empty name of
    // length 0.
    lost->SetTrigger("Open");
    lost->Play("Open");
    EXPECT_EQ(lost->CurrentStateName(), "");
    EXPECT_EQ(lost->CurrentStateLength(), 0);

    // All six faults sit in one file, so reading it must go on after the first one. The numbers in
    // the paths count from 0.
    for (const char* error :
         {"Broken.anim.json: /parameters/Odd: a parameter is",
          "Broken.anim.json: /states/0/tracks/0/property: expected a property",
          "Broken.anim.json: /states/1: a second state named 'Idle'", "Broken.anim.json: /states/2: a state is",
          "Broken.anim.json: /transitions/0/to: no state 'Gone'",
          "Broken.anim.json: /transitions/1: a transition needs"})
        EXPECT_TRUE(LogMentions(error)) << error;

    game.StepFrames(25);
    EXPECT_NEAR(game.Get("Spinner").GetTransform().LocalRotation(), 180, 1e-3f)
        << "half way from 0 to 360: rotation keys are plain numbers";
    // By now 75 frames have run, yet the track without a target is reported just once, not on each
    // frame.
    game.StepFrames(50);
    EXPECT_EQ(LogMentions("/states/0/tracks/1: no object 'Nowhere' below Spinner"), 1);
}

} // namespace
} // namespace tidytest
