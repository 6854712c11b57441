// Pausing the room and its small options menu (sound switch, the maker's other games), with the
// routines that release the pause and the input blocker after a delay.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/menus/EscapeButtonManager.h"
#include "game/menus/MenuManager.h"
#include "game/room/RoomScene.h"
#include "game/room/Tutorial.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"

namespace game {

bool RoomScene::AllTasksDone() const { return GameData::CompletedTasks == GameData::TotalTasks; }

void RoomScene::btnPauseClick() {
    if (bPause || Tutorial::bTutorial || bTaskAnim || AllTasksDone()) return;
    bPause = true;
    if (bMoreOptionsMenu) btnMenuClick();
    BlockInput(true);
    StartRoutine(SetBlockAll(GameData::AnimationInactiveTime, false));
    if (MenuManager* menus = Menus()) menus->ShowPopUpMenu(PopUpPause);
}

void RoomScene::btnResumeGameClick() {
    Play(&SoundManager::Play_ButtonClick);
    StartRoutine("DelayPause");
    if (MenuManager* menus = Menus()) menus->ClosePopUpMenu(PopUpPause);
    BlockInput(true);
    StartRoutine(SetBlockAll(GameData::AnimationInactiveTime, false));
}

engine::Routine RoomScene::SetBlockAll(float time, bool blockRays) {
    if (!BlockAll)
        if (engine::Object* o = engine::Engine().Find("ForegroundBlockAll")) BlockAll = o->GetComponent<engine::CanvasGroup>();
    co_await engine::WaitForSeconds(time);
    if (BlockAll) {
        BlockAll->blocksRaycasts = blockRays;
        BlockAll->alpha = blockRays ? 1 : 0;
    }
}

engine::Routine RoomScene::DelayPause() {
    co_await engine::WaitForSeconds(0.7f);
    bPause = false;
}

void RoomScene::btnMenuClick() {
    Play(&SoundManager::Play_ButtonClick);
    bMoreOptionsMenu = !bMoreOptionsMenu;
    if (BtnMenuBG) {
        engine::Vec3 s = BtnMenuBG->GetTransform().LocalScale();
        BtnMenuBG->GetTransform().SetLocalScale({-s.x, 1, 1});
    }
    if (!bMoreOptionsMenu) {
        if (animMoreOptionsMenu) {
            animMoreOptionsMenu->ResetTrigger("tShow");
            animMoreOptionsMenu->SetTrigger("tHide");
        }
        StopRoutine("AutoHideMoreOptionsMenu");
    } else {
        if (animMoreOptionsMenu) {
            animMoreOptionsMenu->ResetTrigger("tHide");
            animMoreOptionsMenu->SetTrigger("tShow");
        }
        StopRoutine("AutoHideMoreOptionsMenu");
        StartRoutine("AutoHideMoreOptionsMenu");
    }
}

engine::Routine RoomScene::AutoHideMoreOptionsMenu() {
    float waiting = 0;
    for (;;) {
        if (!bPause) waiting += 0.5f;
        co_await engine::WaitForSeconds(0.5f);
        if (waiting >= 5.0f) break;
    }
    engine::Log::Info("HIDE MORE OPTIONS");
    if (animMoreOptionsMenu) {
        animMoreOptionsMenu->ResetTrigger("tShow");
        animMoreOptionsMenu->SetTrigger("tHide");
    }
    bMoreOptionsMenu = false;
    if (BtnMenuBG) BtnMenuBG->GetTransform().SetLocalScale({1, 1, 1});
}

void RoomScene::btnSoundClick() {
    SoundManager* sound = SoundManager::Instance();
    if (SoundManager::soundOn == 0) {
        if (sound) sound->SetSound(true);
        if (BtnSoundIcon) BtnSoundIcon->sprite = SoundOn;
    } else {
        if (sound) sound->SetSound(false);
        if (BtnSoundIcon) BtnSoundIcon->sprite = SoundOff;
    }
    Play(&SoundManager::Play_ButtonClick);
}

void RoomScene::ClickSound() { Play(&SoundManager::Play_ButtonClick); }

void RoomScene::btnMoreAppsClick() {
    if (Tutorial::bTutorial || bTaskAnim || AllTasksDone()) return;
    bPause = true;
    Play(&SoundManager::Play_ButtonClick);
    if (MenuManager* menus = Menus()) menus->ShowPopUpMenu(PopUpCrossPromotion);
    EscapeButtonManager::AddEscapeButonFunction("btnCloseMoreAppsClick", "");
}

void RoomScene::btnCloseMoreAppsClick() {
    const auto& stack = EscapeButtonManager::EscapeButonFunctionStack;
    engine::Log::Info(stack.empty() ? "" : stack.back());
    StartRoutine("DelayPause");
    Play(&SoundManager::Play_ButtonClick);
    if (MenuManager* menus = Menus()) menus->ClosePopUpMenu(PopUpCrossPromotion);
}

} // namespace game
