// The room scene's controller, on the main camera object: builds the room picked on the map
// (background, per-room decoration, tools, one item per table entry, help images, counters) and,
// as the room grows, counts its tasks and ends the level.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Widgets.h"
#include "game/content/ItemData.h"
#include "game/room/PauseHolds.h"
#include "game/state/RoomState.h"

namespace game {

class MenuManager;
class ParticlesController;

// Its class-level state (RoomScene::bPause, RoomScene::selectedRoom, ...) is RoomState's.
class RoomScene : public engine::Component, public RoomState {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    // Set in the scene.
    engine::Ref<engine::Object> PopUpCrossPromotion, PopUpPause, PopUpLevelCompleted, PopUpLevelFailed,
        PopUpWatchVideoForTime, PopUpVideoNotAvailable, PopUpWIN;
    engine::Ref<engine::Object> menuManager; // the object carrying the MenuManager
    engine::SpriteRef SoundOn, SoundOff;
    engine::Ref<engine::Image> BtnSoundIcon;
    engine::Ref<engine::Image> BtnMenuBG;
    engine::Ref<engine::Animator> animMoreOptionsMenu;
    // The options menu's "save a replay", shown where the front end keeps the run's recording.
    engine::Ref<engine::Object> ReplayButton;
    engine::Ref<engine::CanvasGroup> BlockAll;
    engine::Ref<engine::CanvasGroup> HintBg;
    engine::Ref<engine::Image> LevelBg;
    // Around the background: the room's walls and floor going on, on a screen of another shape.
    std::vector<engine::Ref<engine::Image>> LevelBgEdges;
    engine::Ref<engine::Animator> animTasks;
    engine::Ref<engine::Text> txtAllTasks, txtCompletedTasks, txtHintsLeft;
    engine::Ref<engine::Image> imgHintsLeft;
    engine::SpriteRef imgHintsLeftOff;
    std::vector<engine::SpriteRef> hintsLeft;
    engine::Ref<engine::Button> btnHintsLeft;
    engine::Ref<ParticlesController> psController;
    // The burst over a tidied room.
    engine::Ref<engine::ParticleSystem> confetti;

    // Set by the code.
    int videoBonusHints = 0;
    int videoBonusTime = 0;
    std::vector<engine::Ref<engine::SpriteRenderer>> HintSprites;
    std::array<ToolType, 3> tools{ToolType::none, ToolType::none, ToolType::none};
    bool bHintActivated = false;
    bool bVideoBonusHintActivated = false;
    std::string menuWatchVideoName;
    // Who holds the pause that bPause shows.
    PauseHolds pauseHolds{bPause};
    // The game is in the background (window unfocused or minimised): the room pauses as soon as
    // it may.
    bool bAwayPause = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    engine::Routine WaitStart();
    void CreateTools();
    void CreateItems();
    void FadeOutHint2();

    // Tasks and the end of the level.
    void TaskCompleted(engine::Vec3 itemPos);
    // The last task's finishing move has begun: the room holds still from now to the level's
    // end, whatever release was on its way.
    static void HoldForLastTask(const engine::Runtime& runtime);
    engine::Routine End();
    void OutOfTime();
    void btnReplayClick();
    void btnNextLevelClick();
    void btnHomeClick();

    // Hints.
    void ShowHint();
    engine::Routine FadeInHint();
    engine::Routine FadeOutHint();

    // Rewarded videos for more time or a hint.
    void btnWatchVideoTime();
    void btnTimeNoThanksClick();
    void btnClosePopUpVideoNotAvailable();
    void FinishWatchingVideo();
    void FinishWatchingVideoError();
    void VideoClosed();
    engine::Routine ErrorWatchVideoUnblock();
    engine::Routine DelayErrorMessage();
    engine::Routine CloseHintError();
    engine::Routine TimeNoThanks();

    // Pause and the options menu.
    void btnPauseClick();
    void btnResumeGameClick();
    void btnMenuClick();
    void btnSoundClick();
    void btnMoreAppsClick();
    void btnSaveReplayClick();
    void btnCloseMoreAppsClick();
    void ClickSound();
    engine::Routine SetBlockAll(float time, bool blockRays);
    engine::Routine DelayPause();
    engine::Routine AutoHideMoreOptionsMenu();

    // Whether the pause button would pause the room now.
    bool CanPause() const;
    // Something besides the room's pause holds the level clock: the game is in the background,
    // an advertisement is on screen, or a pop-up is open.
    static bool ClockHeld(const engine::Runtime& runtime);

    // Where the background sits in each room, by room number.
    static float BackgroundY(int room);

private:
    MenuManager* Menus() const;
    // The pop-up is open and not on its way out: the offer it makes still stands.
    static bool Stands(const engine::Ref<engine::Object>& popUp);
    void ShowHintImages(float alpha);
    bool AllTasksDone() const;
    void BlockInput(bool block);
    // Plays the room again after `seconds` unless it has been paused anew meanwhile (DelayPause,
    // the start's 2 s).
    engine::Routine ReleasePause(float seconds);
    void ReleaseVideoPause();
    void CloseOtherPopUps();
    // The tidied room's moment: confetti over it and the jingle, before the pop-up.
    void Celebrate();
    // The level's end pop-up shows the stars of this play and the room's best.
    static void ShowStars(engine::Object* popUp, int stars, int best);
    void PicturesAhead();
    void KeepRoomDecoration(engine::Transform& parent);
    void CreateItem(const std::string& key, const struct ItemData& data);
    void CreateHelpImage(engine::Object& item, const ItemData& data, const std::string& anchorName);
};

} // namespace game
