#include "game/Game.h"

#include "engine/core/Runtime.h"
#include "engine/data/Registry.h"
#include "game/content/ItemsData.h"
#include "game/room/CleaningTool.h"
#include "game/room/Glow.h"
#include "game/room/Item.h"
#include "game/room/RoomScene.h"
#include "game/room/Tutorial.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"

namespace game {
namespace {

void RegisterRoom(engine::ComponentRegistry& r) {
    r.Register<RoomScene>("RoomScene")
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
        .Field("BlockAll", &RoomScene::BlockAll)
        .Field("HintBg", &RoomScene::HintBg)
        .Field("LevelBg", &RoomScene::LevelBg)
        .Field("animTasks", &RoomScene::animTasks)
        .Field("txtAllTasks", &RoomScene::txtAllTasks)
        .Field("txtCompletedTasks", &RoomScene::txtCompletedTasks)
        .Field("txtHintsLeft", &RoomScene::txtHintsLeft)
        .Field("imgHintsLeft", &RoomScene::imgHintsLeft)
        .Field("imgHintsLeftOff", &RoomScene::imgHintsLeftOff)
        .Field("hintsLeft", &RoomScene::hintsLeft)
        .Field("btnHintsLeft", &RoomScene::btnHintsLeft)
        .Field("psController", &RoomScene::psController)
        .Field("videoBonusHints", &RoomScene::videoBonusHints)
        .Field("videoBonusTime", &RoomScene::videoBonusTime)
        .Field("menuWatchVideoName", &RoomScene::menuWatchVideoName)
        .Field("bHintActivated", &RoomScene::bHintActivated)
        .Routine("WaitStart", &RoomScene::WaitStart)
        .Method("CreateTools", &RoomScene::CreateTools)
        .Method("CreateItems", &RoomScene::CreateItems)
        .Method("FadeOutHint2", &RoomScene::FadeOutHint2);

    r.Register<Item>("Item")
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
        .Field("bRotated", &Item::bRotated);

    r.Register<CleaningTool>("CleaningTool")
        .Field("toolType", &CleaningTool::toolType)
        .Field("StartPosition", &CleaningTool::StartPosition)
        .Field("bIskoriscen", &CleaningTool::bIskoriscen)
        .Field("bDrag", &CleaningTool::bDrag)
        .Field("ToolNo", &CleaningTool::ToolNo)
        .Field("bMovingBack", &CleaningTool::bMovingBack);

    r.Register<Glow>("Glow").Field("glowRectTransform", &Glow::glowRectTransform).Field("imgGlow", &Glow::imgGlow);
    r.Register<ParticlesController>("ParticlesController")
        .Field("PS1", &ParticlesController::PS1)
        .Field("PS2", &ParticlesController::PS2)
        .Field("PS3", &ParticlesController::PS3);
    r.Register<Tutorial>("Tutorial");
}

} // namespace

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterRoom(registry);
    registry.Register<SoundManager>("SoundManager");
}

engine::Result<void> Boot(engine::Runtime& runtime, std::optional<int> room) {
    if (auto started = runtime.LoadSceneNow(StartupScene); !started) return started;
    if (!room) return {};
    RoomScene::selectedRoom = *room;
    GameData::CurrentLevel = *room;
    return runtime.LoadScene("Room");
}

void ResetGameState() {
    GameData::ResetToStart();
    ItemsData::ResetToStart();
    RoomScene::ResetToStart();
    Item::ResetToStart();
    CleaningTool::ResetToStart();
    Tutorial::ResetToStart();
    SoundManager::ResetToStart();
}

} // namespace game
