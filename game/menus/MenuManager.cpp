/*
 * Opens and closes pop-ups, keeps the back key's stack in step with them and blocks the pointer
 * while one of them moves. MenuManager activates a pop-up and starts its Menu's opening or
 * closing; the named calls MenuOpened and MenuClosed end that movement, and MenuClosed also
 * deactivates the object. All Menus share one list and one hold time, so the blocker is lifted
 * only when none of them is moving and no hold is running. Each state change must therefore come
 * before the attempt to lift it.
 */
#include "game/menus/MenuManager.h"

#include "engine/core/Registry.h"
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "game/menus/DailyRewards.h"
#include "game/menus/EscapeButtonManager.h"
#include "game/menus/Rate.h"
#include "game/scene/SceneObjects.h"
#include "game/sound/SoundManager.h"

namespace game {

void Menu::Describe(engine::ComponentRegistry& registry) {
    registry.Register<Menu>("Menu")
        .Method("OpenMenu", &Menu::OpenMenu)
        .Method("CloseMenu", &Menu::CloseMenu)
        .Method("MenuOpened", &Menu::MenuOpened)
        .Method("MenuClosed", &Menu::MenuClosed)
        .Method("ResetObject", &Menu::ResetObject)
        .Method("DisableObject", &Menu::DisableObject);
}

void MenuManager::Describe(engine::ComponentRegistry& registry) {
    // ClosePopUpMenuEsc must keep this exact name: ShowPopUpMenu puts it on the back key's stack
    // as text, and a back press performs it as a named call.
    registry.Register<MenuManager>("MenuManager")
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
        .Method("LoadSceneAsync", &MenuManager::LoadSceneAsync)
        .Routine("OfferRating", &MenuManager::OfferRating);
}

using engine::Object;

namespace {
constexpr const char* MessagePopUp = "PopUps/PopUpMessage";
constexpr const char* MessageTitle = "PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader";
constexpr const char* MessageBody = "PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage";

// Opening and closing must both ask this. In the room neither touches the back key's stack, so a
// difference between them would leave an entry behind or remove a foreign one.
bool InRoom(const engine::Runtime& runtime) { return runtime.ActiveSceneName() == "Room"; }
} // namespace

// Null when the scene has no canvas or the canvas carries no MenuManager, so callers must check.
MenuManager* MenuManager::OfScene(const engine::Runtime& runtime) {
    Object* canvas = runtime.Find(names::Canvas);
    return canvas ? canvas->GetComponent<MenuManager>() : nullptr;
}

void MenuManager::Start() {
    activeMenu.clear();
    Menu::HoldBlocker(Engine(), 0); // a hold belongs to the scene that made it
    const bool home = Engine().ActiveSceneName() == "Home";
    if (home) ratePopUp = Engine().Find(names::RatePopUp);
    for (auto& o : disabledObjects)
        if (o) o->SetActive(false);
    // The flag is set before the checks, so the rating question is considered once for as long as
    // it stays set, not on each return to the home scene.
    if (home && !bStartInterstitalShown) {
        bStartInterstitalShown = true;
        engine::SettingsStore& store = Engine().Settings();
        Rate::alreadyRated = store.GetInt("alreadyRated", 0);
        if (Rate::alreadyRated == 0) {
            Rate::appStartedNumber = store.GetInt("appStartedNumber", 0);
            engine::Log::Info("appStartedNumber " + std::to_string(Rate::appStartedNumber));
            // The count is only read here: a stored 5 is just logged, a stored 6 starts the offer,
            // and OfferRating sets it back to 0.
            if (Rate::appStartedNumber >= 6) StartRoutine(&MenuManager::OfferRating);
        }
    }
}

// The day's reward panel, which the scene decides on in its first frame, has the screen first: the
// prompt waits until it has gone. Counted as offered only when it opens, so that a player who
// leaves before is asked at the next start.
engine::Routine MenuManager::OfferRating() {
    // By the end of the frame the reward panel's state is decided. A scene without that panel
    // reports it as not up, and the loop below is passed at once.
    co_await engine::WaitForEndOfFrame();
    while (DailyRewards::PanelUp(Engine())) co_await engine::WaitForNextFrame();
    engine::SettingsStore& store = Engine().Settings();
    Rate::appStartedNumber = 0;
    store.SetInt("appStartedNumber", 0);
    store.Save();
    ShowPopUpMenu(ratePopUp);
}

// An object without a Menu is still shown and gets its stack entry; currentPopUpMenu is then null.
void MenuManager::ShowPopUpMenu(engine::Ref<Object> menu) {
    if (!menu) return;
    menu->SetActive(true);
    Menu* m = menu->GetComponent<Menu>();
    currentPopUpMenu = m;
    if (m) m->OpenMenu();
    activeMenu = menu->Name();
    if (SoundManager* s = SoundManager::Instance(Engine())) s->Play_PopUp(0.05f);
    if (!InRoom(Engine())) EscapeButtonManager::AddEscapeButonFunction("ClosePopUpMenuEsc", menu->Name());
}

// This only starts the closing. The object stays active until MenuClosed runs, so that the closing
// animation can be seen.
void MenuManager::ClosePopUpMenu(engine::Ref<Object> menu) {
    if (!menu) return;
    if (Menu* m = menu->GetComponent<Menu>()) m->CloseMenu();
    // Closing an older pop-up while a newer one is up keeps the newer one's name.
    if (activeMenu == menu->Name()) activeMenu.clear();
    if (SoundManager* s = SoundManager::Instance(Engine())) s->Play_PopUp(0.4f);
    if (InRoom(Engine())) return;
    // The pop-up's own entry goes, wherever it is on the stack; a pop-up opened some other way
    // takes the top entry with it.
    auto& stack = EscapeButtonManager::EscapeButonFunctionStack;
    const std::string own = std::string("ClosePopUpMenuEsc*") + menu->Name();
    // The search runs from the top, so of two equal entries the newer one goes. A reverse
    // iterator's base lies one past its element: for own at index 1 of 3, it.base() is index 2 and
    // std::next(it).base() is index 1, the one to erase.
    if (auto it = std::find(stack.rbegin(), stack.rend(), own); it != stack.rend()) stack.erase(std::next(it).base());
    else if (!stack.empty()) stack.pop_back();
}

// Turns the name a back press carries into the object and then closes it the ordinary way. A name
// that finds nothing leaves the stack as it is.
void MenuManager::ClosePopUpMenuEsc(const std::string& menuName) {
    if (Object* menu = Engine().Find(menuName)) ClosePopUpMenu(menu);
}

// The path is looked up below this manager's own transform, not in the whole scene. A missing part
// gives null, and the callers then skip the text.
engine::Text* MenuManager::MessageText(const char* path) const {
    engine::Transform* t = GetTransform().Find(path);
    return t ? t->GetObject().GetComponent<engine::Text>() : nullptr;
}

void MenuManager::ShowPopUpMessageTitleText(const std::string& title) {
    if (engine::Text* t = MessageText(MessageTitle)) t->text = title;
}

// Unlike the title's setter this one also opens the pop-up, even when the body text is missing.
// The title therefore has to be set first, as ShowPopUpMessage does.
void MenuManager::ShowPopUpMessageCustomMessageText(const std::string& text) {
    if (engine::Text* t = MessageText(MessageBody)) t->text = text;
    if (engine::Transform* popup = GetTransform().Find(MessagePopUp)) ShowPopUpMenu(&popup->GetObject());
}

void MenuManager::ShowPopUpMessage(const std::string& title, const std::string& text) {
    ShowPopUpMessageTitleText(title);
    ShowPopUpMessageCustomMessageText(text);
}

// Dialogs have no pop-up of their own here: all three calls use the message pop-up and replace its
// texts.
void MenuManager::ShowPopUpDialog(const std::string& title, const std::string& text) { ShowPopUpMessage(title, text); }
void MenuManager::ShowPopUpDialogTitleText(const std::string& title) { ShowPopUpMessageTitleText(title); }
void MenuManager::ShowPopUpDialogCustomMessageText(const std::string& text) { ShowPopUpMessageCustomMessageText(text); }

void MenuManager::ShowMessage(const std::string& message) { engine::Log::Info(message); }

// The object's own switch is compared, not its parents': one that is on under an inactive parent
// is left alone.
void MenuManager::EnableObject(engine::Ref<Object> obj) {
    if (obj && !obj->ActiveSelf()) obj->SetActive(true);
}

void MenuManager::DisableObject(engine::Ref<Object> obj) {
    if (obj && obj->ActiveSelf()) obj->SetActive(false);
}

void MenuManager::LoadScene(const std::string& levelName) {
    if (levelName.empty()) {
        engine::Log::Info("Can't load scene: Level name to set");
        return;
    }
    // A failed load is only logged; the caller gets no sign of it.
    if (auto loaded = Engine().LoadScene(levelName); !loaded)
        engine::Log::Info("Can't load scene: " + loaded.Message());
}

// Scene loads already happen between frames, so the background load is the same load.
void MenuManager::LoadSceneAsync(const std::string& levelName) { LoadScene(levelName); }

// ---- Menu ---------------------------------------------------------------------------------

void Menu::HoldBlocker(const engine::Runtime& runtime, float seconds) {
    const engine::Time& time = runtime.GetTime();
    // Each call replaces the earlier end, even with a sooner one. With 0 seconds the end is the
    // present moment, and as BlockerHeld compares with "<", the hold is over at once;
    // MenuManager::Start uses this to drop an old hold.
    holdUntil_ = time.ScaledMicros() + engine::Time::ToMicros(seconds);
}

bool Menu::BlockerHeld(const engine::Runtime& runtime) { return runtime.GetTime().ScaledMicros() < holdUntil_; }

// Looks at every Menu in the list, not just the caller. References whose Menu is gone are skipped,
// since the list is cleaned only in Awake.
bool Menu::AnyMoving() {
    return std::any_of(all_.begin(), all_.end(), [](const engine::Ref<Menu>& m) {
        return m && (m->state_ == State::Opening || m->state_ == State::Closing);
    });
}

// The result follows the order in which the Menus awoke, not the order in which they were opened.
std::vector<Menu*> Menu::OpenMenus() {
    std::vector<Menu*> open;
    for (auto& m : all_)
        if (m && m->IsOpen() && m->GetObject().ActiveInHierarchy()) open.push_back(m.Get());
    return open;
}

void Menu::Awake() {
    // Menus of earlier scenes leave empty references behind; dropping them here keeps the shared
    // list from growing with each scene load.
    std::erase_if(all_, [](const engine::Ref<Menu>& m) { return !m; });
    all_.emplace_back(this);
    _animtor = GetComponent<engine::Animator>();
    if (auto* rt = GetComponent<engine::RectTransform>()) rt->StretchOverParent();
}

void Menu::Start() {
    if (Object* o = Engine().Find(names::SceneBlocker)) BlockAll = o->GetComponent<engine::CanvasGroup>();
}

// Lets the opening and closing methods work without Start having found a blocker. One already
// found is kept, and if there is none, Block does nothing.
void Menu::TakeBlocker() {
    if (BlockAll) return;
    if (Object* o = Engine().Find(names::Blocker)) BlockAll = o->GetComponent<engine::CanvasGroup>();
}

void Menu::Block(bool block) {
    if (BlockAll) BlockAll->blocksRaycasts = block;
}

// Once a pop-up starts to close, its answer has been given: a second quick tap on it (its other
// button, or the same one again) answers nothing, and does not reach what lies under it either.
void Menu::TakePresses(bool take) {
    if (take) {
        for (auto& b : switchedOff_)
            if (b) b->SetEnabled(true);
        switchedOff_.clear();
        return;
    }
    std::vector<engine::Button*> buttons;
    GetObject().GetComponentsInChildren(buttons, true);
    // Only buttons that were on are recorded, so one that was off for another reason stays off
    // afterwards: of three buttons with one already off, two are switched back on. A second call
    // finds none enabled and adds nothing.
    for (engine::Button* b : buttons)
        if (b->Enabled()) {
            b->SetEnabled(false);
            switchedOff_.emplace_back(b);
        }
}

// If one pop-up closes while another opens, the first to finish leaves the blocker up and the last
// one lifts it.
void Menu::LetGo() {
    if (!AnyMoving() && !BlockerHeld(Engine())) Block(false);
}

void Menu::OpenMenu() {
    TakeBlocker();
    if (_animtor) {
        // The opposite trigger is cleared so that a close request not yet used up cannot shut the
        // pop-up right after it opens.
        _animtor->SetTrigger("tOpen");
        _animtor->ResetTrigger("tClose");
    }
    state_ = State::Opening;
    // Gives back the buttons of a closing that was interrupted by this opening; without it the
    // pop-up would appear with dead buttons.
    TakePresses(true);
    Block(true);
}

void Menu::CloseMenu() {
    // A pop-up that is not shown has no closing animation to lift the blocker again: closing it
    // twice (its button, then the back key) would leave the screen blocked.
    if (!GetObject().ActiveInHierarchy()) return;
    TakeBlocker();
    if (_animtor) {
        _animtor->SetTrigger("tClose");
        _animtor->ResetTrigger("tOpen");
    }
    state_ = State::Closing;
    TakePresses(false);
    Block(true);
}

void Menu::MenuOpened() {
    TakeBlocker();
    engine::Log::Info("Menu opened");
    // Set before LetGo, which would otherwise still count this Menu as moving and keep the screen
    // blocked.
    state_ = State::Shown;
    LetGo();
}

void Menu::MenuClosed() {
    TakeBlocker();
    engine::Log::Info("Menu closed");
    // Hidden comes before ResetObject, so the OnDisable that follows the deactivation sees no
    // movement to end and only gives the buttons back for the next opening.
    state_ = State::Hidden;
    LetGo();
    ResetObject();
}

// Switched off in the middle of its animation, it never sends the event that would let go.
void Menu::OnDisable() {
    // Read before the state is overwritten. A Menu that was at rest when switched off leaves the
    // blocker as it is.
    const bool moving = state_ == State::Opening || state_ == State::Closing;
    state_ = State::Hidden;
    TakePresses(true);
    if (moving) LetGo();
}

void Menu::ResetObject() { GetObject().SetActive(false); }

void Menu::DisableObject(const std::string& objectName) {
    if (Object* o = Engine().Find(objectName)) o->SetActive(false);
}

} // namespace game
