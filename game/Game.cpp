#include "game/Game.h"

#include "engine/core/Runtime.h"
#include "engine/data/Registry.h"
#include "engine/platform/SettingsStore.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SimulatedAdNetworks.h"
#include "game/content/ItemsData.h"
#include "game/menus/DailyRewards.h"
#include "game/menus/EscapeButtonManager.h"
#include "game/menus/MenuManager.h"
#include "game/menus/Rate.h"
#include "game/menus/SceneFlow.h"
#include "game/menus/ScrollRectSnapController.h"
#include "game/menus/UiHelpers.h"
#include "game/room/GameTimer.h"
#include "game/room/CleaningTool.h"
#include "game/room/Glow.h"
#include "game/room/Item.h"
#include "game/room/RoomScene.h"
#include "game/room/Tutorial.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"
#include "game/state/SaveNotice.h"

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
        .Method("ClickSound", &RoomScene::ClickSound)
        .Routine("DelayPause", &RoomScene::DelayPause)
        .Routine("AutoHideMoreOptionsMenu", &RoomScene::AutoHideMoreOptionsMenu)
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

    r.Register<CleaningTool>("CleaningTool")
        .Field("toolType", &CleaningTool::toolType)
        .Field("StartPosition", &CleaningTool::StartPosition)
        .Field("bIskoriscen", &CleaningTool::bIskoriscen)
        .Field("bDrag", &CleaningTool::bDrag)
        .Field("ToolNo", &CleaningTool::ToolNo)
        .Field("bMovingBack", &CleaningTool::bMovingBack)
        .Method("StartMoveBack", &CleaningTool::StartMoveBack)
        .Routine("MoveBack", &CleaningTool::MoveBack)
        .Routine("CleanAndMoveBack", &CleaningTool::CleanAndMoveBack);

    r.Register<GameTimer>("GameTimer")
        .Field("txtTimeLeft", &GameTimer::txtTimeLeft)
        .Field("bTestWatchVideo3Sec", &GameTimer::bTestWatchVideo3Sec)
        .Method("TimerTick", &GameTimer::TimerTick)
        .Method("StopTimer", &GameTimer::StopTimer);

    r.Register<Glow>("Glow").Field("glowRectTransform", &Glow::glowRectTransform).Field("imgGlow", &Glow::imgGlow);
    r.Register<ParticlesController>("ParticlesController")
        .Field("PS1", &ParticlesController::PS1)
        .Field("PS2", &ParticlesController::PS2)
        .Field("PS3", &ParticlesController::PS3);
    r.Register<Tutorial>("Tutorial")
        .Field("animPointer", &Tutorial::animPointer)
        .Field("btnHints", &Tutorial::btnHints)
        .Field("F1Start", &Tutorial::F1Start)
        .Field("F1End", &Tutorial::F1End)
        .Field("F2Start", &Tutorial::F2Start)
        .Field("F3Start", &Tutorial::F3Start)
        .Field("F3End", &Tutorial::F3End)
        .Field("F4Start", &Tutorial::F4Start)
        .Field("itBear", &Tutorial::itBear)
        .Routine("TutorialProgress", &Tutorial::TutorialProgress);
}

void RegisterUiHelpers(engine::ComponentRegistry& r);

void RegisterMenus(engine::ComponentRegistry& r) {
    r.Register<MenuManager>("MenuManager")
        .Field("disabledObjects", &MenuManager::disabledObjects)
        .Field("ratePopUp", &MenuManager::ratePopUp)
        .Method("ShowPopUpMenu", &MenuManager::ShowPopUpMenu)
        .Method("ClosePopUpMenu", &MenuManager::ClosePopUpMenu)
        .Method("ClosePopUpMenuEsc", &MenuManager::ClosePopUpMenuEsc)
        .Method("ShowPopUpMessageTitleText", &MenuManager::ShowPopUpMessageTitleText)
        .Method("ShowPopUpMessageCustomMessageText", &MenuManager::ShowPopUpMessageCustomMessageText)
        .Method("ShowPopUpDialogTitleText", &MenuManager::ShowPopUpDialogTitleText)
        .Method("ShowPopUpDialogCustomMessageText", &MenuManager::ShowPopUpDialogCustomMessageText)
        .Method("ShowMessage", &MenuManager::ShowMessage)
        .Method("EnableObject", &MenuManager::EnableObject)
        .Method("DisableObject", &MenuManager::DisableObject)
        .Method("LoadScene", &MenuManager::LoadScene)
        .Method("LoadSceneAsync", &MenuManager::LoadSceneAsync);
    r.Register<Menu>("Menu")
        .Method("OpenMenu", &Menu::OpenMenu)
        .Method("CloseMenu", &Menu::CloseMenu)
        .Method("MenuOpened", &Menu::MenuOpened)
        .Method("MenuClosed", &Menu::MenuClosed)
        .Method("ResetObject", &Menu::ResetObject)
        .Method("DisableObject", &Menu::DisableObject);
    r.Register<EscapeButtonManager>("EscapeButtonManager").Routine("DisableEsc", &EscapeButtonManager::DisableEsc);
    r.Register<Rate>("Rate")
        .Field("rateUrlAndroid", &Rate::rateUrlAndroid)
        .Method("RateClicked", &Rate::RateClicked)
        .Method("NoThanks", &Rate::NoThanks)
        .Method("ShowRateMenu", &Rate::ShowRateMenu)
        .Method("HideRateMenu", &Rate::HideRateMenu)
        .Routine("ActivateStars", &Rate::ActivateStars);
    r.Register<DailyRewards>("DailyRewards")
        .Field("rewardCompleted", &DailyRewards::rewardCompleted)
        .Field("moneyText", &DailyRewards::moneyText)
        .Method("Collect", &DailyRewards::Collect)
        .Method("TakeReward", &DailyRewards::TakeReward)
        .Method("TakeSixthReward", &DailyRewards::TakeSixthReward)
        .Method("HideAfterSixtDay", &DailyRewards::HideAfterSixtDay)
        .Method("PanelDeparted", &DailyRewards::PanelDeparted)
        .Routine("moneyCounter", &DailyRewards::moneyCounter);
    r.Register<IntroLoading>("IntroLoading").Method("LoadSpashScreen", &IntroLoading::LoadSpashScreen);
    r.Register<HomeScene>("HomeScene")
        .Field("SoundOn", &HomeScene::SoundOn)
        .Field("SoundOff", &HomeScene::SoundOff)
        .Field("BtnSoundIcon", &HomeScene::BtnSoundIcon)
        .Field("PopUpCrossPromotion", &HomeScene::PopUpCrossPromotion)
        .Field("PopUpHelp", &HomeScene::PopUpHelp)
        .Field("menuManager", &HomeScene::menuManager)
        .Method("ExitGame", &HomeScene::ExitGame)
        .Method("btnSoundClick", &HomeScene::btnSoundClick)
        .Method("btnPlayClick", &HomeScene::btnPlayClick)
        .Method("btnMoreGamesClick", &HomeScene::btnMoreGamesClick)
        .Method("btnHelpClick", &HomeScene::btnHelpClick)
        .Method("btnCloseHelpClick", &HomeScene::btnCloseHelpClick)
        .Method("ClickSound", &HomeScene::ClickSound);
    r.Register<MapScene>("MapScene")
        .Field("SoundOn", &MapScene::SoundOn)
        .Field("SoundOff", &MapScene::SoundOff)
        .Field("BtnSoundIcon", &MapScene::BtnSoundIcon)
        .Field("PopUpAreYouSure", &MapScene::PopUpAreYouSure)
        .Field("menuManager", &MapScene::menuManager)
        .Method("btnSoundClick", &MapScene::btnSoundClick)
        .Method("btnPlayClick", &MapScene::btnPlayClick)
        .Method("btnBackClick", &MapScene::btnBackClick)
        .Method("btnBackNo", &MapScene::btnBackNo)
        .Method("btnBackYes", &MapScene::btnBackYes)
        .Method("ClickSound", &MapScene::ClickSound)
        .Method("LockedRoomClick", &MapScene::LockedRoomClick)
        .Method("btnStartOverClick", &MapScene::btnStartOverClick);
    RegisterUiHelpers(r);
}

void RegisterUiHelpers(engine::ComponentRegistry& r) {
    r.Register<ButtonControll>("ButtonControll")
        .Field("changeInteractable", &ButtonControll::changeInteractable)
        .Field("bPointerIn", &ButtonControll::bPointerIn)
        .Field("bPointerUp", &ButtonControll::bPointerUp);
    r.Register<ScrollRectSnapController>("ScrollRectSnapController")
        .Field("cellSizeX", &ScrollRectSnapController::cellSizeX)
        .Field("cellSizeY", &ScrollRectSnapController::cellSizeY)
        .Field("spacing", &ScrollRectSnapController::spacing)
        .Field("lerpingSpeed", &ScrollRectSnapController::lerpingSpeed)
        .Field("focusedElementScale", &ScrollRectSnapController::focusedElementScale)
        .Field("unfocusedElementsScale", &ScrollRectSnapController::unfocusedElementsScale)
        .Field("horizontalList", &ScrollRectSnapController::horizontalList)
        .Field("backwardButton", &ScrollRectSnapController::backwardButton)
        .Field("forwardButton", &ScrollRectSnapController::forwardButton)
        .Method("BackwardButtonPressed", &ScrollRectSnapController::BackwardButtonPressed)
        .Method("ForwardButtonPressed", &ScrollRectSnapController::ForwardButtonPressed)
        .Method("SetButtonActive", &ScrollRectSnapController::SetButtonActive)
        .Method("SetButtonInactive", &ScrollRectSnapController::SetButtonInactive)
        .Method("FocusElement", &ScrollRectSnapController::FocusElement)
        .Routine("ButtonPressed", &ScrollRectSnapController::ButtonPressed);
    r.Register<DynamicContentSize>("DynamicContentSize")
        .Field("isVertical", &DynamicContentSize::isVertical)
        .Field("itemSpacing", &DynamicContentSize::itemSpacing)
        .Method("SetSizeAndChildern", &DynamicContentSize::SetSizeAndChildern);
    r.Register<FPS_Counter>("FPS_Counter").Field("updateInterval", &FPS_Counter::updateInterval);
}

void RegisterSoundAndAds(engine::ComponentRegistry& r) {
    r.Register<SoundManager>("SoundManager")
        .Field("buttonClick", &SoundManager::buttonClick)
        .Field("menuMusic", &SoundManager::menuMusic)
        .Field("gameplayMusic", &SoundManager::gameplayMusic)
        .Field("toolClick", &SoundManager::toolClick)
        .Field("taskCompleted", &SoundManager::taskCompleted)
        .Field("error", &SoundManager::error)
        .Field("timeCountdown", &SoundManager::timeCountdown)
        .Field("levelCleared", &SoundManager::levelCleared)
        .Field("levelFailed", &SoundManager::levelFailed)
        .Field("popup", &SoundManager::popup)
        .Method("SetSound", &SoundManager::SetSound)
        .Method("MuteAllSounds", &SoundManager::MuteAllSounds)
        .Method("UnmuteAllSounds", &SoundManager::UnmuteAllSounds)
        .Method("Play_ButtonClick", &SoundManager::Play_ButtonClick)
        .Method("Play_ToolClick", &SoundManager::Play_ToolClick)
        .Method("Play_Error", &SoundManager::Play_Error)
        .Method("Play_TaskCompleted", &SoundManager::Play_TaskCompleted)
        .Method("Play_TimeCountdown", &SoundManager::Play_TimeCountdown)
        .Method("Stop_TimeCountdown", &SoundManager::Stop_TimeCountdown)
        .Method("Play_PopUp", &SoundManager::Play_PopUp)
        .Method("Play_MenuMusic", &SoundManager::Play_MenuMusic)
        .Method("Stop_MenuMusic", &SoundManager::Stop_MenuMusic)
        .Method("Play_GameplayMusic", &SoundManager::Play_GameplayMusic)
        .Method("Stop_GameplayMusic", &SoundManager::Stop_GameplayMusic);
    r.Register<SoundSettings>("SoundSettings")
        .Method("SoundOnOff", &SoundSettings::SoundOnOff)
        .Method("MusicOnOff", &SoundSettings::MusicOnOff);
    r.Register<AdsManager>("AdsManager")
        .Method("ShowInterstitial", &AdsManager::ShowInterstitial)
        .Method("IsVideoRewardAvailable", &AdsManager::IsVideoRewardAvailable)
        .Method("ShowVideoReward", &AdsManager::ShowVideoReward);
    r.Register<SimulatedAdHost>("SimulatedAdHost").Method("CloseAd", &SimulatedAdHost::CloseAd);
}

} // namespace

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterRoom(registry);
    RegisterMenus(registry);
    RegisterSoundAndAds(registry);
}

engine::Result<void> Boot(engine::Runtime& runtime, std::optional<int> room) {
    for (const char* key : GameData::ProgressKeys) runtime.Settings().KeepGrowing(key);
    (void)runtime.Service<SaveNotice>();
    if (auto started = runtime.LoadSceneNow(StartupScene); !started) return started;
    if (!room) return {};
    // As if the player had come through the map: the unlocked rooms are known in memory.
    GameData::LoadLastLevel();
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
    MenuManager::ResetToStart();
    EscapeButtonManager::ResetToStart();
    Rate::ResetToStart();
    DailyRewards::ResetToStart();
    AdsManager::ResetToStart();
}

} // namespace game
