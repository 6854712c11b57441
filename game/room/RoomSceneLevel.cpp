// The room's tasks and the end of its level: counting finished tasks, the completed, win and
// failed pop-ups, the unlock of the next room, and the buttons that leave the level.
#include "engine/core/Runtime.h"
#include "engine/core/Registry.h"
#include "game/ads/AdsManager.h"
#include "game/menus/EscapeButtonManager.h"
#include "game/menus/MenuManager.h"
#include "game/menus/UiHelpers.h"
#include "game/room/Glow.h"
#include "game/room/RoomScene.h"
#include "game/scene/SceneObjects.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"

namespace game {

MenuManager* RoomScene::Menus() const { return menuManager ? menuManager->GetComponent<MenuManager>() : nullptr; }

bool RoomScene::Stands(const engine::Ref<engine::Object>& popUp) {
    const Menu* menu = popUp ? popUp->GetComponent<Menu>() : nullptr;
    return menu && popUp->ActiveInHierarchy() && menu->IsOpen();
}

// A pop-up on its way in or out, or a hold after a pause, lets go of the blocker in its own time.
void RoomScene::BlockInput(bool block) {
    if (!block && (Menu::AnyMoving() || Menu::BlockerHeld(Engine()))) return;
    if (BlockAll) BlockAll->blocksRaycasts = block;
}

void RoomScene::HoldForLastTask(const engine::Runtime& runtime) {
    engine::Object* camera = MainCameraObject(runtime);
    if (RoomScene* room = camera ? camera->GetComponent<RoomScene>() : nullptr) room->pauseHolds.Hold();
    else bPause = true; // no room to hold it: the flag alone still stops the clock
}

void RoomScene::TaskCompleted(engine::Vec3 itemPos) {
    Play(Engine(), &SoundManager::Play_TaskCompleted);
    if (psController && animTasks) psController->ShootPS(itemPos, animTasks->GetTransform().Position());
    GameData::CompletedTasks += 1;
    if (GameData::CompletedTasks < GameData::TotalTasks) {
        if (animTasks) animTasks->SetTrigger("tTaskCompleted");
    } else {
        GameData::CompletedTasks = GameData::TotalTasks; // the display never shows more than the total
        pauseHolds.Hold();
        if (animTasks) animTasks->SetTrigger("tAllTasksCompleted");
        StartRoutine(&RoomScene::End);
    }
    if (txtCompletedTasks) txtCompletedTasks->text = std::to_string(GameData::CompletedTasks);
}

engine::Routine RoomScene::End() {
    engine::SendMessage(GetObject(), "StopTimer");
    Celebrate();
    const int stars = GameData::StarsFor(GameData::TimeLeft, GameData::TimeForRoom(GameData::CurrentLevel));
    co_await engine::WaitForSeconds(1);
    CloseOtherPopUps();
    MenuManager* menus = Menus();
    const int best = GameData::RecordStars(Engine().Settings(), GameData::CurrentLevel, stars);
    if (GameData::CurrentLevel < RoomCount) {
        ShowStars(PopUpLevelCompleted.Get(), stars, best);
        if (menus) menus->ShowPopUpMenu(PopUpLevelCompleted);
        GameData::UnlockLevel(Engine().Settings());
    } else {
        ShowStars(PopUpWIN.Get(), stars, best);
        if (menus) menus->ShowPopUpMenu(PopUpWIN);
    }
}

void RoomScene::Celebrate() {
    if (confetti) confetti->Play(true);
    Play(Engine(), &SoundManager::Play_LevelCleared);
}

void RoomScene::ShowStars(engine::Object* popUp, int stars, int best) {
    if (!popUp) return;
    std::vector<StarsRow*> rows;
    popUp->GetComponentsInChildren(rows, true);
    for (StarsRow* row : rows) row->Show(row->best ? best : stars);
}

// The last task can finish under a pop-up that opened meanwhile (the message of a hint video, a
// pause during a tool's cleaning): it gives way to the level's end, which it would otherwise share
// the screen with.
void RoomScene::CloseOtherPopUps() {
    MenuManager* menus = Menus();
    StopRoutine(&RoomScene::CloseHintError);
    for (Menu* open : Menu::OpenMenus()) {
        if (PopUpCrossPromotion && &open->GetObject() == PopUpCrossPromotion.Get()) {
            auto& stack = EscapeButtonManager::EscapeButonFunctionStack;
            std::erase(stack, std::string("btnCloseMoreAppsClick"));
            pauseHolds.LetGo(PauseHolds::Owner::MoreApps);
        }
        if (menus) menus->ClosePopUpMenu(&open->GetObject());
    }
}

void RoomScene::OutOfTime() {
    pauseHolds.Hold();
    MenuManager* menus = Menus();
    if (GameData::bWatchVideoReady && videoBonusTime == 0) {
        if (menus) menus->ShowPopUpMenu(PopUpWatchVideoForTime);
        videoBonusTime += 1;
    } else if (menus) {
        menus->ShowPopUpMenu(PopUpLevelFailed);
    }
}

void RoomScene::btnReplayClick() {
    if (AdsManager* ads = AdsManager::Instance(Engine())) ads->ShowInterstitial();
    engine::SendMessage(GetObject(), "StopTimer");
    Play(Engine(), &SoundManager::Play_ButtonClick);
    BlockInput(true);
    (void)Engine().LoadScene("Room");
}

void RoomScene::btnNextLevelClick() {
    if (AdsManager* ads = AdsManager::Instance(Engine())) ads->ShowInterstitial();
    Play(Engine(), &SoundManager::Play_ButtonClick);
    GameData::CurrentLevel += 1;
    selectedRoom = GameData::CurrentLevel;
    BlockInput(true);
    (void)Engine().LoadScene("Room");
}

void RoomScene::btnHomeClick() {
    if (AdsManager* ads = AdsManager::Instance(Engine())) ads->ShowInterstitial();
    engine::SendMessage(GetObject(), "StopTimer");
    Play(Engine(), &SoundManager::Play_ButtonClick);
    BlockInput(true);
    (void)Engine().LoadScene("Map");
}

} // namespace game
