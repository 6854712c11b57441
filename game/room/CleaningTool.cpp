/*
 * Carries a cleaning tool through its drag, its cleaning and its return. The class-level
 * activeToolNo is the lock between tools: OnBeginDrag takes it, and it stays taken until FlyHome
 * has put the tool back. A release over dirt starts CleanAndMoveBack, while a miss or the time-out
 * starts MoveBack; both end in FlyHome. The position inside the slot is recorded once in Start,
 * and the flight home is aimed from it.
 */
#include "game/room/CleaningTool.h"

#include "engine/core/Runtime.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Widgets.h"
#include "game/room/Drag.h"
#include "game/room/Glide.h"
#include "game/room/RoomScene.h"
#include "game/room/Tutorial.h"
#include "game/scene/SceneObjects.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"

namespace game {

void CleaningTool::Describe(engine::ComponentRegistry& registry) {
    registry.Register<CleaningTool>("CleaningTool")
        .Field("toolType", &CleaningTool::toolType)
        .Field("StartPosition", &CleaningTool::StartPosition)
        .Field("bIskoriscen", &CleaningTool::bIskoriscen)
        .Field("bDrag", &CleaningTool::bDrag)
        .Field("ToolNo", &CleaningTool::ToolNo)
        .Field("bMovingBack", &CleaningTool::bMovingBack)
        .Method("StartMoveBack", &CleaningTool::StartMoveBack)
        .Routine("MoveBack", &CleaningTool::MoveBack)
        .Routine("CleanAndMoveBack", &CleaningTool::CleanAndMoveBack);
}

using engine::Vec3;

namespace {

// Per kind of tool: the trigger of its cleaning animation and where it cleans, relative to the
// dirt found last.
struct ToolKind {
    // Null for a kind without a cleaning animation; OnEndDrag then sets no trigger.
    const char* trigger;
    // Added to the dirt's world position: a brush over dirt at (1, 2) cleans at (1, 2.3).
    Vec3 offset;
};

ToolKind KindOf(ToolType t) {
    switch (t) {
    case ToolType::duster: return {"tDusterClean", {-0.2f, 0, 0}};
    case ToolType::sponge: return {"tUpDownClean", {0, 0, 0}};
    case ToolType::brush: return {"tLeftRightClean", {0, 0.3f, 0}};
    default: return {nullptr, {0, 0, 0}};
    }
}

} // namespace

// The animator sits on the tool's first child, not on the tool itself. The result can be null, and
// both callers check for it.
engine::Animator* CleaningTool::PictureAnimator() const {
    engine::Transform* picture = GetTransform().GetChild(0);
    return picture ? picture->GetObject().GetComponent<engine::Animator>() : nullptr;
}

void CleaningTool::Start() {
    // The class-level state outlives a scene, so each tool's Start clears it along with its own
    // drag flag.
    bCleaning = false;
    bDrag = false;
    activeToolNo = 0;
    recTransform = &GetObject();
    if (auto* rt = GetComponent<engine::RectTransform>()) {
        if (toolType == ToolType::duster || toolType == ToolType::sponge || toolType == ToolType::brush)
            rt->SetAnchoredPosition({0, 0});
        else if (toolType == ToolType::broom) rt->SetAnchoredPosition({48, 69});
    }
    // Read after the anchored position is set and while the tool is still a child of its slot;
    // otherwise restInSlot_ would not describe its resting place.
    StartPosition = GetTransform().Position();
    restInSlot_ = GetTransform().LocalPosition();
    engine::Transform* parent = GetTransform().Parent();
    StartParent = parent ? &parent->GetObject() : nullptr;
    ActiveToolParent = Engine().Find(names::ActiveTool);
}

void CleaningTool::Update() {
    // DropAtTimeOut also ends the drag, so the return starts once and not on each later frame.
    if (DropAtTimeOut(bDrag)) StartRoutine(&CleaningTool::MoveBack);
}

void CleaningTool::OnBeginDrag(const engine::PointerEvent& e) {
    if (GameData::bOutOfTime) return;
    bCleaning = false;
    if (!Tutorial::AllowsToolDrag(ToolNo)) return;
    // A tool on its way home (the tutorial's demonstration sends it without taking the slot) is
    // not caught: the flight would end under the finger and leave the tool out of its slot.
    if (bIskoriscen || bDrag || bMovingBack || activeToolNo != 0) return;
    Play(Engine(), &SoundManager::Play_ToolClick);
    bDrag = true;
    // Taken before the tool changes parent; OnDrag and OnEndDrag add it to the pointer's world
    // point, so the tool does not jump to the finger.
    diffPos = DragOffset(GetTransform(), Engine(), e.position);
    if (ActiveToolParent) GetTransform().SetParent(&ActiveToolParent->GetTransform(), true);
    // From here until FlyHome ends, OnBeginDrag refuses every tool.
    activeToolNo = ToolNo;
}

void CleaningTool::OnDrag(const engine::PointerEvent& e) {
    if (bIskoriscen || !bDrag || activeToolNo != ToolNo) return;
    x = e.position.x;
    y = e.position.y;
    GetTransform().SetPosition(PointerWorld(Engine(), e.position) + diffPos);
}

void CleaningTool::OnEndDrag(const engine::PointerEvent& e) {
    if (GameData::bOutOfTime) {
        // Only a tool still in the hand goes home. One already sent home at the time-out, or one
        // whose drag was refused, is left alone: a second return would blank its slot on the way
        // and mark every tool home while another is still out.
        if (DropAtTimeOut(bDrag)) StartRoutine(&CleaningTool::MoveBack);
        return;
    }
    // The release of a drag that was refused at its start ends here, without touching the tool or
    // the count.
    if (bIskoriscen || !bDrag || activeToolNo != ToolNo) return;
    GetTransform().SetPosition(PointerWorld(Engine(), e.position) + diffPos);
    GetTransform().SetLocalScale({1, 1, 1});
    // Only the drag ends here. activeToolNo stays set, so no tool can be picked up during the
    // cleaning and the flight home.
    bDrag = false;

    Vec3 at = GetTransform().Position();
    // Each tool has its own physics layer: tool 2 searches "Tool2Interact" and so finds only dirt
    // on that layer. The circle is centred on the tool, not on the finger.
    const std::string layer = "Tool" + std::to_string(ToolNo) + "Interact";
    std::vector<engine::Collider2D*> dirt =
        engine::Physics2D::OverlapCircleAll({at.x, at.y}, 0.5f, engine::LayerMask({layer}));
    if (dirt.empty()) {
        Play(Engine(), &SoundManager::Play_Error);
        StartRoutine(&CleaningTool::MoveBack);
        return;
    }
    engine::Ref<engine::Object> last;
    // ToolNo counts from 1 and the array from 0, so ToolNo must be at least 1 here.
    int& left = RoomScene::ToolActionsLeft[static_cast<size_t>(ToolNo - 1)];
    for (engine::Collider2D* c : dirt) {
        last = &c->GetObject();
        engine::SendMessage(c->GetObject(), "FadeOut_CleaningTool");
        // Each collider found counts as one action. With 2 left and two pieces under the tool the
        // count goes 1, 0, and the second piece marks the tool used up, after which it can't be
        // dragged.
        --left;
        if (left <= 0) bIskoriscen = true;
    }
    ToolKind kind = KindOf(toolType);
    if (kind.trigger)
        if (engine::Animator* anim = PictureAnimator()) anim->SetTrigger(kind.trigger);
    // The cleaning takes place at the last piece in the list, or where the tool was dropped if
    // that reference has gone empty.
    Vec3 cleaningPoint = (last ? last->GetTransform().Position() : at) + kind.offset;
    StartRoutine(&CleaningTool::CleanAndMoveBack, cleaningPoint);
    Tutorial::ToolCleaned();
}

void CleaningTool::ShowSlot(bool visible) {
    if (!StartParent) return;
    if (auto* mask = StartParent->GetComponent<engine::Mask>()) mask->SetEnabled(visible);
    if (auto* image = StartParent->GetComponent<engine::Image>()) image->SetEnabled(visible);
}

// Back into the slot, visible on the way: ten steps 0.02 s apart.
engine::Routine CleaningTool::FlyHome() {
    if (StartParent) {
        GetTransform().SetParent(&StartParent->GetTransform(), true);
        // Worked out again for each flight, because the slot may have moved since Start.
        StartPosition = StartParent->GetTransform().TransformPoint(restInSlot_);
    }
    // The slot's mask would clip the tool while it is still outside, so it goes off for the flight
    // and comes back on after landing.
    ShowSlot(false);
    co_await engine::WaitForEndOfFrame();
    co_await Glide(&GetObject(), StartPosition, TenSteps);
    // The last glide step may miss a fraction of exactly 1 by rounding, so the tool is set on its
    // place.
    GetTransform().SetPosition(StartPosition);
    ShowSlot(true);
    // Released last, so another tool can be taken only once this one has landed.
    activeToolNo = 0;
}

engine::Routine CleaningTool::CleanAndMoveBack(Vec3 cleaningPoint) {
    RoomScene::bTaskAnim = true;
    bCleaning = true;
    co_await Glide(&GetObject(), cleaningPoint, SixSteps);
    // The trigger was set just before this routine started. The glide and these waits give the
    // animator time to enter the cleaning state, so the length read below is that state's and not
    // the earlier one's.
    co_await engine::WaitForSeconds(0.1f);
    co_await engine::WaitForEndOfFrame();
    engine::Animator* anim = PictureAnimator();
    co_await engine::WaitForSeconds(anim ? anim->CurrentStateLength() : 0.0f);
    co_await FlyHome();
    // Done after the flight, so the used-up picture appears once the tool is back in its slot.
    if (bIskoriscen && StartParent)
        if (engine::Transform* slotParent = StartParent->GetTransform().Parent())
            if (engine::Transform* inactive = slotParent->Find("toolInactive"))
                if (auto* image = inactive->GetObject().GetComponent<engine::Image>()) image->SetEnabled(true);
    // activeToolNo is already 0 here, so a new drag may begin while bCleaning is still true;
    // OnBeginDrag clears it itself.
    co_await engine::WaitForSeconds(0.5f);
    bCleaning = false;
}

engine::Routine CleaningTool::MoveBack() {
    co_await engine::WaitForEndOfFrame();
    // Checked after the wait: when two returns start in the same frame, the first to resume sets
    // the flag and the other leaves. OnBeginDrag also reads the flag, to refuse a tool in flight.
    if (bMovingBack) co_return;
    bMovingBack = true;
    co_await FlyHome();
    bMovingBack = false;
}

void CleaningTool::StartMoveBack() { StartRoutine(&CleaningTool::MoveBack); }

} // namespace game
