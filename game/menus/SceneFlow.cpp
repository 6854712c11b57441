/*
 * Runs the home and map scenes, whose buttons click, switch settings, open pop-ups through the
 * MenuManager or load another scene after a short wait. Both Start methods lower the input blocker
 * and draw the screen from stored state. On the map, GameData::LastLevel is the highest open room:
 * it decides which cards can be pressed, where the room list glides and what btnPlayClick accepts.
 * Picking a room records it in GameData and RoomState before the Room scene loads. Starting over
 * puts LastLevel back to 1 in memory and in the settings.
 */
#include "game/menus/SceneFlow.h"

#include "engine/core/Registry.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"
#include "game/ads/AdsManager.h"
#include "game/menus/Language.h"
#include "game/menus/MenuManager.h"
#include "game/menus/ScrollRectSnapController.h"
#include "game/menus/StringLoggingExtensions.h"
#include "game/menus/UiHelpers.h"
#include "game/scene/SceneObjects.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"
#include "game/state/RoomState.h"

namespace game {

void MapScene::Describe(engine::ComponentRegistry& registry) {
    registry.Register<MapScene>("MapScene")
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
}

void HomeScene::Describe(engine::ComponentRegistry& registry) {
    registry.Register<HomeScene>("HomeScene")
        .Field("SoundOn", &HomeScene::SoundOn)
        .Field("SoundOff", &HomeScene::SoundOff)
        .Field("BtnSoundIcon", &HomeScene::BtnSoundIcon)
        .Field("PopUpCrossPromotion", &HomeScene::PopUpCrossPromotion)
        .Field("PopUpHelp", &HomeScene::PopUpHelp)
        .Field("menuManager", &HomeScene::menuManager)
        .Field("TxtLanguage", &HomeScene::TxtLanguage)
        .Method("ExitGame", &HomeScene::ExitGame)
        .Method("btnLanguageClick", &HomeScene::btnLanguageClick)
        .Method("btnSoundClick", &HomeScene::btnSoundClick)
        .Method("btnPlayClick", &HomeScene::btnPlayClick)
        .Method("btnMoreGamesClick", &HomeScene::btnMoreGamesClick)
        .Method("btnHelpClick", &HomeScene::btnHelpClick)
        .Method("btnCloseHelpClick", &HomeScene::btnCloseHelpClick)
        .Method("ClickSound", &HomeScene::ClickSound);
}

void IntroLoading::Describe(engine::ComponentRegistry& registry) {
    registry.Register<IntroLoading>("IntroLoading").Method("LoadSpashScreen", &IntroLoading::LoadSpashScreen);
}

namespace {

// Null when the scene has no blocker object or the object has no CanvasGroup, so callers test the
// result.
engine::CanvasGroup* SceneBlocker(const engine::Runtime& runtime) {
    engine::Object* o = runtime.Find(names::SceneBlocker);
    return o ? o->GetComponent<engine::CanvasGroup>() : nullptr;
}

void ShowSoundIcon(const engine::Ref<engine::Image>& icon, const engine::SpriteRef& on, const engine::SpriteRef& off) {
    if (icon) icon->sprite = SoundManager::soundOn != 0 ? on : off;
}

// A room card: pressable, a padlock and the disabled look while locked; once tidied a tick and
// the room's best stars. A room below the last unlocked one has been tidied (before the game kept
// stars, too); the last room tells it by its stars alone.
void ShowRoomCard(engine::Object& card, int room, int best) {
    // With LastLevel 3, room 2 gets a tick even without stars, room 3 gets one only when best is
    // above 0, and room 4 shows the padlock, no tick and 0 stars.
    bool open = room <= GameData::LastLevel;
    if (auto* button = card.GetComponent<engine::Button>()) button->interactable = open;
    if (engine::Transform* lock = card.GetTransform().Find("Card/Lock")) lock->GetObject().SetActive(!open);
    if (engine::Transform* tick = card.GetTransform().Find("Card/Tick"))
        tick->GetObject().SetActive(open && (room < GameData::LastLevel || best > 0));
    if (engine::Transform* row = card.GetTransform().Find("Card/Stars"))
        if (auto* stars = row->GetObject().GetComponent<StarsRow>()) stars->Show(open ? best : 0);
}

// The scene name is taken by value because the coroutine outlives the call that creates it; a
// reference to the caller's string could dangle once the wait ends. The runtime is held by
// reference and must outlast the wait.
engine::Routine Load(engine::Runtime& runtime, std::string scene, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    (void)runtime.LoadScene(scene);
}

} // namespace

void IntroLoading::LoadSpashScreen() { (void)Engine().LoadScene("Splash"); }

// ---- home ---------------------------------------------------------------------------------

void HomeScene::Start() {
    Engine().Service<engine::Input>().SetMultiTouchEnabled(false);
    BlockAll = SceneBlocker(Engine());
    // Lets input through from the start, whatever state the scene gave the blocker.
    if (BlockAll) BlockAll->blocksRaycasts = false;
    ShowSoundIcon(BtnSoundIcon, SoundOn, SoundOff);
    if (TxtLanguage) TxtLanguage->text = LanguageName(Engine());
    GameData::Init(Engine().Settings());
}

engine::Routine HomeScene::LoadAfter(std::string scene, float seconds) {
    return Load(Engine(), std::move(scene), seconds);
}

// Asks for an interstitial and does nothing else; without an ads manager the call has no effect.
void HomeScene::ExitGame() {
    if (AdsManager* ads = AdsManager::Instance(Engine())) ads->ShowInterstitial();
}

void HomeScene::btnLanguageClick() {
    Play(Engine(), &SoundManager::Play_ButtonClick);
    NextLanguage(Engine());
    // Read again after NextLanguage, so that the caption names the language now in force.
    if (TxtLanguage) TxtLanguage->text = LanguageName(Engine());
}

void HomeScene::btnSoundClick() { SwitchSound(Engine(), BtnSoundIcon, SoundOn, SoundOff); }

void HomeScene::btnPlayClick() {
    Play(Engine(), &SoundManager::Play_ButtonClick);
    // The home scene stays up for 0.3 seconds after the tap, which gives the click sound time to
    // start before the map replaces it.
    StartRoutine(LoadAfter("Map", 0.3f));
}

void HomeScene::btnMoreGamesClick() {
    Play(Engine(), &SoundManager::Play_ButtonClick);
    if (menuManager) menuManager->ShowPopUpMenu(PopUpCrossPromotion);
}

void HomeScene::btnHelpClick() {
    Play(Engine(), &SoundManager::Play_ButtonClick);
    if (menuManager) menuManager->ShowPopUpMenu(PopUpHelp);
}

void HomeScene::btnCloseHelpClick() {
    Play(Engine(), &SoundManager::Play_ButtonClick);
    if (menuManager) menuManager->ClosePopUpMenu(PopUpHelp);
}

void HomeScene::ClickSound() { Play(Engine(), &SoundManager::Play_ButtonClick); }

// ---- map ----------------------------------------------------------------------------------

void MapScene::Start() {
    BlockAll = SceneBlocker(Engine());
    if (BlockAll) BlockAll->blocksRaycasts = false;
    ShowSoundIcon(BtnSoundIcon, SoundOn, SoundOff);
    // Must come before the cards and the carousel below, which both depend on LastLevel.
    GameData::LoadLastLevel(Engine().Settings());
    engine::Log::Info("#Last Unlocked Level= " + std::to_string(GameData::LastLevel));
    // Rooms count from 1. A card that is not found is skipped and the others are still drawn.
    for (int k = 1; k <= RoomCount; ++k)
        if (engine::Object* o = Engine().Find(names::RoomCard(k)))
            ShowRoomCard(*o, k, GameData::BestStars(Engine().Settings(), k));
    // The carousel counts from 0 and rooms from 1, so LastLevel 3 focuses element 2. The
    // carousel's Awake must have run by now, because FocusElement needs the snap points built
    // there.
    if (engine::Object* list = Engine().Find(names::RoomList))
        if (auto* carousel = list->GetComponent<ScrollRectSnapController>())
            carousel->FocusElement(GameData::LastLevel - 1);
}

engine::Routine MapScene::LoadAfter(std::string scene, float seconds) {
    return Load(Engine(), std::move(scene), seconds);
}

void MapScene::btnSoundClick() { SwitchSound(Engine(), BtnSoundIcon, SoundOn, SoundOff); }

void MapScene::btnPlayClick(int roomNo) {
    // Checked here as well as on the card, because a named call can pass any number. With
    // LastLevel 2, room 3 is refused: nothing is recorded and no scene loads.
    if (roomNo < 1 || roomNo > RoomCount || roomNo > GameData::LastLevel) {
        engine::Log::Warning("room " + std::to_string(roomNo) + " cannot be played: rooms 1 to " +
                             std::to_string(GameData::LastLevel) + " are open");
        return;
    }
    Play(Engine(), &SoundManager::Play_ButtonClick);
    // Both records are set before the wait, so they already name the room when the Room scene
    // starts.
    GameData::CurrentLevel = roomNo;
    RoomState::selectedRoom = roomNo;
    StartRoutine(LoadAfter("Room", 0.3f));
    // The blocker catches taps during the 0.3 seconds, so that a second one cannot pick another
    // room or start another load.
    if (BlockAll) BlockAll->blocksRaycasts = true;
}

void MapScene::btnBackClick() {
    Play(Engine(), &SoundManager::Play_ButtonClick);
    StartRoutine(LoadAfter("Home", 0.8f));
}

void MapScene::btnBackNo() {
    Play(Engine(), &SoundManager::Play_ButtonClick);
    if (menuManager) menuManager->ClosePopUpMenu(PopUpAreYouSure);
}

// Carries out the reset that btnStartOverClick asked about. LastLevel is changed in memory as well
// as in the settings, because the static value outlives the scene. The cards on show are not
// redrawn here; MapScene::Start draws them afresh when the map is next opened.
void MapScene::btnBackYes() {
    Play(Engine(), &SoundManager::Play_ButtonClick);
    // Starting over locks every room but the first again, for good, and their best stars go.
    GameData::LastLevel = 1;
    Engine().Settings().SetInt("LastLevel", 1);
    GameData::ForgetStars(Engine().Settings());
    // One save after both changes covers the level and the stars.
    Engine().Settings().Save();
    engine::Log::Info(StringLoggingExtensions::Colored("progress reset", Colors::maroon) + ": only room 1 is open");
    if (BlockAll) BlockAll->blocksRaycasts = true;
    if (menuManager) menuManager->ClosePopUpMenu(PopUpAreYouSure);
    StartRoutine(LoadAfter("Home", 0.8f));
}

void MapScene::ClickSound() { Play(Engine(), &SoundManager::Play_ButtonClick); }

// A room without a card, or a card without an animator, still gets the error sound; only the shake
// is left out.
void MapScene::LockedRoomClick(int roomNo) {
    Play(Engine(), &SoundManager::Play_Error);
    if (engine::Object* card = Engine().Find(names::RoomCard(roomNo)))
        if (auto* anim = card->GetComponent<engine::Animator>()) anim->SetTrigger("tLocked");
}

// Nothing is reset yet: btnBackYes does that, while btnBackNo just closes the pop-up.
void MapScene::btnStartOverClick() {
    Play(Engine(), &SoundManager::Play_ButtonClick);
    if (menuManager) menuManager->ShowPopUpMenu(PopUpAreYouSure);
}

} // namespace game
