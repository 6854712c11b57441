/*
 * Takes one second off the shared GameData::TimeLeft per tick and redraws the label, blink and
 * sound from the result. Start schedules the tick and StopTimer cancels it. Pause, a held clock
 * and the tutorial only stop the subtraction; the display part of the tick still runs.
 */
#include "game/room/GameTimer.h"

#include "engine/base/Log.h"
#include "engine/core/Registry.h"
#include "game/ads/AdsManager.h"
#include "game/room/CleaningTool.h"
#include "game/room/Item.h"
#include "game/room/RoomScene.h"
#include "game/room/Tutorial.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"

namespace game {

void GameTimer::Describe(engine::ComponentRegistry& registry) {
    // TimerTick has to be registered, because Start and StopTimer schedule and cancel it by this
    // name.
    registry.Register<GameTimer>("GameTimer")
        .Field("txtTimeLeft", &GameTimer::txtTimeLeft)
        .Field("bTestWatchVideo3Sec", &GameTimer::bTestWatchVideo3Sec)
        .Method("TimerTick", &GameTimer::TimerTick)
        .Method("StopTimer", &GameTimer::StopTimer);
}

std::string GameTimer::Format(int seconds) {
    int s = seconds % 60;
    return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

void GameTimer::Start() {
    InvokeRepeating("TimerTick", 0, 1);
    if (txtTimeLeft) animTimeLeft = txtTimeLeft->GetComponent<engine::Animator>();
}

void GameTimer::Show() {
    if (txtTimeLeft) txtTimeLeft->text = Format(GameData::TimeLeft);
}

void GameTimer::TimerTick() {
    int& left = GameData::TimeLeft;
    if (!RoomScene::bPause && !RoomScene::ClockHeld(Engine())) {
        if (!Tutorial::bTutorial) left -= 1;
        if (left <= 0) {
            // While a finishing animation holds the time-out off, the next tick takes the time to
            // -1 and it is set back to 0 here, so the check is tried again every second.
            left = 0;
            // A tool or item in the middle of its finishing animation holds the time-out off.
            if (!CleaningTool::bCleaning && !Item::bCleaning) {
                engine::SendMessage(GetObject(), "OutOfTime");
                GameData::bOutOfTime = true;
            }
        }
    }
    Show();
    // At 0 the blink is off again; only 1 to 10 count as the last seconds.
    if (animTimeLeft) animTimeLeft->SetBool("bTimerBlink", left >= 1 && left <= 10);
    // Nothing here clears this flag, so time added later does not bring a second request.
    if (!bTestWatchVideo3Sec && left <= 3) {
        engine::Log::Info("test10s");
        bTestWatchVideo3Sec = true;
        // Only whether a video could buy time: a request of the player's own is never started here.
        if (AdsManager* ads = AdsManager::Instance(Engine())) ads->RefreshVideoReady();
    }
    if (left >= 1 && left <= 10) Play(Engine(), &SoundManager::Play_TimeCountdown);
    else Play(Engine(), &SoundManager::Stop_TimeCountdown);
}

void GameTimer::StopTimer() {
    CancelInvoke("TimerTick");
    Show();
    if (animTimeLeft) animTimeLeft->SetBool("bTimerBlink", false);
    Play(Engine(), &SoundManager::Stop_TimeCountdown);
}

} // namespace game
