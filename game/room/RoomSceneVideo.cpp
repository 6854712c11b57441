// Rewarded videos in a room: sixty more seconds once a level when the time has run out, or a hint
// once the free ones are spent; and the message when no video can be had.
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Registry.h"
#include "game/ads/AdsManager.h"
#include "game/menus/MenuManager.h"
#include "game/room/RoomScene.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"

namespace game {

namespace {
constexpr const char* NoVideo = "video.unavailable";
}

// The offer stands while "Need more time?" is open and no video has been asked for from it.
void RoomScene::btnWatchVideoTime() {
    if (!Stands(PopUpWatchVideoForTime) || !menuWatchVideoName.empty()) return;
    Play(Engine(), &SoundManager::Play_ButtonClick);
    BlockInput(true);
    menuWatchVideoName = "Time";
    GameData::bWatchVideoStart = true;
    if (AdsManager* ads = AdsManager::Instance(Engine())) ads->IsVideoRewardAvailable();
    StartRoutine(&RoomScene::ErrorWatchVideoUnblock);
}

engine::Routine RoomScene::ErrorWatchVideoUnblock() {
    co_await engine::WaitForSeconds(1);
    BlockInput(false);
}

// A hint video's pause goes 0.7 s after its end, but never once the level is out of time or over.
void RoomScene::ReleaseVideoPause() {
    if (!pauseHolds.LetGo(PauseHolds::Owner::Video)) return;
    if (!GameData::bOutOfTime && !AllTasksDone()) StartRoutine(&RoomScene::DelayPause);
}

void RoomScene::FinishWatchingVideo() {
    engine::Log::Info("GOTOV VIDEO");
    GameData::bWatchVideoStart = false;
    if (menuWatchVideoName == "HintsButton") {
        videoBonusHints += 1;
        if (videoBonusHints >= GameData::VideoHints && btnHintsLeft) {
            btnHintsLeft->interactable = false;
            if (auto* img = btnHintsLeft->GetComponent<engine::Image>()) img->sprite = imgHintsLeftOff;
        }
        ReleaseVideoPause();
        engine::Log::Info("VIDEO");
        // A level finished under the video (a tool's cleaning) has its own pop-up to show.
        if (!AllTasksDone()) {
            StopRoutine(&RoomScene::FadeInHint);
            StopRoutine(&RoomScene::FadeOutHint);
            bHintActivated = true;
            bVideoBonusHintActivated = true;
            StartRoutine(&RoomScene::FadeInHint);
        }
    }
    if (menuWatchVideoName == "Time") {
        StartRoutine(&RoomScene::DelayPause);
        GameData::TimeLeft = GameData::VideoBonusTime;
        GameData::bOutOfTime = false;
        if (MenuManager* menus = Menus()) menus->ClosePopUpMenu(PopUpWatchVideoForTime);
    }
    menuWatchVideoName.clear();
}

void RoomScene::FinishWatchingVideoError() {
    // An error with no video pending (the timer's own check late in a level) leaves the room as it is.
    if (menuWatchVideoName != "HintsButton" && menuWatchVideoName != "Time") return;
    GameData::bWatchVideoStart = false;
    pauseHolds.LetGo(PauseHolds::Owner::Video); // from here on the message's close releases the pause
    pauseHolds.Hold();
    engine::Log::Info("ERROR " + menuWatchVideoName);
    MenuManager* menus = Menus();
    if (menuWatchVideoName == "HintsButton") {
        if (menus) menus->ShowPopUpMessage("", NoVideo);
        menuWatchVideoName.clear();
        StartRoutine(&RoomScene::CloseHintError);
    } else {
        if (menus) menus->ClosePopUpMenu(PopUpWatchVideoForTime);
        StartRoutine(&RoomScene::DelayErrorMessage);
    }
}

// A video ended without its reward (skipped, failed to show, closed early): the request is over.
// A hint video gives its pause back; the offer of more time stays open for another try.
void RoomScene::VideoClosed() {
    GameData::bWatchVideoStart = false;
    if (menuWatchVideoName.empty()) return; // its reward has been handled
    engine::Log::Info("VIDEO CLOSED " + menuWatchVideoName);
    if (menuWatchVideoName == "HintsButton") ReleaseVideoPause();
    menuWatchVideoName.clear();
}

engine::Routine RoomScene::DelayErrorMessage() {
    co_await engine::WaitForSeconds(0.5f);
    if (MenuManager* menus = Menus()) menus->ShowPopUpMessage("", NoVideo);
}

engine::Routine RoomScene::CloseHintError() {
    co_await engine::WaitForSeconds(2.5f);
    StartRoutine(&RoomScene::DelayPause);
    if (MenuManager* menus = Menus()) menus->ClosePopUpMenu(PopUpVideoNotAvailable);
}

void RoomScene::btnClosePopUpVideoNotAvailable() {
    if (!Stands(PopUpVideoNotAvailable)) return;
    StopRoutine(&RoomScene::CloseHintError);
    Play(Engine(), &SoundManager::Play_ButtonClick);
    if (menuWatchVideoName == "Time") {
        // The level is being failed: the pause and the blocker stay, as after "No thanks".
        BlockInput(true);
        if (MenuManager* menus = Menus()) menus->ClosePopUpMenu(PopUpVideoNotAvailable);
        StartRoutine(&RoomScene::TimeNoThanks);
        menuWatchVideoName.clear();
        return;
    }
    StartRoutine(&RoomScene::DelayPause);
    if (MenuManager* menus = Menus()) menus->ClosePopUpMenu(PopUpVideoNotAvailable);
}

void RoomScene::btnTimeNoThanksClick() {
    if (!Stands(PopUpWatchVideoForTime) || !menuWatchVideoName.empty()) return;
    Play(Engine(), &SoundManager::Play_ButtonClick);
    BlockInput(true); // the level is over
    if (MenuManager* menus = Menus()) menus->ClosePopUpMenu(PopUpWatchVideoForTime);
    StartRoutine(&RoomScene::TimeNoThanks);
}

engine::Routine RoomScene::TimeNoThanks() {
    if (MenuManager* menus = Menus()) menus->ClosePopUpMenu(PopUpWatchVideoForTime);
    engine::SendMessage(GetObject(), "StopTimer");
    co_await engine::WaitForSeconds(0.5f);
    if (MenuManager* menus = Menus()) menus->ShowPopUpMenu(PopUpLevelFailed);
}

} // namespace game
