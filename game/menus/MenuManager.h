// Pop-ups: MenuManager on each scene's "Canvas" shows and closes them, fills the shared message
// pop-up, switches objects and loads scenes; Menu on each pop-up drives its animation and holds
// the scene's input blocker on while the pop-up moves. Outside the room, opening and closing a
// pop-up keeps the back-key stack in step.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/ClassState.h"
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace game {

class Menu;

class MenuManager : public engine::Component {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    // The pop-up opened last and not closed since ("" for none).
    static inline std::string activeMenu;
    // The home scene's start-up decision (the rating prompt) has been taken in this run.
    static inline bool bStartInterstitalShown = false;
    static inline const engine::ClassState classState{
        "MenuManager", {{"activeMenu", activeMenu}, {"bStartInterstitalShown", bStartInterstitalShown}}};

    engine::Ref<Menu> currentPopUpMenu;
    std::vector<engine::Ref<engine::Object>> disabledObjects;
    engine::Ref<engine::Object> ratePopUp;

    void Start() override;

    void ShowPopUpMenu(engine::Ref<engine::Object> menu);
    void ClosePopUpMenu(engine::Ref<engine::Object> menu);
    void ClosePopUpMenuEsc(const std::string& menuName);
    void ShowPopUpMessage(const std::string& messageTitleText, const std::string& messageText);
    void ShowPopUpMessageTitleText(const std::string& messageTitleText);
    void ShowPopUpMessageCustomMessageText(const std::string& messageText);
    void ShowPopUpDialog(const std::string& dialogTitleText, const std::string& dialogMessageText);
    void ShowPopUpDialogTitleText(const std::string& dialogTitleText);
    void ShowPopUpDialogCustomMessageText(const std::string& dialogMessageText);
    void ShowMessage(const std::string& message);
    void EnableObject(engine::Ref<engine::Object> obj);
    void DisableObject(engine::Ref<engine::Object> obj);
    void LoadScene(const std::string& levelName);
    void LoadSceneAsync(const std::string& levelName);
    engine::Routine OfferRating();

    // The scene's menu manager, on "Canvas" (may be null).
    static MenuManager* OfScene(const engine::Runtime& runtime);

private:
    engine::Text* MessageText(const char* path) const;
};

class Menu : public engine::Component {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    enum class State { Hidden, Opening, Shown, Closing };

    engine::Ref<engine::Animator> _animtor;
    engine::Ref<engine::CanvasGroup> BlockAll;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OpenMenu();
    void CloseMenu();
    void MenuOpened();
    void MenuClosed();
    void ResetObject();
    void DisableObject(const std::string& objectName);

    State GetState() const { return state_; }
    // Opening or shown (not closing, not hidden).
    bool IsOpen() const { return state_ == State::Opening || state_ == State::Shown; }

    // The shared blocker lets input through once no pop-up is moving and no hold is in force.
    // The room holds it for a while after a pause or a resume, so that a double tap cannot pause
    // and resume, or resume and play, by accident; the pop-ups' own animation events leave it on.
    static void HoldBlocker(const engine::Runtime& runtime, float seconds);
    static bool BlockerHeld(const engine::Runtime& runtime);
    static bool AnyMoving();
    // The open pop-ups of the loaded scenes.
    static std::vector<Menu*> OpenMenus();

private:
    void TakeBlocker();
    void Block(bool block);
    // A closing pop-up still catches the pointer, but its buttons are off until it opens again.
    void TakePresses(bool take);
    std::vector<engine::Ref<engine::Button>> switchedOff_;
    void LetGo();
    State state_ = State::Hidden;
    static inline std::vector<engine::Ref<Menu>> all_;
    static inline int64_t holdUntil_ = 0; // game time in microseconds

public:
    static inline const engine::ClassState classState{
        "Menu", {engine::ClassState::Unlisted(all_), engine::ClassState::Unlisted(holdUntil_)}};
};

} // namespace game
