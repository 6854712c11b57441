/*
 * Builds a room as its scene starts: it resets the level's counters, dresses the background,
 * empties the anchors, and creates the tools and one item for each entry of the room's table.
 * Start drives the order, since the items need the tool list and cleared anchors. The room is held
 * paused meanwhile, and WaitStart lets go of it later. Items that call for it also get a help
 * image, a copy in its finished state, whose sprites gather in HintSprites and stay invisible
 * after FadeOutHint2. Much is found by name, so object names and anchor paths must match the
 * table.
 */
#include "game/room/RoomScene.h"

#include "engine/core/Registry.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/data/Assets.h"
#include "engine/frame/FrameDraw.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "game/content/ItemsData.h"
#include "game/menus/UiHelpers.h"
#include "game/room/CleaningTool.h"
#include "game/room/Glow.h"
#include "game/room/Item.h"
#include "game/room/Tutorial.h"
#include "game/scene/SceneObjects.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"

namespace game {

// Named calls find their target through these strings: "TaskCompleted", for one, is what a
// finishing Item sends to the main camera object, so the two spellings must stay the same.
void RoomScene::Describe(engine::ComponentRegistry& registry) {
    registry.Register<RoomScene>("RoomScene")
        .Field("PopUpCrossPromotion", &RoomScene::PopUpCrossPromotion)
        .Field("PopUpPause", &RoomScene::PopUpPause)
        .Field("PopUpLevelCompleted", &RoomScene::PopUpLevelCompleted)
        .Field("PopUpLevelFailed", &RoomScene::PopUpLevelFailed)
        .Field("PopUpWatchVideoForTime", &RoomScene::PopUpWatchVideoForTime)
        .Field("PopUpVideoNotAvailable", &RoomScene::PopUpVideoNotAvailable)
        .Field("PopUpWIN", &RoomScene::PopUpWIN)
        .Field("menuManager", &RoomScene::menuManager)
        .Field("SoundOn", &RoomScene::SoundOn)
        .Field("SoundOff", &RoomScene::SoundOff)
        .Field("BtnSoundIcon", &RoomScene::BtnSoundIcon)
        .Field("BtnMenuBG", &RoomScene::BtnMenuBG)
        .Field("animMoreOptionsMenu", &RoomScene::animMoreOptionsMenu)
        .Field("ReplayButton", &RoomScene::ReplayButton)
        .Field("BlockAll", &RoomScene::BlockAll)
        .Field("HintBg", &RoomScene::HintBg)
        .Field("LevelBg", &RoomScene::LevelBg)
        .Field("LevelBgEdges", &RoomScene::LevelBgEdges)
        .Field("animTasks", &RoomScene::animTasks)
        .Field("txtAllTasks", &RoomScene::txtAllTasks)
        .Field("txtCompletedTasks", &RoomScene::txtCompletedTasks)
        .Field("txtHintsLeft", &RoomScene::txtHintsLeft)
        .Field("imgHintsLeft", &RoomScene::imgHintsLeft)
        .Field("imgHintsLeftOff", &RoomScene::imgHintsLeftOff)
        .Field("hintsLeft", &RoomScene::hintsLeft)
        .Field("btnHintsLeft", &RoomScene::btnHintsLeft)
        .Field("psController", &RoomScene::psController)
        .Field("confetti", &RoomScene::confetti)
        .Field("videoBonusHints", &RoomScene::videoBonusHints)
        .Field("videoBonusTime", &RoomScene::videoBonusTime)
        .Field("menuWatchVideoName", &RoomScene::menuWatchVideoName)
        .Field("bHintActivated", &RoomScene::bHintActivated)
        .Routine("WaitStart", &RoomScene::WaitStart)
        .Routine("End", &RoomScene::End)
        .Method("TaskCompleted", &RoomScene::TaskCompleted)
        .Method("OutOfTime", &RoomScene::OutOfTime)
        .Method("btnReplayClick", &RoomScene::btnReplayClick)
        .Method("btnNextLevelClick", &RoomScene::btnNextLevelClick)
        .Method("btnHomeClick", &RoomScene::btnHomeClick)
        .Method("ShowHint", &RoomScene::ShowHint)
        .Routine("FadeInHint", &RoomScene::FadeInHint)
        .Routine("FadeOutHint", &RoomScene::FadeOutHint)
        .Method("btnWatchVideoTime", &RoomScene::btnWatchVideoTime)
        .Method("btnTimeNoThanksClick", &RoomScene::btnTimeNoThanksClick)
        .Method("btnClosePopUpVideoNotAvailable", &RoomScene::btnClosePopUpVideoNotAvailable)
        .Method("FinishWatchingVideo", &RoomScene::FinishWatchingVideo)
        .Method("FinishWatchingVideoError", &RoomScene::FinishWatchingVideoError)
        .Method("VideoClosed", &RoomScene::VideoClosed)
        .Routine("ErrorWatchVideoUnblock", &RoomScene::ErrorWatchVideoUnblock)
        .Routine("DelayErrorMessage", &RoomScene::DelayErrorMessage)
        .Routine("CloseHintError", &RoomScene::CloseHintError)
        .Routine("TimeNoThanks", &RoomScene::TimeNoThanks)
        .Method("btnPauseClick", &RoomScene::btnPauseClick)
        .Method("btnResumeGameClick", &RoomScene::btnResumeGameClick)
        .Method("btnMenuClick", &RoomScene::btnMenuClick)
        .Method("btnSoundClick", &RoomScene::btnSoundClick)
        .Method("btnMoreAppsClick", &RoomScene::btnMoreAppsClick)
        .Method("btnCloseMoreAppsClick", &RoomScene::btnCloseMoreAppsClick)
        .Method("btnSaveReplayClick", &RoomScene::btnSaveReplayClick)
        .Method("ClickSound", &RoomScene::ClickSound)
        .Routine("DelayPause", &RoomScene::DelayPause)
        .Routine("AutoHideMoreOptionsMenu", &RoomScene::AutoHideMoreOptionsMenu)
        .Method("CreateTools", &RoomScene::CreateTools)
        .Method("CreateItems", &RoomScene::CreateItems)
        .Method("FadeOutHint2", &RoomScene::FadeOutHint2);
}

using engine::Object;
using engine::Transform;
using engine::Vec3;

// Rooms count from 1 and the table from 0: room 4 reads y[3], which is 58. Other numbers give 0.
// RoomCount must not exceed the eight entries here.
float RoomScene::BackgroundY(int room) {
    static const float y[] = {-50, -20, -30, 58, 0, -30, -40, 58};
    return room >= 1 && room <= RoomCount ? y[room - 1] : 0;
}

// bTaskAnim is shared by the class and may still be set from a room left in the middle of a
// finish, so it is cleared before play.
void RoomScene::Awake() {
    bTaskAnim = false;
    const float s = 1; // the background's scale factor
    engine::Log::Info("##SCALE BG=> " + std::to_string(static_cast<int>(s)));
    // With s at 1 the height becomes 0.9 and the width stays 1. The level's parent and the hint
    // background get the same squash, so that the two pictures keep matching.
    Vec3 squash{s, s - 0.1f, s};
    if (LevelBg && LevelBg->GetTransform().Parent()) LevelBg->GetTransform().Parent()->SetLocalScale(squash);
    if (HintBg) HintBg->GetTransform().SetLocalScale(squash);
}

// Settings are loaded before the tutorial and hint counts are read; counters are cleared before
// CreateItems adds to them; anchors are emptied before new items are hung on them.
void RoomScene::Start() {
    GameData::bWatchVideoReady = false;
    GameData::bWatchVideoStart = false;
    // An item follows one finger, with a single offset and drag flag, so a second touch is shut
    // out.
    Engine().Service<engine::Input>().SetMultiTouchEnabled(false);
    if (BtnSoundIcon) BtnSoundIcon->sprite = SoundManager::soundOn == 1 ? SoundOn : SoundOff;
    if (ReplayButton) ReplayButton->SetActive(engine::CanSaveReplay());
    bMoreOptionsMenu = false;
    GameData::Init(Engine().Settings());

    Tutorial* tutorial = GetComponent<Tutorial>();
    const bool tutorialDue = GameData::TutorialShown == 0 || GameData::TestTutorial;
    // The tutorial's markers point at the first room's things: elsewhere it could never be
    // finished, so another room plays as if it were done (nothing is stored).
    if (!tutorialDue || selectedRoom != Tutorial::Room) {
        if (tutorial) tutorial->DestroyTut();
        Tutorial::bTutorial = false;
    } else {
        // The static flag is set in both branches, because its value would otherwise carry over
        // from the room before.
        if (tutorial) tutorial->SetEnabled(true);
        Tutorial::bTutorial = true;
    }

    // Shown while the room is built; FadeOutHint2 puts it away again at the end of CreateItems.
    if (HintBg) HintBg->GetObject().SetActive(true);
    // CreateItem adds one to a tool's count for each thing that tool has to clean, so the counts
    // must start from zero.
    ToolActionsLeft = {0, 0, 0};
    GameData::CurrentLevel = selectedRoom;
    GameData::TotalTasks = 0;
    GameData::CompletedTasks = 0;
    // The hold comes before WaitStart, whose delayed release is meant for this hold and gives way
    // to a newer one.
    pauseHolds.Hold();
    StartRoutine(&RoomScene::WaitStart);
    GameData::SetNewLevel();

    if (txtCompletedTasks) txtCompletedTasks->text = "0";
    // Both ends are checked because HintsLeft serves as an index: with four sprites, 0 to 3 pick
    // one and other values leave the picture as it was.
    if (imgHintsLeft && GameData::HintsLeft >= 0 && GameData::HintsLeft < static_cast<int>(hintsLeft.size()))
        imgHintsLeft->sprite = hintsLeft[static_cast<size_t>(GameData::HintsLeft)];

    engine::SpriteRef background = engine::LoadSprite("BGCompressed/Room" + std::to_string(selectedRoom));
    Transform* hintBgTransform = HintBg ? &HintBg->GetTransform() : nullptr;
    engine::Image* hintBgImage = nullptr;
    if (hintBgTransform)
        if (Transform* bg = hintBgTransform->Find("BG")) hintBgImage = bg->GetObject().GetComponent<engine::Image>();
    if (hintBgImage) {
        hintBgImage->sprite = background;
        hintBgImage->SetEnabled(true);
    }
    if (LevelBg) LevelBg->sprite = background;
    for (auto& edge : LevelBgEdges) // named for the edge: "Left" shows BGCompressed/Room1Left
        if (edge) edge->sprite = engine::LoadSprite("BGCompressed/Room" + std::to_string(selectedRoom) + edge->Name());

    // The hint background and the level background each carry decorations for several rooms, so
    // both are thinned out.
    if (hintBgTransform) KeepRoomDecoration(*hintBgTransform);
    if (LevelBg && LevelBg->GetTransform().Parent()) KeepRoomDecoration(*LevelBg->GetTransform().Parent());

    // The range is tested here too, because BackgroundY's 0 for an unknown room would still move
    // the pictures.
    if (selectedRoom >= 1 && selectedRoom <= RoomCount) {
        engine::Vec2 at{0, BackgroundY(selectedRoom)};
        if (LevelBg)
            if (auto* rt = LevelBg->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(at);
        if (hintBgImage)
            if (auto* rt = hintBgImage->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(at);
    }

    // Whatever the scene holds on its anchors would make Item::IsFree call them taken. Counting
    // down keeps the remaining indexes right if a child goes at once.
    for (Object* anchor : Engine().FindWithTag(names::AnchorTag))
        for (size_t i = anchor->GetTransform().ChildCount(); i-- > 0;)
            Engine().Destroy(&anchor->GetTransform().GetChild(i)->GetObject());

    // Must come before CreateItems: it fills the tools list by which clean items get their layer.
    CreateTools();
    CreateItems();
    PicturesAhead();
}

// The level's end shows its pop-up and confetti over a room at full tilt, and each task its burst:
// their pictures (the stars filled as well as empty) are made now, with the room's first frame,
// which waits for the room's own anyway.
void RoomScene::PicturesAhead() {
    // Unset pop-ups may be among the roots; confetti and psController are added only when set,
    // since their objects are asked for here.
    std::vector<engine::Ref<Object>> roots{PopUpLevelCompleted, PopUpWIN, PopUpLevelFailed};
    if (confetti) roots.push_back(&confetti->GetObject());
    if (psController) roots.push_back(&psController->GetObject()); // a task's bursts
    std::vector<engine::PicturesAhead::Swap> swaps;
    for (const auto& popUp : {PopUpLevelCompleted, PopUpWIN}) {
        if (!popUp) continue;
        std::vector<StarsRow*> rows;
        popUp->GetComponentsInChildren(rows, true);
        // A star changes picture when it is earned, so its filled sprite is listed next to the
        // star that will show it.
        for (const StarsRow* row : rows)
            for (const auto& star : row->stars) swaps.push_back({star, row->filled});
    }
    Engine().Service<engine::PicturesAhead>().Set(std::move(roots), std::move(swaps));
}

// Room 3 keeps the children named "Room3" and "BG", made active in case they were stored hidden,
// and destroys the others. Counting down lets a child go without shifting those still to be looked
// at.
void RoomScene::KeepRoomDecoration(Transform& parent) {
    const std::string keep = "Room" + std::to_string(selectedRoom);
    for (size_t i = parent.ChildCount(); i-- > 0;) {
        Object& child = parent.GetChild(i)->GetObject();
        if (child.Name() == keep || child.Name() == "BG") child.SetActive(true);
        else Engine().Destroy(&child);
    }
}

// The room starts playing two seconds after the start, unless another hold has come by then.
engine::Routine RoomScene::WaitStart() { return ReleasePause(2); }

// Fills the three tool slots. ToolNo counts from 1, which leaves 0 free to mean no tool: Item
// tests activeToolNo > 0 for one in use.
void RoomScene::CreateTools() {
    tools = CleaningTool::ReturnRoomTools(selectedRoom);
    static const char* templates[] = {"Prefabs/Tools/Duster", "Prefabs/Tools/Brush", "Prefabs/Tools/Sponge"};
    for (int k = 1; k <= 3; ++k) {
        Object* parent = Engine().Find(names::ToolSlot(k));
        // A missing slot leaves the tool without a parent, and a template that can't be made is
        // skipped without stopping the others.
        Object* tool = Engine().Instantiate(templates[k - 1], parent ? &parent->GetTransform() : nullptr);
        if (!tool) continue;
        tool->GetTransform().SetLocalScale({1, 1, 1});
        if (auto* ct = tool->GetComponent<CleaningTool>()) ct->ToolNo = k;
    }
}

// Makes the room's items and counts its tasks. The count is written to the screen after the loop,
// when the total is final.
void RoomScene::CreateItems() {
    HintSprites.clear();
    // The marker's position gives the drag limits that Item::OnDrag clamps to. They are static, so
    // a room without the marker keeps the former values.
    if (Object* border = Engine().Find(names::TopLeftBorder)) {
        Vec3 p = border->GetTransform().Position();
        Item::TopBorder = p.y;
        Item::LeftBorder = p.x;
    }
    // Sets up ActiveRoom, which the loop dereferences without a test.
    ItemsData::Init(selectedRoom);
    for (const auto& [key, data] : *ItemsData::ActiveRoom) {
        GameData::TotalTasks += 1;
        CreateItem(key, data);
    }
    // Waits until the loop has collected the help sprites; those added later would stay visible.
    FadeOutHint2();
    if (txtAllTasks) txtAllTasks->text = std::to_string(GameData::TotalTasks);
    if (txtCompletedTasks) txtCompletedTasks->text = "0";
}

// Makes one table entry live: the template is hung on a start anchor, its Item gets the table's
// values, and then come end anchors, tool layer and help image as the action calls for them.
void RoomScene::CreateItem(const std::string& key, const ItemData& data) {
    const std::string room = "Room" + std::to_string(selectedRoom);
    const std::string name = TemplateName(key);
    Object* obj = Engine().Instantiate("Items/" + room + "/" + name);
    if (!obj) return; // logged; the task still counts

    std::vector<std::string> starts = SplitKeepEmpty(data.START_POS_ANCHORS);
    // One of the listed anchors is picked at random, so an item may start elsewhere on the next
    // visit. The list must hold at least one part for the index to be valid.
    const std::string& anchorName =
        starts[static_cast<size_t>(Engine().GetRandom().Range(0, static_cast<int>(starts.size())))];
    // The path includes the room, so anchors of the same name in other rooms aren't taken. Without
    // an anchor the item is still made, but has no parent.
    Object* anchor = Engine().Find("ImageBG/" + room + "/" + anchorName);
    if (!anchor) engine::Log::Error("room " + room + ": no start anchor '" + anchorName + "' for " + key);
    Transform& t = obj->GetTransform();
    if (anchor) {
        t.SetParent(&anchor->GetTransform(), false);
        anchor->GetTransform().SetLocalScale({1, 1, 1});
    }
    // Set after the parenting, so that position and scale are relative to the anchor.
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalScale({data.SCALE.x, data.SCALE.y, 1});
    t.Rotate(static_cast<float>(data.START_ROT));

    Item* item = obj->GetComponent<Item>();
    if (item) {
        item->itemActionType = data.ACTION;
        item->startRotation = static_cast<float>(data.START_ROT);
        item->endRotation = data.EndRotation();
        item->endScaleFactor = data.END_SCALE_FACTOR;
    }
    // Other items look this one up by name as their holder, and FinishedName works from the name
    // too, so the object takes the table's template name.
    obj->SetName(name);
    if (item) {
        item->itemHolder = data.ITEM_HOLDER;
        item->destroyWithItemHolder = data.DESTROY_WITH_I_H;
        item->DepnedentItemsList = data.ITEMS_LIST;
        // Taken once the item sits on its anchor, in world space, because MoveBack sets it as a
        // world position.
        item->StartPosition = t.Position();
    }

    if (KindOf(data.ACTION).endAnchor && item) {
        item->EndPosition = Engine().Find("ImageBG/" + room + "/" + data.END_POS_ANCHOR);
        if (!item->EndPosition)
            engine::Log::Error("room " + room + ": no end anchor '" + data.END_POS_ANCHOR + "' for " + key);
        if (!data.END_POS_ANCHOR2.empty()) {
            item->alternativeEndPositions.clear();
            // An anchor that isn't found is still added as an empty reference: this keeps the
            // later anchors in step with the names in TEMPLATE2, and Item::OnEndDrag skips the
            // empty ones.
            for (const std::string& alt : SplitDropEmpty(data.END_POS_ANCHOR2))
                item->alternativeEndPositions.push_back(Engine().Find("ImageBG/" + room + "/" + alt));
        }
        item->alternativeTemplatesName = data.TEMPLATE2;
    }

    // Ties a thing to the tool that cleans it. If the second entry of tools equals data.TOOL, the
    // object goes to layer "Tool2Interact" and ToolActionsLeft[1] grows by one.
    if (data.ACTION == ItemActionType::clean) {
        auto& assets = Engine().GetAssets();
        for (int i = 1; i <= 3; ++i) {
            if (tools[static_cast<size_t>(i - 1)] != data.TOOL) continue;
            obj->SetLayer(assets.LayerIndex("Tool" + std::to_string(i) + "Interact"));
            ToolActionsLeft[static_cast<size_t>(i - 1)] += 1;
        }
        // Moves the anchor, and the item with it, 0.1 along z. The shift is added to the present
        // position, so two clean items on one anchor move it by 0.2.
        if (anchor) anchor->GetTransform().SetPosition(anchor->GetTransform().Position() + Vec3{0, 0, 0.1f});
    }

    if (ShowsHelpImage(data)) {
        // A kind marked helpAtStart is shown where it starts, so the help uses the anchor picked
        // above. Others are shown at their end anchor, by the found object's name or, failing
        // that, the table's.
        std::string helpAnchor = KindOf(data.ACTION).helpAtStart ? anchorName
                                 : (item && item->EndPosition)   ? item->EndPosition->Name()
                                                                 : data.END_POS_ANCHOR;
        CreateHelpImage(*obj, data, helpAnchor);
    }
}

// Shows the item as it will look when done: its finished template, end rotation and end scale, on
// the matching anchor under HelpImageBG. Returns without a trace in HintSprites when the template
// can't be made.
void RoomScene::CreateHelpImage(Object& item, const ItemData& data, const std::string& anchorName) {
    const std::string room = "Room" + std::to_string(selectedRoom);
    const std::string helpName = FinishedName(item.Name());
    Object* help = Engine().Instantiate("Items/" + room + "/" + helpName);
    if (!help) return;
    // The prefix keeps lookups by the finished name, such as the one in Item::ChangeSprite, from
    // hitting the help copy.
    help->SetName("HLP_" + helpName);
    Object* anchor = Engine().Find("HelpImageBG/" + room + "/" + anchorName);
    if (!anchor) engine::Log::Error("room " + room + ": no help anchor '" + anchorName + "' for " + item.Name());
    Transform& t = help->GetTransform();
    if (anchor) {
        t.SetParent(&anchor->GetTransform(), false);
        anchor->GetTransform().SetLocalScale({1, 1, 1});
    }
    t.SetLocalPosition({0, 0, 0});
    // A SCALE of 0.5 with an END_SCALE_FACTOR of 1.2 shows the help at 0.6.
    t.SetLocalScale({data.SCALE.x * data.END_SCALE_FACTOR, data.SCALE.y * data.END_SCALE_FACTOR, 1});
    t.Rotate(data.EndRotation());

    // Sprites listed here are the ones FadeOutHint2 hides, so one left out would stay visible.
    if (auto* sr = help->GetComponent<engine::SpriteRenderer>()) {
        sr->SetSortingLayer("HINT");
        HintSprites.emplace_back(sr);
    }
    // This help image has a second sprite on its first child. The code above takes the root's
    // renderer alone, so the child's is moved to the layer and listed here.
    if (help->Name() == "HLP_Chandelier" && t.ChildCount() > 0 && t.GetChild(0)->GetObject().Name() == "Chandelier") {
        engine::Log::Info("SP SL");
        if (auto* sr = t.GetChild(0)->GetObject().GetComponent<engine::SpriteRenderer>()) {
            sr->SetSortingLayer("HINT");
            HintSprites.emplace_back(sr);
        }
    }
    // The copy comes from an item template; with collider and Item off it can't catch taps or be
    // dragged as if it were the real thing.
    if (auto* collider = help->GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
    if (auto* helpItem = help->GetComponent<Item>()) helpItem->SetEnabled(false);
}

// Hides the help at once rather than step by step. The list itself is kept, so the sprites can be
// shown again, and entries whose sprite has been destroyed are passed over.
void RoomScene::FadeOutHint2() {
    for (auto& sr : HintSprites)
        if (sr) sr->color = {1, 1, 1, 0};
    if (HintBg) {
        HintBg->alpha = 0;
        HintBg->GetObject().SetActive(false);
    }
}

} // namespace game
