// The tutorial of the first room played: an animated hand shows the four kinds of move (a tool on
// its dirt, a tap, a drag to a place, a hint) one at a time; the player makes each one, every other
// move being refused meanwhile, and a demonstration is shown again after 5 seconds without success.
// One routine, "TutorialProgress", runs one stage and starts the next run itself.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"
#include "game/state/TutorialState.h"

namespace engine {
class SettingsStore;
}

namespace game {

class CleaningTool;
class Item;

// What the tutorial says: each step's move, over the room while it is shown and awaited, and a
// last word when it is over.
namespace tutorial_words {
inline constexpr const char* Tool = "tutorial.tool";
inline constexpr const char* Tap = "tutorial.tap";
inline constexpr const char* Drag = "tutorial.drag";
inline constexpr const char* Hint = "tutorial.hint";
inline constexpr const char* Over = "tutorial.over";
} // namespace tutorial_words

// Its class-level state (Tutorial::bTutorial, Tutorial::TutorialPhase) is TutorialState's.
class Tutorial : public engine::Component, public TutorialState {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    // The room the markers point into: the tutorial runs there only.
    static constexpr int Room = 1;
    // Seconds without success before a demonstration is shown again.
    static constexpr float ShowAgainAfter = 5;

    // Set in the scene: the hand (its parent is the whole overlay) and the hint button.
    engine::Ref<engine::Animator> animPointer;
    engine::Ref<engine::Button> btnHints;
    // Markers: the first tool's slot and where its demonstration ends, the item to tap, the item to
    // drag and where its demonstration ends, the hint button.
    engine::Ref<engine::Object> F1Start, F1End, F2Start, F3Start, F3End, F4Start;
    // The first tool, looked up at each tool demonstration.
    engine::Ref<CleaningTool> ct1;
    // An item the scene may name; nothing in the tutorial reads it.
    engine::Ref<Item> itBear;
    // The words over the room: their plate, shown while there is something to say, and text.
    engine::Ref<engine::Object> captionPlate;
    engine::Ref<engine::Text> captionText;
    // Seconds the last word stays.
    static constexpr float OverWordsFor = 3.5f;

    // The name of a marker's first child ("" when it has none), and its number of children.
    static std::string FirstChildName(const engine::Ref<engine::Object>& marker);
    static size_t ChildCount(const engine::Ref<engine::Object>& marker);

    // The tutorial's rules for the room's moves. While it runs only the move of its step is
    // allowed; the room tells it the moves that were made, and it goes on to the next step.
    // Outside the tutorial every move is allowed and the tellings change nothing.
    static bool Running();
    // The first tool, at the step that shows it.
    static bool AllowsToolDrag(int toolNo);
    static void ToolCleaned();
    // The item under F2Start, a look-changing one, at the tap step; the tap is taken at once.
    static bool TakesTap(const Item& item);
    // The item under F3Start, alone there, at the drag step.
    static bool AllowsItemDrag(const Item& item);
    // An item has started to snap onto its place.
    static void ItemPlaced();
    // A hint has been asked for; it is the tutorial's last step when the hint button's step is on.
    static void HintShown();
    // The tutorial's hint is showing: it stays longer.
    static bool ShowsHint();
    // The hint has faded: at the tutorial's last step the tutorial is over, for good.
    static void HintFaded(engine::SettingsStore& store);

    void Start() override;
    // No tutorial is due: the overlay goes, routines stop and the component switches off.
    void DestroyTut();
    engine::Routine TutorialProgress();

private:
    engine::Routine ToolStage();
    engine::Routine TapStage();
    engine::Routine DragStage();
    engine::Routine HintStage();
    // The player's turn at a stage: the `wait` step until the player makes the move (`success`),
    // at most 5 s counted afresh while the player holds what the step is about; then the stage
    // is shown again (`demo`) or, 1.5 s after a success, the next one runs.
    engine::Routine PlayersTurn(TutorialStep wait, TutorialStep success, TutorialStep demo, bool watchDragItem);
    engine::Routine WaitForPlayer(TutorialStep success, bool watchDragItem);
    engine::Routine SayOver();
    void Restart();
    // Shows the words over the room; nullptr takes them away.
    void Say(const char* words);

    engine::Object* Pointer() const;
    void MovePointerTo(engine::Vec3 world);
    void PlacePointer(const engine::Ref<engine::Object>& marker, bool mirrored);
    void SetTrigger(const char* trigger);
    void ResetTrigger(const char* trigger);
    engine::Object* DragItem() const;
    bool DragItemHeld() const;
    bool ToolHeld() const;
    float FrameTime() const;
};

} // namespace game
