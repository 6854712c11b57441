// Pausing the room and its small options menu (sound switch, the maker's other games), with the
// routines that release the pause and the input blocker after a delay.
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdsManager.h"
#include "game/menus/EscapeButtonManager.h"
#include "game/menus/MenuManager.h"
#include "game/room/RoomScene.h"
#include "game/room/Tutorial.h"
#include "game/scene/SceneObjects.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"

namespace game {

bool RoomScene::AllTasksDone() const { return GameData::CompletedTasks == GameData::TotalTasks; }

// A hint on screen cannot be paused: it would run out unseen behind the pause pop-up. Nor can a
// pop-up or an advertisement: the pause pop-up would open under it.
bool RoomScene::CanPause() const {
    if (bPause || Tutorial::bTutorial || bTaskAnim || AllTasksDone() || bHintActivated) return false;
    if (AdsManager* ads = AdsManager::Instance(Engine()); ads && ads->AdOnScreen()) return false;
    return Menu::OpenMenus().empty();
}

bool RoomScene::ClockHeld(const engine::Runtime& runtime) {
    if (runtime.ApplicationPaused()) return true;
    if (AdsManager* ads = AdsManager::Instance(runtime); ads && ads->AdOnScreen()) return true;
    return !Menu::OpenMenus().empty();
}

void RoomScene::OnApplicationPause(bool paused) {
    bAwayPause = paused;
    if (paused && CanPause()) btnPauseClick();
}

// Away from the game and unable to pause at once (a hint showing, a pause about to be released):
// pause the moment it may, so that the pop-up waits for the player.
void RoomScene::Update() {
    if (bAwayPause && CanPause()) btnPauseClick();
}

void RoomScene::btnPauseClick() {
    if (!CanPause()) return;
    pauseHolds.Hold();
    if (bMoreOptionsMenu) btnMenuClick();
    BlockInput(true);
    Menu::HoldBlocker(Engine(), GameData::AnimationInactiveTime);
    StartRoutine(SetBlockAll(GameData::AnimationInactiveTime, false));
    if (MenuManager* menus = Menus()) menus->ShowPopUpMenu(PopUpPause);
}

void RoomScene::btnResumeGameClick() {
    if (!Stands(PopUpPause)) return;
    Play(Engine(), &SoundManager::Play_ButtonClick);
    StartRoutine(&RoomScene::DelayPause);
    if (MenuManager* menus = Menus()) menus->ClosePopUpMenu(PopUpPause);
    BlockInput(true);
    Menu::HoldBlocker(Engine(), GameData::AnimationInactiveTime);
    StartRoutine(SetBlockAll(GameData::AnimationInactiveTime, false));
}

engine::Routine RoomScene::SetBlockAll(float time, bool blockRays) {
    if (!BlockAll)
        if (engine::Object* o = Engine().Find(names::ForegroundBlocker))
            BlockAll = o->GetComponent<engine::CanvasGroup>();
    co_await engine::WaitForSeconds(time);
    // A later hold, or a pop-up on its way, lets go in its own time.
    if (!blockRays && (Menu::BlockerHeld(Engine()) || Menu::AnyMoving())) co_return;
    if (BlockAll) {
        BlockAll->blocksRaycasts = blockRays;
        BlockAll->alpha = blockRays ? 1 : 0;
    }
}

engine::Routine RoomScene::ReleasePause(float seconds) {
    const PauseHolds::Token token = pauseHolds.ReleaseComing();
    co_await engine::WaitForSeconds(seconds);
    // A level that ended meanwhile (its last task done under a pop-up, its time run out) stays
    // paused under its end.
    if (AllTasksDone() || GameData::bOutOfTime) co_return;
    pauseHolds.Release(token);
}

engine::Routine RoomScene::DelayPause() { return ReleasePause(0.7f); }

void RoomScene::btnMenuClick() {
    Play(Engine(), &SoundManager::Play_ButtonClick);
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
        StopRoutine(&RoomScene::AutoHideMoreOptionsMenu);
    } else {
        if (animMoreOptionsMenu) {
            animMoreOptionsMenu->ResetTrigger("tHide");
            animMoreOptionsMenu->SetTrigger("tShow");
        }
        StopRoutine(&RoomScene::AutoHideMoreOptionsMenu);
        StartRoutine(&RoomScene::AutoHideMoreOptionsMenu);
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

void RoomScene::btnSoundClick() { SwitchSound(Engine(), BtnSoundIcon, SoundOn, SoundOff); }

void RoomScene::ClickSound() { Play(Engine(), &SoundManager::Play_ButtonClick); }

// Also while paused; once the level is out of time it belongs to the level's end.
void RoomScene::btnMoreAppsClick() {
    if (Tutorial::bTutorial || bTaskAnim || AllTasksDone() || GameData::bOutOfTime) return;
    if (PopUpCrossPromotion && PopUpCrossPromotion->ActiveInHierarchy()) return;
    pauseHolds.HoldFor(PauseHolds::Owner::MoreApps);
    Play(Engine(), &SoundManager::Play_ButtonClick);
    if (MenuManager* menus = Menus()) menus->ShowPopUpMenu(PopUpCrossPromotion);
    EscapeButtonManager::AddEscapeButonFunction("btnCloseMoreAppsClick", "");
}

// A tester who met a fault keeps what was played: the front end offers it as a file.
void RoomScene::btnSaveReplayClick() {
    Play(Engine(), &SoundManager::Play_ButtonClick);
    engine::SaveReplay();
}

// By its own button or the back key: either way its back-key entry goes, and the pause is
// released only when the pop-up set it.
void RoomScene::btnCloseMoreAppsClick() {
    auto& stack = EscapeButtonManager::EscapeButonFunctionStack;
    engine::Log::Info(stack.empty() ? "" : stack.back());
    if (auto it = std::find(stack.rbegin(), stack.rend(), "btnCloseMoreAppsClick"); it != stack.rend())
        stack.erase(std::next(it).base());
    if (!Stands(PopUpCrossPromotion)) return;
    if (pauseHolds.LetGo(PauseHolds::Owner::MoreApps)) StartRoutine(&RoomScene::DelayPause);
    Play(Engine(), &SoundManager::Play_ButtonClick);
    if (MenuManager* menus = Menus()) menus->ClosePopUpMenu(PopUpCrossPromotion);
}

} // namespace game
