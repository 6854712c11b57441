// Pop-ups: MenuManager on each scene's "Canvas" shows and closes them, fills the shared message
// pop-up, switches objects and loads scenes; Menu on each pop-up drives its animation and holds
// the scene's input blocker on while the pop-up moves. Outside the room, opening and closing a
// pop-up keeps the back-key stack in step.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace game {

class Menu;

class MenuManager : public engine::Component {
public:
    // The pop-up opened last and not closed since ("" for none).
    static std::string activeMenu;
    // The home scene's start-up decision (the rating prompt) has been taken in this run.
    static bool bStartInterstitalShown;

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

    // The scene's menu manager, on "Canvas" (may be null).
    static MenuManager* OfScene();
    static void ResetToStart();

private:
    engine::Text* MessageText(const char* path) const;
};

class Menu : public engine::Component {
public:
    engine::Ref<engine::Animator> _animtor;
    engine::Ref<engine::CanvasGroup> BlockAll;

    void Awake() override;
    void Start() override;
    void OpenMenu();
    void CloseMenu();
    void MenuOpened();
    void MenuClosed();
    void ResetObject();
    void DisableObject(const std::string& objectName);

private:
    void TakeBlocker();
    void Block(bool block);
};

} // namespace game
