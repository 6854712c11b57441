/*
 * Turns taps and drags on a thing in a room into routines that finish its task: a snap onto an
 * anchor, a turn, a change of look or a fade. The pointer handlers first check the shared state
 * (task done, room paused, tool in use, menu open) and then start the routine that fits
 * itemActionType. While a finish runs the static bCleaning is up, and the main camera object is
 * told of the task. A drop that fits nowhere goes through MoveBack instead. Items depend on one
 * another by name: a placed item is written into its holder's ContainingItemsList, which the
 * holder's ChangeSprite checks.
 */
#include "game/room/Item.h"

#include <utility>

#include "engine/core/Registry.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "game/menus/MenuManager.h"
#include "game/room/CleaningTool.h"
#include "game/room/Drag.h"
#include "game/room/Glide.h"
#include "game/room/Glow.h"
#include "game/scene/SceneObjects.h"
#include "game/room/RoomScene.h"
#include "game/room/Tutorial.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"

namespace game {

// The strings are the names that scenes and named calls use, so they must keep their spelling, odd
// ones included, even when a C++ member is renamed.
void Item::Describe(engine::ComponentRegistry& registry) {
    registry.Register<Item>("Item")
        .Field("bTaskCompleted", &Item::bTaskCompleted)
        .Field("itemActionType", &Item::itemActionType)
        .Field("startRotation", &Item::startRotation)
        .Field("endRotation", &Item::endRotation)
        .Field("endScaleFactor", &Item::endScaleFactor)
        .Field("bDrag", &Item::bDrag)
        .Field("StartPosition", &Item::StartPosition)
        .Field("EndPosition", &Item::EndPosition)
        .Field("SnapItemOffset", &Item::SnapItemOffset)
        .Field("sortingOrder", &Item::sortingOrder)
        .Field("itemHolder", &Item::itemHolder)
        .Field("destroyWithItemHolder", &Item::destroyWithItemHolder)
        .Field("DepnedentItemsList", &Item::DepnedentItemsList)
        .Field("ContainingItemsList", &Item::ContainingItemsList)
        .Field("alternativeEndPositions", &Item::alternativeEndPositions)
        .Field("alternativeTemplatesName", &Item::alternativeTemplatesName)
        .Field("selectedAltTemplateName", &Item::selectedAltTemplateName)
        .Field("bMovingBack", &Item::bMovingBack)
        .Field("bRotated", &Item::bRotated)
        .Method("FadeOut_CleaningTool", &Item::FadeOut_CleaningTool)
        .Method("ChangeSprite", &Item::ChangeSprite)
        .Method("Rotate", &Item::Rotate)
        .Method("EraseSprite", &Item::EraseSprite)
        .Method("SetGlow", &Item::SetGlow)
        .Method("ReleaseGlow", &Item::ReleaseGlow)
        .Routine("SnapToPosition", &Item::SnapToPosition)
        .Routine("MoveBack", &Item::MoveBack)
        .Routine("CiscenjeJeUToku", &Item::CiscenjeJeUToku);
}

using engine::Object;
using engine::Vec3;

namespace {} // namespace

// Looked up afresh on each call and null when the object has no sprite, so callers test it, again
// after each wait.
engine::SpriteRenderer* Item::Renderer() const { return GetComponent<engine::SpriteRenderer>(); }

// True while this item's task is the one still missing: with 8 tasks, at 7 completed. It has to be
// asked before ReportTask, while this item is not yet counted.
bool Item::IsLastTask() const { return GameData::CompletedTasks + 1 == GameData::TotalTasks; }

// Sends the item's world position along, so it must run while the object still exists and stands
// where it finished.
void Item::ReportTask() { SendToMainCamera(Engine(), "TaskCompleted", GetTransform().Position()); }

// The collider and this component stop taking input.
void Item::SwitchOff() {
    if (auto* c = GetComponent<engine::Collider2D>()) c->SetEnabled(false);
    SetEnabled(false);
}

// ---- pointer ------------------------------------------------------------------------------

void Item::Start() {
    bCleaning = false;
    if (auto* r = Renderer()) sortingOrder = r->sortingOrder;
}

// A drop forced here leaves refused_ unset, so the item glides home without the wiggle.
void Item::Update() {
    if (DropAtTimeOut(bDrag)) StartRoutine(&Item::MoveBack);
}

// A tap counts only in a playing room with no tool in hand and no menu open; a finished item
// ignores it.
void Item::OnPointerTap(const engine::PointerEvent&) {
    if (bTaskCompleted || RoomScene::bPause || CleaningTool::activeToolNo > 0 || !MenuManager::activeMenu.empty())
        return;
    // In the tutorial an accepted tap goes straight to ChangeSprite, whatever itemActionType says,
    // and other taps end here without effect.
    if (Tutorial::Running()) {
        if (Tutorial::TakesTap(*this)) {
            ChangeSprite();
            Play(Engine(), &SoundManager::Play_ToolClick);
        }
        return;
    }
    if (GameData::bOutOfTime) return;
    switch (itemActionType) {
    case ItemActionType::rotate:
        Rotate();
        Play(Engine(), &SoundManager::Play_ToolClick);
        break;
    case ItemActionType::changeSprite: ChangeSprite(); break;
    case ItemActionType::eraseSprite: EraseSprite(); break;
    default: break;
    }
}

// Refused while the item is still gliding home, since MoveBack and the finger would both set its
// position.
void Item::OnBeginDrag(const engine::PointerEvent& e) {
    if (bTaskCompleted || bMovingBack || GameData::bOutOfTime || RoomScene::bPause || CleaningTool::activeToolNo > 0 ||
        !MenuManager::activeMenu.empty())
        return;
    if (!Tutorial::AllowsItemDrag(*this)) return;
    // The click comes before the test for a draggable kind, so pulling at an item that can't be
    // dragged still sounds.
    Play(Engine(), &SoundManager::Play_ToolClick);
    if (!KindOf(itemActionType).dragged) return;
    bCleaning = false;
    bDrag = true;
    // The gap between item and finger, kept for the whole drag; OnDrag adds it back so the item
    // doesn't jump to the fingertip.
    diffPos = DragOffset(GetTransform(), Engine(), e.position);
    if (auto* r = Renderer()) {
        // Lifted above the room while dragged. The order to go back to is the one Start saved in
        // sortingOrder, which MoveBack and SnapToPosition restore.
        r->sortingOrder = 10;
        r->SetSortingLayer("MOVE");
    }
    SetGlow();
}

// Holds the item right of LeftBorder and below TopBorder; the other two sides have no limit. With
// LeftBorder at -4, a finger position giving x = -5 leaves the item at -4.
void Item::OnDrag(const engine::PointerEvent& e) {
    if (bTaskCompleted || GameData::bOutOfTime || !bDrag) return;
    x = e.position.x;
    y = e.position.y;
    Vec3 p = PointerWorld(Engine(), e.position) + diffPos;
    GetTransform().SetPosition({std::max(p.x, LeftBorder), std::min(p.y, TopBorder), 0});
}

// A plain item placed on an anchor becomes its child, and so does a finished look, which is what
// marks the anchor as taken.
bool Item::IsFree(const Object& anchor) { return anchor.GetTransform().ChildCount() == 0; }

// Strictly nearer than SnapItemOffset: at the default 1.13 a distance of 1.0 snaps and 1.2 does
// not.
bool Item::IsNear(const Object& anchor) const {
    return engine::Distance(GetTransform().Position(), anchor.GetTransform().Position()) < SnapItemOffset;
}

// Tries the bin for a dispose item, otherwise the main end anchor and then the alternatives in
// list order. The first free and near anchor wins; when none fits, the item is refused. bDrag is
// cleared first, so a second end event does nothing.
void Item::OnEndDrag(const engine::PointerEvent&) {
    if (bTaskCompleted || GameData::bOutOfTime || !bDrag) return;
    bDrag = false;
    auto refuse = [this] {
        Play(Engine(), &SoundManager::Play_Error);
        // Set before the routine starts, because MoveBack takes the flag over to decide whether to
        // wiggle.
        refused_ = true;
        StartRoutine(&Item::MoveBack);
    };

    if (itemActionType == ItemActionType::dispose) {
        Vec3 p = GetTransform().Position();
        // Any collider of the Trash layer within 0.5 of the item's centre will do; the finger's
        // own position plays no part.
        if (!engine::Physics2D::OverlapCircleAll({p.x, p.y}, 0.5f, engine::LayerMask({"Trash"})).empty()) {
            // Without its collider the item can't be picked up again during the fade.
            if (auto* c = GetComponent<engine::Collider2D>()) c->SetEnabled(false);
            StartRoutine(FadeOutSprite(0, 0.2f));
        } else {
            refuse();
        }
        return;
    }
    if (!KindOf(itemActionType).placed) return;

    if (EndPosition && IsFree(*EndPosition) && IsNear(*EndPosition)) {
        if (!itemHolder.empty() && !Engine().Find(itemHolder)) {
            refuse(); // the holder has finished and gone
            return;
        }
        StartRoutine(&Item::SnapToPosition);
        Tutorial::ItemPlaced();
        return;
    }
    if (alternativeEndPositions.empty()) {
        refuse();
        return;
    }
    // Names and anchors pair up by index. An anchor beyond the end of the names gets an empty
    // name, which makes SnapToPosition fall back to the item's own finished name.
    std::vector<std::string> templates = SplitDropEmpty(alternativeTemplatesName);
    for (size_t i = 0; i < alternativeEndPositions.size(); ++i) {
        Object* alt = alternativeEndPositions[i].Get();
        if (!alt || !IsFree(*alt) || !IsNear(*alt)) continue;
        // SnapToPosition knows only EndPosition, so the chosen alternative has to replace it
        // before the routine starts.
        EndPosition = alt;
        selectedAltTemplateName = i < templates.size() ? templates[i] : "";
        StartRoutine(&Item::SnapToPosition);
        return;
    }
    refuse();
}

// ---- placing ------------------------------------------------------------------------------

engine::Routine Item::SnapToPosition() {
    // The flags go up before the first wait, so that input arriving during the glide finds the
    // task already done.
    bCleaning = true;
    bTaskCompleted = true;
    RoomScene::bTaskAnim = true;
    if (IsLastTask()) RoomScene::HoldForLastTask(Engine());
    co_await engine::WaitForEndOfFrame();
    if (!EndPosition) co_return;
    co_await Glide(&GetObject(), EndPosition->GetTransform().Position(), TenSteps);
    // The anchor can vanish during the glide, so it is fetched and tested again before use.
    Object* anchor = EndPosition.Get();
    if (!anchor) co_return;
    GetTransform().SetPosition(anchor->GetTransform().Position());
    ReportTask();

    // A plain move item is itself what is placed, on whichever anchor it went to; only an item
    // that changes its look is replaced, by the look named for that anchor.
    if (KindOf(itemActionType).changesLook) {
        std::string name = selectedAltTemplateName.empty() ? FinishedName(Name()) : selectedAltTemplateName;
        // With no look made there is nothing to register, yet the item is still hidden and
        // destroyed below.
        if (Object* look = MakeFinishedLook(name, *anchor)) RegisterWithHolder(*look);
        if (auto* r = Renderer()) r->SetEnabled(false);
        bCleaning = false;
        ReleaseGlow();
        // The object is on its way out, so the routine ends here and lowers bCleaning without the
        // half-second wait.
        Engine().Destroy(&GetObject());
        co_return;
    }

    anchor->GetTransform().SetLocalScale({1, 1, 1});
    engine::Transform& t = GetTransform();
    t.SetParent(&anchor->GetTransform(), true);
    // Set after the parenting, so that zero means the anchor's own centre.
    t.SetLocalPosition({0, 0, 0});
    if (auto* r = Renderer()) {
        r->sortingOrder = sortingOrder;
        r->SetSortingLayer("Default");
    }
    t.SetRotation(endRotation);
    Vec3 s = t.LocalScale();
    // The factor multiplies the scale the item has now: 0.8 with a factor of 1.5 ends at 1.2.
    t.SetLocalScale(s * endScaleFactor);
    SwitchOff();
    // Comes after the anchor became the parent: it may move the item under its holder, and a later
    // SetParent to the anchor would undo that.
    RegisterWithHolder(GetObject());

    ReleaseGlow();
    co_await engine::WaitForSeconds(0.5f);
    bCleaning = false;
}

// Puts the named template of the current room on the anchor, scaled from this item's present size,
// and returns null when it can't be made. The look's collider and Item are turned off, so it is a
// picture that can't be played again.
Object* Item::MakeFinishedLook(const std::string& templateName, Object& anchor) {
    Object* look = Engine().Instantiate("Items/Room" + std::to_string(RoomScene::selectedRoom) + "/" + templateName);
    if (!look) return nullptr;
    anchor.GetTransform().SetLocalScale({1, 1, 1});
    engine::Transform& t = look->GetTransform();
    t.SetParent(&anchor.GetTransform(), false);
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalScale(GetTransform().LocalScale() * endScaleFactor);
    t.Rotate(endRotation);
    if (auto* c = look->GetComponent<engine::Collider2D>()) c->SetEnabled(false);
    if (auto* i = look->GetComponent<Item>()) i->SetEnabled(false);
    return look;
}

// Appends the finished name and a semicolon to the holder's list: "Cup;" becomes "Cup;Plate;" when
// Plate arrives. An item without a holder, or whose holder is gone, is left alone.
void Item::RegisterWithHolder(Object& placed) {
    if (itemHolder.empty()) return;
    Object* holder = Engine().Find(itemHolder);
    if (!holder) return;
    // As a child of the holder the placed thing goes when the holder is destroyed, and EraseSprite
    // on the holder can find it.
    if (destroyWithItemHolder) placed.GetTransform().SetParent(&holder->GetTransform(), true);
    if (auto* h = holder->GetComponent<Item>()) h->ContainingItemsList += FinishedName(Name()) + ";";
}

// bMovingBack lets one run at a time and blocks new drags until the item is home.
engine::Routine Item::MoveBack() {
    if (bMovingBack) co_return;
    bMovingBack = true;
    // Read and cleared in one step, so a later trip home that follows no refusal doesn't wiggle.
    const bool refused = std::exchange(refused_, false);
    co_await engine::WaitForEndOfFrame();
    ReleaseGlow();
    if (refused) co_await Wiggle(&GetObject(), RefusalWiggle);
    co_await Glide(&GetObject(), StartPosition, TenSteps);
    GetTransform().SetPosition(StartPosition);
    if (auto* r = Renderer()) {
        r->sortingOrder = sortingOrder;
        r->SetSortingLayer("Default");
    }
    bMovingBack = false;
}

void Item::SetGlow() {
    if (Object* o = Engine().Find(names::Glow))
        if (auto* glow = o->GetComponent<Glow>()) glow->ActiveItem = &GetObject();
}

// Clears the glow's target whichever item it points at.
void Item::ReleaseGlow() {
    if (Object* o = Engine().Find(names::Glow))
        if (auto* glow = o->GetComponent<Glow>()) glow->ActiveItem.Reset();
}

// ---- transformations ----------------------------------------------------------------------

void Item::ChangeSprite() {
    // Each name this item depends on must already be among those it contains; one missing gives
    // the error sound and changes nothing.
    for (const std::string& entry : SplitDropEmpty(DepnedentItemsList))
        if (!ContainsEntry(ContainingItemsList, entry)) {
            Play(Engine(), &SoundManager::Play_Error);
            return;
        }
    if (IsLastTask()) RoomScene::HoldForLastTask(Engine());
    if (EndPosition) MakeFinishedLook(FinishedName(Name()), *EndPosition);
    // Shut, a holder keeps what it holds out of sight, names too: behind a door's glass the
    // tags would show cut by its rim.
    for (const std::string& entry : SplitDropEmpty(ContainingItemsList))
        if (Object* held = Engine().Find(entry))
            if (engine::Transform* tag = held->GetTransform().Find("Label"))
                if (auto* r = tag->GetObject().GetComponent<engine::SpriteRenderer>()) r->SetEnabled(false);
    bTaskCompleted = true;
    RoomScene::bTaskAnim = true;
    ReportTask();
    Play(Engine(), &SoundManager::Play_ToolClick);
    // The renderer must be hidden as well as this started: the routine destroys the item after its
    // wait only if it finds the renderer disabled.
    StartRoutine(&Item::CiscenjeJeUToku);
    if (auto* r = Renderer()) r->SetEnabled(false);
}

// Keeps bCleaning up for half a second, then removes an item whose sprite is hidden; one still
// visible stays.
engine::Routine Item::CiscenjeJeUToku() {
    bCleaning = true;
    co_await engine::WaitForSeconds(0.5f);
    bCleaning = false;
    if (auto* r = Renderer(); r && !r->Enabled()) Engine().Destroy(&GetObject());
}

// bRotated lets the turn start once; a second tap would otherwise start a second turn and report
// the task again.
void Item::Rotate() {
    if (bRotated) return;
    bRotated = true;
    StartRoutine(RotateSprite(0.05f, 0.2f));
}

// Turns from startRotation to endRotation over rotateTime seconds, then reports and switches the
// item off. With 0.2 s and frames of 0.05 s, t grows by about 0.25 a frame.
engine::Routine Item::RotateSprite(float waitTime, float rotateTime) {
    bTaskCompleted = true;
    RoomScene::bTaskAnim = true;
    bCleaning = true;
    SetGlow();
    if (IsLastTask()) RoomScene::HoldForLastTask(Engine());
    co_await engine::WaitForSeconds(waitTime);

    const float from = startRotation, to = endRotation;
    int frames = 0;
    float t = 0;
    // Runs until t passes 1, where the exact end angle is set instead of a blend. The cap of 1000
    // frames ends the loop even if time stands still.
    while (frames < 1000 && t <= 1) {
        ++frames;
        t += Engine().GetTime().DeltaTime() / rotateTime;
        co_await engine::WaitForEndOfFrame();
        GetTransform().SetRotation(t >= 1 ? to : engine::LerpAngle(from, to, t));
    }
    ReportTask();
    SwitchOff();
    ReleaseGlow();
    co_await engine::WaitForSeconds(0.5f);
    bCleaning = false;
}

// Unlike ChangeSprite, this looks for the needed names among the item's direct children, not in
// ContainingItemsList.
void Item::EraseSprite() {
    for (const std::string& entry : SplitDropEmpty(DepnedentItemsList)) {
        bool inside = false;
        for (auto& child : GetObject().Children()) inside = inside || child->Name() == entry;
        if (!inside) {
            Play(Engine(), &SoundManager::Play_Error);
            return;
        }
    }
    Play(Engine(), &SoundManager::Play_ToolClick);
    bTaskCompleted = true;
    RoomScene::bTaskAnim = true;
    SetGlow();
    if (auto* c = GetComponent<engine::Collider2D>()) c->SetEnabled(false);
    StartRoutine(FadeOutSprite(0, 1));
}

// Leaves the checking to the caller: no dependency is tested here. The fade starts after 0.3 s and
// takes about a second.
void Item::FadeOut_CleaningTool() {
    if (auto* c = GetComponent<engine::Collider2D>()) c->SetEnabled(false);
    StartRoutine(FadeOutSprite(0.3f, 1));
}

// Lowers alpha in ticks of 0.05 s, reports, and destroys the item half a second later. An item
// with no renderer skips the fade but still reports.
engine::Routine Item::FadeOutSprite(float waitTime, float fadeTime) {
    bCleaning = true;
    if (IsLastTask()) RoomScene::HoldForLastTask(Engine());
    co_await engine::WaitForSeconds(waitTime);

    // Held as references because a child may be destroyed while the fade waits.
    std::vector<engine::Ref<engine::SpriteRenderer>> children;
    for (auto& child : GetObject().Children())
        if (auto* r = child->GetComponent<engine::SpriteRenderer>()) children.emplace_back(r);
    // Share of alpha lost per tick: a fadeTime of 0.2 gives 0.25, so four ticks from full; a
    // fadeTime of 1 gives 0.05, so about twenty.
    const float step = 0.05f / fadeTime;
    for (engine::SpriteRenderer* r = Renderer(); r && r->color.a > 0; r = Renderer()) {
        co_await engine::WaitForSeconds(0.05f);
        // The renderer may have gone during the wait, so the pointer from before it must not be
        // used.
        if (!(r = Renderer())) break;
        // The tint goes: plain white, the children taking the item's alpha.
        engine::Color c{1, 1, 1, r->color.a - step};
        r->color = c;
        for (auto& child : children)
            if (child) child->color = c;
    }
    ReportTask();
    ReleaseGlow();
    co_await engine::WaitForSeconds(0.5f);
    bCleaning = false;
    Engine().Destroy(&GetObject());
}

} // namespace game
