/*
 * Drives the first room's tutorial as a state machine kept in the shared TutorialPhase. The
 * coroutine stages move the hand, show the words and open a waiting step; the static rule methods
 * accept or refuse the player's moves by that phase and advance it. A waiting stage polls the
 * phase from frame to frame, so the phase carries the result from one half to the other. The tool,
 * tap and drag stages end by starting TutorialProgress again, which picks the next stage from the
 * phase. HintStage starts no further run, and HintFaded closes the tutorial.
 */
#include "game/room/Tutorial.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "game/room/CleaningTool.h"
#include "game/room/Item.h"
#include "game/scene/SceneObjects.h"
#include "game/state/GameData.h"

namespace game {

// The strings are what scenes and named calls go by, so renaming a member must leave its string
// alone. ct1 has no entry because ToolStage looks the tool up itself.
void Tutorial::Describe(engine::ComponentRegistry& registry) {
    registry.Register<Tutorial>("Tutorial")
        .Field("animPointer", &Tutorial::animPointer)
        .Field("btnHints", &Tutorial::btnHints)
        .Field("F1Start", &Tutorial::F1Start)
        .Field("F1End", &Tutorial::F1End)
        .Field("F2Start", &Tutorial::F2Start)
        .Field("F3Start", &Tutorial::F3Start)
        .Field("F3End", &Tutorial::F3End)
        .Field("F4Start", &Tutorial::F4Start)
        .Field("itBear", &Tutorial::itBear)
        .Field("captionPlate", &Tutorial::captionPlate)
        .Field("captionText", &Tutorial::captionText)
        .Routine("TutorialProgress", &Tutorial::TutorialProgress);
}

using engine::Vec3;
using engine::WaitForEndOfFrame;
using engine::WaitForSeconds;

namespace {

int Number(TutorialStep step) { return static_cast<int>(step); }

// A demonstration's moves run from one marker to the other in a second and then hold still for
// about a tenth of one.
constexpr float DemoLength = 1.1f;

} // namespace

std::string Tutorial::FirstChildName(const engine::Ref<engine::Object>& marker) {
    if (!marker || marker->GetTransform().ChildCount() == 0) return "";
    return marker->GetTransform().GetChild(0)->GetObject().Name();
}

size_t Tutorial::ChildCount(const engine::Ref<engine::Object>& marker) {
    return marker ? marker->GetTransform().ChildCount() : 0;
}

// ---- the rules ----------------------------------------------------------------------------

bool Tutorial::Running() { return bTutorial && GameData::TutorialShown == 0; }

// Tool 1 is refused too while the hand is still demonstrating: at ToolDemo the answer is false, at
// ToolDrag true. Tool 2 gets false at both. Once Running() is false every number passes.
bool Tutorial::AllowsToolDrag(int toolNo) {
    return !Running() || (toolNo == 1 && TutorialPhase == TutorialStep::ToolDrag);
}

void Tutorial::ToolCleaned() {
    if (Running() && TutorialPhase == TutorialStep::ToolDrag) TutorialPhase = TutorialStep::ToolDone;
}

// A true result also moves the phase on, so a second tap on the same item gets false. The item is
// matched by name against the first child of F2Start, not by identity, so another changeSprite
// item of that name would pass as well.
bool Tutorial::TakesTap(const Item& item) {
    if (!Running() || TutorialPhase != TutorialStep::TapWait || item.itemActionType != ItemActionType::changeSprite ||
        !Instance || item.Name() != FirstChildName(Instance->F2Start))
        return false;
    TutorialPhase = TutorialStep::TapDone;
    return true;
}

bool Tutorial::AllowsItemDrag(const Item& item) {
    if (!Running()) return true;
    // An empty marker, or one with two children, refuses every item: F3Start must hold exactly one
    // child at this step.
    return TutorialPhase == TutorialStep::DragWait && Instance && ChildCount(Instance->F3Start) == 1 &&
           item.Name() == FirstChildName(Instance->F3Start);
}

void Tutorial::ItemPlaced() {
    if (TutorialPhase == TutorialStep::DragWait) TutorialPhase = TutorialStep::DragDone;
}

void Tutorial::HintShown() {
    if (Running() && TutorialPhase == TutorialStep::HintWait) TutorialPhase = TutorialStep::HintDone;
}

bool Tutorial::ShowsHint() { return TutorialPhase == TutorialStep::HintDone; }

// The phase test makes a second call do nothing, and a hint that fades at an earlier step leaves
// the tutorial running. After bTutorial goes off, Running() is false and drags are free again,
// while SayOver still shows the last words in a routine of its own.
void Tutorial::HintFaded(engine::SettingsStore& store) {
    if (TutorialPhase != TutorialStep::HintDone) return;
    bTutorial = false;
    GameData::TuturialOver(store);
    TutorialPhase = TutorialStep::Over;
    if (Instance) Instance->StartRoutine(&Tutorial::SayOver);
}

// ---- start and removal --------------------------------------------------------------------

void Tutorial::Start() {
    Instance = this;
    if (engine::Object* pointer = Pointer()) pointer->SetActive(true);
    if (GameData::TutorialShown == 0 || GameData::TestTutorial) {
        // Running() needs TutorialShown at 0, so a test run clears it first; otherwise the rules
        // would take the tutorial as already shown.
        if (GameData::TestTutorial) GameData::TutorialShown = 0;
        TutorialPhase = TutorialStep::ToolDemo;
        Restart();
    }
    // Done whether or not a tutorial is due. HintStage switches the button on again just before it
    // waits for the hint.
    if (btnHints) btnHints->interactable = false;
}

void Tutorial::DestroyTut() {
    if (engine::Object* pointer = Pointer())
        if (engine::Transform* overlay = pointer->GetTransform().Parent()) Engine().Destroy(&overlay->GetObject());
    // A stage still waiting would otherwise go on and start new runs through Restart().
    StopAllRoutines();
    SetEnabled(false);
}

// ---- the routine --------------------------------------------------------------------------

void Tutorial::Restart() { StartRoutine(&Tutorial::TutorialProgress); }

// Compares the phase with each stage's waiting step, so it relies on the order of the TutorialStep
// constants, and a new step must take its proper place among them. A phase left at ToolDone is
// past ToolDrag but not past TapWait, which gives TapStage; ToolDemo gives ToolStage again. Past
// HintWait nothing matches and the run ends at once.
engine::Routine Tutorial::TutorialProgress() {
    const int phase = Number(TutorialPhase);
    if (phase <= Number(TutorialStep::ToolDrag)) co_await ToolStage();
    else if (phase <= Number(TutorialStep::TapWait)) co_await TapStage();
    else if (phase <= Number(TutorialStep::DragWait)) co_await DragStage();
    else if (phase <= Number(TutorialStep::HintWait)) co_await HintStage();
}

engine::Routine Tutorial::ToolStage() {
    Say(tutorial_words::Tool);
    PlacePointer(F1Start, true);
    co_await WaitForSeconds(1);

    // Cleared before the lookup, so that when the slot or its tool is missing ToolHeld() gives
    // false instead of answering for the tool of an earlier run.
    ct1 = nullptr;
    if (F1Start)
        if (engine::Transform* mask = F1Start->GetTransform().Find(names::ToolSlot(1)))
            if (engine::Transform* tool = mask->GetChild(0)) ct1 = tool->GetObject().GetComponent<CleaningTool>();
    SetTrigger("tStart");
    co_await WaitForSeconds(0.5f);

    SetTrigger("tDrag");
    // The trigger before is cleared as the next one is set, so that it is not still pending when
    // the stage is shown again.
    ResetTrigger("tStart");
    float lerpTime = 0;
    engine::Object* pointer = Pointer();
    // PlacePointer mirrored the hand with x at -1. The scale goes back to 1 before the tool
    // becomes its child, or the tool would be flipped as well.
    if (pointer) pointer->GetTransform().SetLocalScale({1, 1, 1});
    if (ct1 && pointer) {
        // The tool travels in the hand, drawn under it.
        engine::Transform& tool = ct1->GetTransform();
        tool.SetParent(&pointer->GetTransform(), false);
        tool.SetLocalPosition({0, 0, 0});
        tool.SetSiblingIndex(0);
    }
    while (lerpTime < DemoLength) {
        // The seconds double as the share of the way covered: at 0.5 the hand is halfway between
        // F1Start and F1End.
        lerpTime += FrameTime();
        if (pointer && F1Start && F1End)
            MovePointerTo(engine::Lerp(F1Start->GetTransform().Position(), F1End->GetTransform().Position(), lerpTime));
        co_await WaitForEndOfFrame();
    }

    ResetTrigger("tDrag");
    SetTrigger("tRelease");
    co_await WaitForSeconds(0.5f);

    // The tool has been a child of the hand since the demonstration began; it is sent back before
    // ToolDrag lets the player take it.
    if (ct1) ct1->StartMoveBack();
    co_await PlayersTurn(TutorialStep::ToolDrag, TutorialStep::ToolDone, TutorialStep::ToolDemo, false);
}

engine::Routine Tutorial::TapStage() {
    Say(tutorial_words::Tap);
    PlacePointer(F2Start, false);
    co_await WaitForSeconds(2);
    SetTrigger("tStart");
    // Taps count from here on; during the two seconds before, TakesTap refuses them. The wait has
    // no time limit and ends when TakesTap sets TapDone.
    TutorialPhase = TutorialStep::TapWait;
    while (TutorialPhase == TutorialStep::TapWait) co_await WaitForEndOfFrame();
    Say(nullptr);

    ResetTrigger("tStart");
    SetTrigger("tFadeOut");
    co_await WaitForSeconds(1);
    ResetTrigger("tFadeOut");
    // The next run reads the phase the tap left (the drag stage) before it moves on.
    Restart();
    TutorialPhase = TutorialStep::DragDemo;
}

engine::Routine Tutorial::DragStage() {
    Say(tutorial_words::Drag);
    PlacePointer(F3Start, false);
    co_await WaitForSeconds(2);

    SetTrigger("tStart");
    // The item shows over the other items, under the hand; it gets its own place back afterwards.
    engine::Object* item = DragItem();
    engine::Ref<engine::Renderer> renderer = item ? item->GetComponent<engine::Renderer>() : nullptr;
    // Layer and order must be read before they are changed below, as the end of the stage restores
    // them from these two locals.
    engine::SortingLayer ownLayer = renderer ? renderer->sortingLayer : engine::SortingLayer{};
    const int ownOrder = renderer ? renderer->sortingOrder : 0;
    if (renderer) {
        renderer->SetSortingLayer("UI");
        renderer->sortingOrder = -1;
    }
    co_await WaitForSeconds(2);

    SetTrigger("tDrag");
    ResetTrigger("tStart");
    float showAgainTime = 0;
    while (showAgainTime < DemoLength) {
        showAgainTime += FrameTime();
        if (F3Start && F3End)
            MovePointerTo(
                engine::Lerp(F3Start->GetTransform().Position(), F3End->GetTransform().Position(), showAgainTime));
        // Looked up afresh on each pass, and left alone if it has gone from the marker or is being
        // held. The hand has already moved in this pass, so the item follows it without a frame of
        // lag, at its own z.
        if (engine::Object* moved = DragItem(); moved && !DragItemHeld() && Pointer()) {
            Vec3 at = Pointer()->GetTransform().Position();
            moved->GetTransform().SetPosition({at.x, at.y, moved->GetTransform().Position().z});
        }
        co_await WaitForEndOfFrame();
    }

    ResetTrigger("tDrag");
    SetTrigger("tRelease");
    // The way back starts where the demonstration left the item, in the marker's coordinates;
    // local zero is its place under F3Start.
    Vec3 movedPos = DragItem() ? DragItem()->GetTransform().LocalPosition() : Vec3{};
    showAgainTime = 0;
    co_await WaitForSeconds(0.5f);
    while (showAgainTime < DemoLength) {
        // Time counts double on the way back: the item is home after about 0.5 s and the loop ends
        // after about 0.55 s.
        showAgainTime += 2 * FrameTime();
        if (engine::Object* moved = DragItem(); moved && !DragItemHeld())
            moved->GetTransform().SetLocalPosition(engine::Lerp(movedPos, Vec3{}, showAgainTime));
        co_await WaitForEndOfFrame();
    }

    ResetTrigger("tRelease");
    if (renderer) {
        renderer->sortingLayer = ownLayer;
        renderer->sortingOrder = ownOrder;
    }
    co_await WaitForSeconds(0.5f);

    co_await PlayersTurn(TutorialStep::DragWait, TutorialStep::DragDone, TutorialStep::DragDemo, true);
}

engine::Routine Tutorial::HintStage() {
    Say(tutorial_words::Hint);
    PlacePointer(F4Start, true);
    co_await WaitForSeconds(2);
    SetTrigger("tStart");
    // No co_await stands between enabling the button and setting HintWait, so a hint asked for
    // with the button finds the phase ready for HintShown().
    if (btnHints) btnHints->interactable = true;
    TutorialPhase = TutorialStep::HintWait;
    while (TutorialPhase == TutorialStep::HintWait) co_await WaitForEndOfFrame();
    Say(nullptr); // the finished room shows uncovered

    ResetTrigger("tStart");
    SetTrigger("tFadeOut");
    TutorialPhase = TutorialStep::HintDone;
    co_await WaitForSeconds(1);
    ResetTrigger("tFadeOut");
}

// Restart() comes last because the next run chooses its stage from the phase left here. Without
// the move, ToolDrag turns back into ToolDemo, which repeats the tool stage and refuses the drag
// again meanwhile. With it, the phase stays at ToolDone, which leads on to the tap stage.
engine::Routine Tutorial::PlayersTurn(TutorialStep wait, TutorialStep success, TutorialStep demo, bool watchDragItem) {
    TutorialPhase = wait;
    co_await WaitForPlayer(success, watchDragItem);
    if (TutorialPhase == wait) {
        TutorialPhase = demo; // shown again
    } else if (TutorialPhase == success) {
        Say(nullptr);
        co_await WaitForSeconds(1.5f);
    }
    Restart();
}

engine::Routine Tutorial::SayOver() {
    Say(tutorial_words::Over);
    co_await WaitForSeconds(OverWordsFor);
    Say(nullptr);
}

// Returns no result: the caller tells success from a timeout by the phase. After four idle seconds
// and then a hold, the player has the full five seconds again on letting go.
engine::Routine Tutorial::WaitForPlayer(TutorialStep success, bool watchDragItem) {
    float showAgainTime = 0;
    while (showAgainTime < ShowAgainAfter) {
        showAgainTime += FrameTime();
        co_await WaitForEndOfFrame();
        // Holding the first tool, or the item to drag, is the player at work: the count starts over.
        if (ToolHeld() || (watchDragItem && DragItemHeld())) {
            showAgainTime = 0;
            co_await WaitForEndOfFrame();
        }
        // Puts the count at 6, past the limit of 5, so success ends the loop even when a hold has
        // just set the count to 0.
        if (TutorialPhase == success) showAgainTime = ShowAgainAfter + 1;
    }
}

// ---- helpers ------------------------------------------------------------------------------

void Tutorial::Say(const char* words) {
    if (captionText) captionText->text = words ? words : "";
    if (captionPlate) captionPlate->SetActive(words != nullptr);
}

engine::Object* Tutorial::Pointer() const { return animPointer ? &animPointer->GetObject() : nullptr; }

// Takes only x and y from the target, so the depth of a marker does not reach the hand.
void Tutorial::MovePointerTo(Vec3 world) {
    engine::Object* pointer = Pointer();
    if (!pointer) return;
    engine::Transform& t = pointer->GetTransform();
    t.SetPosition({world.x, world.y, t.Position().z});
}

// With `mirrored` false the scale is left as it is, not reset: the tap and drag stages rely on
// ToolStage having put it back to 1. A missing marker leaves the hand where it was.
void Tutorial::PlacePointer(const engine::Ref<engine::Object>& marker, bool mirrored) {
    engine::Object* pointer = Pointer();
    if (!pointer) return;
    if (marker) MovePointerTo(marker->GetTransform().Position());
    if (mirrored) pointer->GetTransform().SetLocalScale({-1, 1, 1});
}

void Tutorial::SetTrigger(const char* trigger) {
    if (animPointer) animPointer->SetTrigger(trigger);
}

void Tutorial::ResetTrigger(const char* trigger) {
    if (animPointer) animPointer->ResetTrigger(trigger);
}

// Gives nullptr once the marker has no child, so callers must test it; DragItemHeld() then reports
// false.
engine::Object* Tutorial::DragItem() const {
    if (!F3Start || F3Start->GetTransform().ChildCount() == 0) return nullptr;
    return &F3Start->GetTransform().GetChild(0)->GetObject();
}

bool Tutorial::DragItemHeld() const {
    engine::Object* item = DragItem();
    Item* it = item ? item->GetComponent<Item>() : nullptr;
    return it && it->bDrag;
}

bool Tutorial::ToolHeld() const { return ct1 && ct1->bDrag; }

float Tutorial::FrameTime() const { return Engine().GetTime().DeltaTime(); }

} // namespace game
