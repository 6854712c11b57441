// The daily reward calendar of the home scene: a player who comes back on the next calendar day
// sees the six-day panel slide in with the day reached lit, and collects coins on it. Days run
// 1 to 6 on consecutive days and start again at day 1 after a gap or after day 6. The last visit
// ("VremeQuit") is written on pause, on quit, when the day is decided and when a reward is counted.
#pragma once

#include <array>

#include "engine/base/ClassState.h"
#include "engine/core/Component.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Widgets.h"

namespace game {

enum class RewardStep { Nothing, Next, Restart };

// Next on the day after the last visit, Nothing on the same day (or a clock set back within the
// month), Restart after a gap or when the clock went back across a month (a visit "in the future").
RewardStep DecideRewardStep(const engine::DateTime& lastVisit, const engine::DateTime& today);

class DailyRewards : public engine::Component {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    static constexpr std::array<int, 7> DailyRewardAmount{0, 100, 200, 300, 400, 500, 1000};
    static inline int LevelReward = 0;
    static inline const engine::ClassState classState{"DailyRewards", {{"LevelReward", LevelReward}}};

    bool rewardCompleted = false;
    engine::Ref<engine::Text> moneyText;

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void Collect();
    void TakeReward();
    void TakeSixthReward();
    engine::Routine moneyCounter(int kolicina);
    void HideAfterSixtDay();
    // The end of the departing animation: the panel, unseen, stops catching the pointer.
    void PanelDeparted();
    // The scene's reward panel has been shown and has not yet departed.
    static bool PanelUp(const engine::Runtime& runtime);

private:
    bool panelUp_ = false;
    void ShowDay(int day);
    void Collected();
    void StoreVisit();
};

} // namespace game
