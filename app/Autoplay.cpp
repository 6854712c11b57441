/*
 * Plays the room by turning its current state into pointer events, at most one gesture at a time.
 * DispatchInput runs once per input step: it brings the outcome up to date, then moves a running
 * drag along or waits out the rest after a gesture. When idle it asks TutorialMove or Choose for
 * the next gesture, and Begin presses the pointer for it. Gestures hold world points, which become
 * screen points only as each event is sent. The phase, the attempt counts and the last seen task
 * count carry over between steps, and once the outcome is over nothing more is sent.
 */
#include "app/Autoplay.h"

#include <cmath>
#include <ostream>

#include "app/Run.h"
#include "engine/data/Assets.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ItemData.h"
#include "game/menus/MenuManager.h"
#include "game/room/CleaningTool.h"
#include "game/room/GameTimer.h"
#include "game/room/Item.h"
#include "game/room/RoomScene.h"
#include "game/room/Tutorial.h"
#include "game/state/GameData.h"

namespace app {

using engine::Object;
using engine::Vec3;
using game::Item;
using game::ItemActionType;

namespace {

constexpr int MaxAttempts = 3; // a gesture that keeps failing is given up

std::string Where(const Object& o) { return o.Name(); }

// The middle of what the player sees of a UI object, else its position.
Vec3 Middle(const Object& o) {
    // A UI object's position is its pivot, which need not be its middle. A rect with x -20 and
    // width 100 has its middle at local x 30, while the pivot sits at 0.
    if (auto* rt = o.GetComponent<engine::RectTransform>()) {
        engine::Rect r = rt->LocalRect();
        return o.GetTransform().TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
    }
    return o.GetTransform().Position();
}

// Any child makes an anchor count as taken. A null anchor is not free either, so unset references
// can be passed in.
bool Free(const Object* anchor) { return anchor && anchor->GetTransform().ChildCount() == 0; }

// Whether what a holder waits for is in (the same tests the holder makes).
bool Ready(const Item& item) {
    // Items that wait for nothing have an empty list and are ready at once. A changeSprite item
    // looks in its own record of contents, an eraseSprite item among its child objects by name;
    // other actions are not held back.
    for (const std::string& entry : game::SplitDropEmpty(item.DepnedentItemsList)) {
        if (item.itemActionType == ItemActionType::changeSprite &&
            !game::ContainsEntry(item.ContainingItemsList, entry))
            return false;
        if (item.itemActionType == ItemActionType::eraseSprite) {
            bool inside = false;
            for (auto& child : item.GetObject().Children()) inside = inside || child->Name() == entry;
            if (!inside) return false;
        }
    }
    return true;
}

} // namespace

Autoplay::Autoplay(engine::Runtime& runtime, std::ostream* narrate) : runtime_(runtime), narrate_(narrate) {
    (void)runtime_.Service<engine::Input>(); // input's step first: our events go out next frame
    runtime_.AddSystem(this);
}

// The runtime was given a plain pointer to this player, so it must be taken back here. The runtime
// therefore has to outlive the player.
Autoplay::~Autoplay() { runtime_.RemoveSystem(this); }

void Autoplay::Say(const std::string& line) const {
    // std::endl flushes each line, so the narration can be followed while the room is played.
    if (narrate_) *narrate_ << "autoplay: " << line << std::endl;
}

engine::Vec2 Autoplay::Screen(Vec3 world) const {
    engine::Camera* cam = engine::Camera::Main();
    Vec3 s = cam ? cam->WorldToScreenPoint(world) : Vec3{};
    return {s.x, s.y};
}

// ExitCode cuts this text at its first ": ", so the separator after the room number has to stay in
// the form used for giving up.
std::string Autoplay::Summary() const {
    const Outcome& o = outcome_;
    std::string room = "room " + std::to_string(game::RoomScene::selectedRoom);
    if (!o.over)
        return room + ": still playing, " + std::to_string(o.tasksDone) + "/" + std::to_string(o.totalTasks) + " tasks";
    if (o.gaveUp)
        return room + ": gave up, the room accepted no move for " + std::to_string(static_cast<int>(GiveUpSeconds)) +
               " s (" + std::to_string(o.tasksDone) + "/" + std::to_string(o.totalTasks) + " tasks, " +
               std::to_string(o.gestures) + " gestures)";
    return room + (o.won ? " cleared: " : " lost: ") + std::to_string(o.tasksDone) + "/" +
           std::to_string(o.totalTasks) + " tasks, " + game::GameTimer::Format(o.timeLeft) + " left, " +
           std::to_string(o.gestures) + " gestures";
}

int Autoplay::ExitCode(std::ostream& err) const {
    // A lost level still gives 0; only giving up counts as a failed run.
    if (!outcome_.gaveUp) return 0;
    std::string summary = Summary();
    // "room 3: gave up, ..." becomes "tidyrooms: the built-in player gave up, ...": the 2 skips
    // the colon and the space.
    err << "tidyrooms: the built-in player " << summary.substr(summary.find(": ") + 2) << "\n";
    return ExitFailure;
}

// One of these is enough to hold back the next gesture. DispatchInput stays idle and asks again on
// the next step.
bool Autoplay::Busy() const {
    using game::RoomScene;
    return RoomScene::bPause || game::CleaningTool::activeToolNo != 0 || !game::MenuManager::activeMenu.empty() ||
           game::GameData::bOutOfTime;
}

void Autoplay::CheckEnd() {
    // The counters are copied only while the room is the active scene and the level runs, so the
    // result keeps its last values after the end.
    if (outcome_.over || runtime_.ActiveSceneName() != "Room") return;
    outcome_.tasksDone = game::GameData::CompletedTasks;
    outcome_.totalTasks = game::GameData::TotalTasks;
    outcome_.timeLeft = game::GameData::TimeLeft;
    const int64_t now = runtime_.GetTime().UnscaledMicros();
    // The first call in the room starts the clock, as the time is still -1, and each change in the
    // task count restarts it. A task done at 50 s moves the limit of 60 s to 110 s.
    if (lastProgressMicros_ < 0 || outcome_.tasksDone != progressSeen_) {
        lastProgressMicros_ = now;
        progressSeen_ = outcome_.tasksDone;
    }
    // Tested before the menus, so when both happen on one step the run counts as given up.
    if (static_cast<double>(now - lastProgressMicros_) >= GiveUpSeconds * engine::Time::MicrosPerSecond) {
        outcome_.over = true;
        outcome_.gaveUp = true;
        Say(Summary());
        return;
    }
    // The end of a level is recognised by the name of the open menu alone. Two of the names mean
    // won, the other two lost.
    const std::string& menu = game::MenuManager::activeMenu;
    if (menu == "PopUpLevelCompleted" || menu == "PopUpWIN" || menu == "PopUpLevelFailed" ||
        menu == "PopUpWatchVideoForTime") {
        outcome_.over = true;
        outcome_.won = menu == "PopUpLevelCompleted" || menu == "PopUpWIN";
        Say(Summary());
    }
}

// Walks the room's items once and keeps the first usable drag and the first usable tap. With
// neither, the caller stays idle and looks again on the next step.
std::optional<Autoplay::Gesture> Autoplay::Choose() {
    const std::string room = "Room" + std::to_string(game::RoomScene::selectedRoom);
    Object* bg = runtime_.Find("ImageBG/" + room);
    if (!bg) return std::nullopt;
    std::vector<Item*> items;
    bg->GetComponentsInChildren(items, false);

    std::vector<game::CleaningTool*> tools;
    if (Object* canvas = runtime_.Find("Canvas")) canvas->GetComponentsInChildren(tools, false);
    auto& assets = runtime_.GetAssets();

    // Tries are counted by the gesture's text, and a new text starts at 0. The same thing put on
    // another anchor has another text and so three tries of its own.
    auto usable = [&](const std::string& what) { return attempts_[what] < MaxAttempts; };
    std::optional<Gesture> tap, drag;
    for (Item* item : items) {
        if (!item->Enabled() || item->bTaskCompleted || item->bMovingBack) continue;
        Object& o = item->GetObject();
        // Without an enabled collider the thing cannot catch the pointer, so a gesture on it would
        // be wasted.
        if (auto* c = o.GetComponent<engine::Collider2D>(); !c || !c->Enabled()) continue;
        Vec3 at = o.GetTransform().Position();
        const game::ItemKind& kind = game::KindOf(item->itemActionType);
        if (item->itemActionType == ItemActionType::clean) {
            for (game::CleaningTool* tool : tools) {
                // Tool and dirt are matched by layer: the tool with ToolNo 2 cleans things on
                // layer Tool2Interact.
                std::string layer = "Tool" + std::to_string(tool->ToolNo) + "Interact";
                if (assets.LayerIndex(layer) != o.Layer() || tool->bIskoriscen) continue;
                Gesture g{true, Middle(tool->GetObject()), at,
                          "clean " + Where(o) + " with the " + tool->GetObject().Name()};
                if (usable(g.what) && !drag) drag = g;
            }
        } else if (kind.placed) {
            // A thing that names a holder waits until that holder can be found.
            if (!item->itemHolder.empty() && !runtime_.Find(item->itemHolder)) continue;
            // The main end anchor is preferred; the alternatives are tried in list order and the
            // first free one is taken.
            Object* target = Free(item->EndPosition.Get()) ? item->EndPosition.Get() : nullptr;
            for (size_t i = 0; !target && i < item->alternativeEndPositions.size(); ++i)
                if (Free(item->alternativeEndPositions[i].Get())) target = item->alternativeEndPositions[i].Get();
            if (!target) continue;
            Gesture g{true, at, target->GetTransform().Position(), "put " + Where(o) + " on " + target->Name()};
            if (usable(g.what) && !drag) drag = g;
        } else if (item->itemActionType == ItemActionType::dispose) {
            Object* bin = runtime_.Find("ImageBG/" + room + "/Bin");
            if (!bin) continue;
            Gesture g{true, at, Middle(*bin), "throw " + Where(o) + " in the bin"};
            if (usable(g.what) && !drag) drag = g;
        } else if (kind.tapped) {
            if (!Ready(*item)) continue; // a holder waits for its contents
            Gesture g{false, at, at, "tap " + Where(o)};
            if (usable(g.what) && !tap) tap = g;
        }
    }
    // Taps come only when no drag is left to try, so things are put away before holders are
    // tapped.
    return drag ? drag : tap;
}

// Finds the things to move through the tutorial's markers. Whatever is unset or not there yet
// gives no move, and the caller tries again on a later step.
std::optional<Autoplay::Gesture> Autoplay::TutorialMove() const {
    using game::Tutorial;
    using game::TutorialStep;
    const Tutorial* tut = Tutorial::Instance.Get();
    if (!tut) return std::nullopt;
    auto firstChild = [](const engine::Ref<Object>& marker) -> Object* {
        if (!marker || marker->GetTransform().ChildCount() == 0) return nullptr;
        return &marker->GetTransform().GetChild(0)->GetObject();
    };
    switch (Tutorial::TutorialPhase) {
    case TutorialStep::ToolDrag: {
        // The tool hangs one level below the mask, and each link may be missing.
        engine::Transform* mask = tut->F1Start ? tut->F1Start->GetTransform().Find("Tool01Mask") : nullptr;
        Object* tool = mask && mask->ChildCount() > 0 ? &mask->GetChild(0)->GetObject() : nullptr;
        auto* ct = tool ? tool->GetComponent<game::CleaningTool>() : nullptr;
        if (!ct || ct->bMovingBack || !tut->F1End) return std::nullopt; // still flying home
        Object* dirt = firstChild(tut->F1End);
        // Aims at the dirt itself while the marker holds some, else at the marker.
        Vec3 to = dirt ? dirt->GetTransform().Position() : tut->F1End->GetTransform().Position();
        return Gesture{true, Middle(*tool), to, "tutorial: clean with the " + tool->Name() + " as shown"};
    }
    case TutorialStep::TapWait: {
        Object* item = firstChild(tut->F2Start);
        if (!item) return std::nullopt;
        Vec3 at = item->GetTransform().Position();
        return Gesture{false, at, at, "tutorial: tap " + item->Name() + " as shown"};
    }
    case TutorialStep::DragWait: {
        Object* item = firstChild(tut->F3Start);
        if (!item || !tut->F3End) return std::nullopt;
        return Gesture{true, item->GetTransform().Position(), tut->F3End->GetTransform().Position(),
                       "tutorial: put " + item->Name() + " on " + tut->F3End->Name() + " as shown"};
    }
    case TutorialStep::HintWait: {
        if (!tut->btnHints) return std::nullopt;
        Vec3 at = Middle(tut->btnHints->GetObject());
        return Gesture{false, at, at, "tutorial: ask for a hint as shown"};
    }
    default: return std::nullopt; // a demonstration, or the hint showing
    }
}

// Sends the press at once. A tap is also released here, while a drag leaves the pointer down for
// DispatchInput to move and release.
void Autoplay::Begin(const Gesture& g) {
    engine::Input& input = runtime_.Service<engine::Input>();
    current_ = g;
    ++outcome_.gestures;
    // Counted before the result is known. DispatchInput clears the counts when a task is
    // completed, so only gestures without progress add up to the limit.
    ++attempts_[g.what];
    Say(g.what);
    engine::Vec2 from = Screen(g.from);
    input.PointerMove(from);
    input.PointerDown(from);
    if (!g.drag) {
        input.PointerUp(from);
        phase_ = Phase::Resting;
        restUntil_ = runtime_.GetTime().Seconds() + GesturePause;
        return;
    }
    phase_ = Phase::Dragging;
    dragFrame_ = 0;
    float dt = runtime_.GetTime().UnscaledDeltaTime();
    // At 0.1 s a frame the drag takes 4 frames (4.5 cut down); at 0.25 s the single frame is
    // raised to 3, so there are moves between press and release. A zero frame time is taken as
    // 1/60 s.
    dragFrames_ = std::max(3, static_cast<int>(DragSeconds / (dt > 0 ? dt : 1.0f / 60)));
}

void Autoplay::DispatchInput(engine::Runtime&) {
    CheckEnd();
    if (outcome_.over) return;
    engine::Input& input = runtime_.Service<engine::Input>();
    if (phase_ == Phase::Dragging) {
        ++dragFrame_;
        // Reaches exactly 1 on the last frame, so the release lands on the target. On the way, t
        // 0.25 is eased to about 0.16 and 0.5 stays 0.5.
        float t = std::min(1.0f, static_cast<float>(dragFrame_) / static_cast<float>(dragFrames_));
        // Ease in and out, as a hand does.
        float eased = t * t * (3 - 2 * t);
        // Converted anew on each frame, so the drag stays on its world path if the camera moves.
        engine::Vec2 at = Screen(engine::LerpUnclamped(current_.from, current_.to, eased));
        input.PointerMove(at);
        if (dragFrame_ < dragFrames_) return;
        input.PointerUp(at);
        phase_ = Phase::Resting;
        restUntil_ = runtime_.GetTime().Seconds() + GesturePause;
        return;
    }
    if (phase_ == Phase::Resting && runtime_.GetTime().Seconds() < restUntil_) return;
    phase_ = Phase::Idle;
    if (runtime_.ActiveSceneName() != "Room" || Busy()) return;
    if (game::GameData::CompletedTasks != lastCompleted_) { // progress: failed gestures may work now
        lastCompleted_ = game::GameData::CompletedTasks;
        attempts_.clear();
    }
    // Free play waits until the tutorial has been shown: this branch returns even when there is no
    // move to make. Tutorial moves are not held to MaxAttempts.
    if (game::Tutorial::bTutorial && game::GameData::TutorialShown == 0) {
        const double now = runtime_.GetTime().Seconds();
        // A new step restarts the watching time. Repeating a move within the same step costs only
        // the pause between gestures.
        if (const int step = static_cast<int>(game::Tutorial::TutorialPhase); step != watchedStep_) {
            watchedStep_ = step;
            watchedSince_ = now;
        }
        if (now - watchedSince_ < WatchSeconds) return; // the hand shows the move first
        if (auto g = TutorialMove()) Begin(*g);
        return;
    }
    if (auto g = Choose()) Begin(*g);
}

} // namespace app
