#include "game/menus/DailyRewards.h"

#include "engine/core/Registry.h"
#include <cstdlib>

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "game/menus/StringLoggingExtensions.h"
#include "game/scene/SceneObjects.h"

namespace game {

// Registers the members under the names they are looked up by. The sixth-day animation calls
// HideAfterSixtDay, so that spelling has to stay the same on both sides.
void DailyRewards::Describe(engine::ComponentRegistry& registry) {
    registry.Register<DailyRewards>("DailyRewards")
        .Field("rewardCompleted", &DailyRewards::rewardCompleted)
        .Field("moneyText", &DailyRewards::moneyText)
        .Method("Collect", &DailyRewards::Collect)
        .Method("TakeReward", &DailyRewards::TakeReward)
        .Method("TakeSixthReward", &DailyRewards::TakeSixthReward)
        .Method("HideAfterSixtDay", &DailyRewards::HideAfterSixtDay)
        .Method("PanelDeparted", &DailyRewards::PanelDeparted)
        .Routine("moneyCounter", &DailyRewards::moneyCounter);
}

namespace {

void PlayOn(const engine::Runtime& runtime, const std::string& path, const char* state) {
    if (engine::Object* o = runtime.Find(path))
        if (auto* anim = o->GetComponent<engine::Animator>()) anim->Play(state);
}

// The counter's text as a number; anything else counts from 0.
int ShownCoins(const engine::Text* text) {
    if (!text) return 0;
    char* end = nullptr;
    long v = std::strtol(text->text.c_str(), &end, 10);
    // The whole text must be a number: 12a stops at the a and gives 0. The limit of a billion
    // leaves room in an int for the reward added later.
    return end && *end == '\0' && v >= 0 && v < 1'000'000'000 ? static_cast<int>(v) : 0;
}

} // namespace

// Only the days and months are compared, not whole dates: a 1st after any month's last day is the
// next day, whatever lies between, and a year change counts from any 31st to any 1st.
RewardStep DecideRewardStep(const engine::DateTime& lastVisit, const engine::DateTime& today) {
    if (today.year - lastVisit.year >= 1)
        return lastVisit.day == 31 && today.day == 1 ? RewardStep::Next : RewardStep::Restart;
    if (today.month == lastVisit.month) {
        const int d = today.day - lastVisit.day;
        return d < 1 ? RewardStep::Nothing : d == 1 ? RewardStep::Next : RewardStep::Restart;
    }
    if (today.day != 1) return RewardStep::Restart;
    switch (lastVisit.month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: return lastVisit.day == 31 ? RewardStep::Next : RewardStep::Restart;
    case 4:
    case 6:
    case 9:
    case 11: return lastVisit.day == 30 ? RewardStep::Next : RewardStep::Restart;
    default: return lastVisit.day >= 28 ? RewardStep::Next : RewardStep::Restart;
    }
}

bool DailyRewards::PanelUp(const engine::Runtime& runtime) {
    const engine::Object* panel = runtime.Find(names::DailyRewardPanel);
    const DailyRewards* rewards = panel ? panel->GetComponent<DailyRewards>() : nullptr;
    return rewards && rewards->panelUp_;
}

void DailyRewards::StoreVisit() {
    engine::SettingsStore& store = Engine().Settings();
    store.SetString("VremeQuit", engine::FormatGeneral(Engine().GetClock().Now()));
    store.Save();
}

void DailyRewards::Start() {
    if (engine::Object* o = Engine().Find(names::RewardCoinCounter)) moneyText = o->GetComponent<engine::Text>();
    if (moneyText) moneyText->text = "0";
    engine::DateTime today = Engine().GetClock().Now();
    engine::SettingsStore& store = Engine().Settings();
    LevelReward = store.GetInt("LevelReward", 0);
    if (LevelReward < 0 || LevelReward > 6) LevelReward = 0;

    // A missing or unreadable last visit is a first run.
    auto lastVisit = engine::ParseGeneral(store.GetString("VremeQuit"));
    if (!store.HasKey("VremeQuit") || !lastVisit) {
        if (store.HasKey("VremeQuit")) {
            // Shown as stored, whatever its kind (a number is no text to read).
            nlohmann::json stored = store.ToJson()["VremeQuit"];
            engine::Log::Warning("daily reward: the last visit '" +
                                 (stored.is_string() ? stored.get<std::string>() : stored.dump()) +
                                 "' is not a date; starting afresh");
        }
        LevelReward = 0;
        store.SetInt("LevelReward", 0);
        // The calendar starts today, even for a player who always closes the game from a room.
        StoreVisit();
        return;
    }
    RewardStep step = DecideRewardStep(*lastVisit, today);
    if (step == RewardStep::Nothing) return;
    if (step == RewardStep::Next && LevelReward <= 5) ShowDay(LevelReward + 1);
    else ShowDay(1);
    engine::Log::Info(
        "daily reward: " + StringLoggingExtensions::Colored("day " + std::to_string(LevelReward), Colors::yellow) +
        (step == RewardStep::Next ? " (the next day)" : " (started again)"));
    store.SetInt("LevelReward", LevelReward);
    // Taken today: coming back to this scene later today must not step again.
    StoreVisit();
}

void DailyRewards::ShowDay(int day) {
    LevelReward = day;
    panelUp_ = true;
    // The panel waits unseen and lets the pointer through until it arrives.
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = true;
    PlayOn(Engine(), names::DailyRewardPanel, "DailyRewardArrival");
    if (engine::Object* o = Engine().Find(names::RewardDayImage(day)))
        if (auto* image = o->GetComponent<engine::Image>()) image->color = engine::Color{1, 1, 1, 1};
    PlayOn(Engine(), names::RewardDay(day), "DailyRewardDay");
    // The days before it in this run of days were collected: they show a tick.
    for (int d = 1; d < day; ++d)
        if (engine::Object* o = Engine().Find(names::RewardDayImage(d)))
            if (engine::Transform* taken = o->GetTransform().Find("Taken")) taken->GetObject().SetActive(true);
}

void DailyRewards::OnApplicationPause(bool paused) {
    if (paused) StoreVisit();
}

void DailyRewards::OnApplicationQuit() { StoreVisit(); }

void DailyRewards::Collect() {
    if (LevelReward > 5) TakeSixthReward();
    else TakeReward();
}

// Collected: the button shows it cannot be pressed again.
void DailyRewards::Collected() {
    rewardCompleted = true;
    if (engine::Object* o = Engine().Find(names::RewardCollectButton))
        if (auto* button = o->GetComponent<engine::Button>()) button->interactable = false;
}

void DailyRewards::TakeReward() {
    if (rewardCompleted) return;
    // Day 6 starts no coin count; the other levels serve as the index of their amount.
    if (LevelReward != 6)
        StartRoutine(&DailyRewards::moneyCounter, DailyRewardAmount[static_cast<size_t>(LevelReward)]);
    Collected();
}

void DailyRewards::TakeSixthReward() {
    // Read before Collected sets the flag, so a second call does not trigger the animation again.
    bool first = !rewardCompleted;
    Collected();
    // The panel's "tSixthCollected" animation ends by calling HideAfterSixtDay.
    if (first)
        if (auto* anim = GetComponent<engine::Animator>()) anim->SetTrigger("tSixthCollected");
}

engine::Routine DailyRewards::moneyCounter(int kolicina) {
    int current = ShownCoins(moneyText.Get());
    const int sum = current + kolicina;
    const int step = kolicina / 10;
    // Counts in tenths; stops at or past the sum, so any amount and any start ends.
    while (current < sum && step > 0) {
        current += step;
        if (moneyText) moneyText->text = std::to_string(current < sum ? current : sum);
        co_await engine::WaitForSeconds(0.07f);
    }
    if (moneyText) moneyText->text = std::to_string(sum);
    StoreVisit();
    co_await engine::WaitForSeconds(0.2f);
    PlayOn(Engine(), names::DailyRewardPanel, "DailyRewardDeparting");
}

void DailyRewards::HideAfterSixtDay() { PlayOn(Engine(), names::DailyRewardPanel, "DailyRewardDeparting"); }

void DailyRewards::PanelDeparted() {
    panelUp_ = false;
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = false;
}

} // namespace game
