// The room's hints: a free hint three times a level shows the finished room for a few seconds;
// after that a hint can be earned by video (up to twice a level).
#include "engine/core/Runtime.h"
#include "game/ads/AdsManager.h"
#include "game/room/RoomScene.h"
#include "game/room/Tutorial.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"

namespace game {

void RoomScene::ShowHintImages(float alpha) {
    for (auto& sr : HintSprites)
        if (sr) sr->color = {1, 1, 1, alpha};
    if (HintBg) HintBg->alpha = alpha;
}

// The bulb sits over the input blocker: it answers a tap while a hint shows with the click alone,
// and takes nothing while the room holds its input for anything else (a resume, a pop-up on its way).
void RoomScene::ShowHint() {
    // Once the last task is done the level is over: a hint would show behind "Room tidied!".
    if (GameData::TimeLeft < 3 || AllTasksDone()) return;
    if (!bHintActivated && BlockAll && BlockAll->blocksRaycasts) return;
    Play(Engine(), &SoundManager::Play_ButtonClick);
    if (GameData::HintsLeft >= 1 && !bHintActivated) {
        if (!Tutorial::bTutorial) GameData::HintsLeft -= 1;
        else Tutorial::HintShown();
        if (GameData::HintsLeft == 0) {
            if (btnHintsLeft && !hintsLeft.empty())
                if (auto* img = btnHintsLeft->GetComponent<engine::Image>()) img->sprite = hintsLeft[0];
            if (imgHintsLeft) imgHintsLeft->GetObject().SetActive(false);
        } else {
            if (txtHintsLeft) txtHintsLeft->text = std::to_string(GameData::HintsLeft);
            if (imgHintsLeft && GameData::HintsLeft < static_cast<int>(hintsLeft.size()))
                imgHintsLeft->sprite = hintsLeft[static_cast<size_t>(GameData::HintsLeft)];
        }
        StopRoutine(&RoomScene::FadeInHint);
        StopRoutine(&RoomScene::FadeOutHint);
        bHintActivated = true;
        StartRoutine(&RoomScene::FadeInHint);
    } else if (GameData::HintsLeft == 0 && !bHintActivated) {
        if (videoBonusHints >= GameData::VideoHints || !menuWatchVideoName.empty()) return;
        AdsManager* ads = AdsManager::Instance(Engine());
        if (!ads) return;
        menuWatchVideoName = "HintsButton";
        GameData::bWatchVideoStart = true;
        // The room waits while the video is shown; only this request releases the pause it set.
        pauseHolds.HoldFor(PauseHolds::Owner::Video);
        ads->IsVideoRewardAvailable();
    }
}

engine::Routine RoomScene::FadeInHint() {
    BlockInput(true);
    if (HintBg) HintBg->GetObject().SetActive(true);
    ShowHintImages(1);
    co_await engine::WaitForSeconds(0.02f);
    StartRoutine(&RoomScene::FadeOutHint);
}

engine::Routine RoomScene::FadeOutHint() {
    co_await engine::WaitForSeconds(2);
    // The waits add up: 2 s normally, 5 s for a hint earned by video, and 2 s more when the
    // tutorial shows it.
    if (Tutorial::ShowsHint()) co_await engine::WaitForSeconds(2);
    if (bVideoBonusHintActivated) {
        co_await engine::WaitForSeconds(3);
        bVideoBonusHintActivated = false;
    }
    ShowHintImages(0);
    co_await engine::WaitForSeconds(0.02f);
    co_await engine::WaitForSeconds(0.5f);
    if (HintBg) HintBg->GetObject().SetActive(false);
    // The hint is gone by now, so pausing, input and the next hint are allowed again.
    bHintActivated = false;
    BlockInput(false);
    Tutorial::HintFaded(Engine().Settings());
}

} // namespace game
