#include "game/menus/SceneFlow.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"
#include "game/ads/AdsManager.h"
#include "game/menus/MenuManager.h"
#include "game/room/RoomScene.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"

namespace game {

using engine::Engine;

namespace {

engine::CanvasGroup* SceneBlocker() {
    engine::Object* o = Engine().Find("Canvas/BlockAll");
    return o ? o->GetComponent<engine::CanvasGroup>() : nullptr;
}

void ShowSoundIcon(const engine::Ref<engine::Image>& icon, const engine::SpriteRef& on, const engine::SpriteRef& off) {
    if (icon) icon->sprite = SoundManager::soundOn != 0 ? on : off;
}

// The sound button of the home and map scenes: switches sound and icon together; the click is
// heard only when the sound is on now.
void SwitchSound(const engine::Ref<engine::Image>& icon, const engine::SpriteRef& on, const engine::SpriteRef& off) {
    SoundManager* sound = SoundManager::Instance();
    if (SoundManager::soundOn == 0) {
        if (sound) sound->SetSound(true);
        if (icon) icon->sprite = on;
    } else {
        if (sound) sound->SetSound(false);
        if (icon) icon->sprite = off;
    }
    Play(&SoundManager::Play_ButtonClick);
}

engine::Routine Load(std::string scene, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    (void)Engine().LoadScene(scene);
}

} // namespace

void IntroLoading::LoadSpashScreen() { (void)Engine().LoadScene("Splash"); }

// ---- home ---------------------------------------------------------------------------------

void HomeScene::Start() {
    engine::GetInput().SetMultiTouchEnabled(false);
    BlockAll = SceneBlocker();
    if (BlockAll) BlockAll->blocksRaycasts = false;
    ShowSoundIcon(BtnSoundIcon, SoundOn, SoundOff);
    GameData::Init();
}

engine::Routine HomeScene::LoadAfter(std::string scene, float seconds) { return Load(std::move(scene), seconds); }

void HomeScene::ExitGame() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

void HomeScene::btnSoundClick() { SwitchSound(BtnSoundIcon, SoundOn, SoundOff); }

void HomeScene::btnPlayClick() {
    Play(&SoundManager::Play_ButtonClick);
    StartRoutine(LoadAfter("Map", 0.3f));
}

void HomeScene::btnMoreGamesClick() {
    Play(&SoundManager::Play_ButtonClick);
    if (menuManager) menuManager->ShowPopUpMenu(PopUpCrossPromotion);
}

void HomeScene::btnHelpClick() {
    Play(&SoundManager::Play_ButtonClick);
    if (menuManager) menuManager->ShowPopUpMenu(PopUpHelp);
}

void HomeScene::btnCloseHelpClick() {
    Play(&SoundManager::Play_ButtonClick);
    if (menuManager) menuManager->ClosePopUpMenu(PopUpHelp);
}

void HomeScene::ClickSound() { Play(&SoundManager::Play_ButtonClick); }

// ---- map ----------------------------------------------------------------------------------

void MapScene::Start() {
    BlockAll = SceneBlocker();
    if (BlockAll) BlockAll->blocksRaycasts = false;
    ShowSoundIcon(BtnSoundIcon, SoundOn, SoundOff);
    GameData::LastLevel = Engine().Settings().GetInt("LastLevel", 1);
    engine::Log::Info("#Last Unlocked Level= " + std::to_string(GameData::LastLevel));
    for (int k = 1; k <= 8; ++k)
        if (engine::Object* o = Engine().Find("ButtonPlayRoom" + std::to_string(k)))
            if (auto* button = o->GetComponent<engine::Button>()) button->interactable = k <= GameData::LastLevel;
}

engine::Routine MapScene::LoadAfter(std::string scene, float seconds) { return Load(std::move(scene), seconds); }

void MapScene::btnSoundClick() { SwitchSound(BtnSoundIcon, SoundOn, SoundOff); }

void MapScene::btnPlayClick(int roomNo) {
    Play(&SoundManager::Play_ButtonClick);
    GameData::CurrentLevel = roomNo;
    RoomScene::selectedRoom = roomNo;
    StartRoutine(LoadAfter("Room", 0.3f));
    if (BlockAll) BlockAll->blocksRaycasts = true;
}

void MapScene::btnBackClick() {
    Play(&SoundManager::Play_ButtonClick);
    StartRoutine(LoadAfter("Home", 0.8f));
}

void MapScene::btnBackNo() {
    Play(&SoundManager::Play_ButtonClick);
    if (menuManager) menuManager->ClosePopUpMenu(PopUpAreYouSure);
}

void MapScene::btnBackYes() {
    Play(&SoundManager::Play_ButtonClick);
    GameData::LastLevel = 1; // in memory only: the map reads the stored value when it starts
    if (BlockAll) BlockAll->blocksRaycasts = true;
    if (menuManager) menuManager->ClosePopUpMenu(PopUpAreYouSure);
    StartRoutine(LoadAfter("Home", 0.8f));
}

void MapScene::ClickSound() { Play(&SoundManager::Play_ButtonClick); }

} // namespace game
