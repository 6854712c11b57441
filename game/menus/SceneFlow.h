// The scenes around the rooms: the intro moves on to the splash, the home scene's play button
// leads to the map, a room button on the map picks the room and loads it; the map goes back home.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace game {

class MenuManager;

class IntroLoading : public engine::Component {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    void LoadSpashScreen();
};

class HomeScene : public engine::Component {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    engine::SpriteRef SoundOn, SoundOff;
    engine::Ref<engine::Image> BtnSoundIcon;
    engine::Ref<engine::Object> PopUpCrossPromotion, PopUpHelp;
    engine::Ref<MenuManager> menuManager;
    engine::Ref<engine::CanvasGroup> BlockAll;
    engine::Ref<engine::Text> TxtLanguage; // the language switch's caption: the language's own name

    void Start() override;
    void ExitGame();
    void btnLanguageClick();
    void btnSoundClick();
    void btnPlayClick();
    void btnMoreGamesClick();
    void btnHelpClick();
    void btnCloseHelpClick();
    void ClickSound();
    engine::Routine LoadAfter(std::string scene, float seconds);
};

class MapScene : public engine::Component {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    engine::SpriteRef SoundOn, SoundOff;
    engine::Ref<engine::Image> BtnSoundIcon;
    engine::Ref<engine::Object> PopUpAreYouSure;
    engine::Ref<MenuManager> menuManager;
    engine::Ref<engine::CanvasGroup> BlockAll;

    void Start() override;
    void btnSoundClick();
    void btnPlayClick(int roomNo);
    void btnBackClick();
    void btnBackNo();
    void btnBackYes();
    void ClickSound();
    // A tap on a locked room: the error sound and a shake of its card.
    void LockedRoomClick(int roomNo);
    // The "start over" control: asks first, in PopUpAreYouSure.
    void btnStartOverClick();
    engine::Routine LoadAfter(std::string scene, float seconds);
};

} // namespace game
