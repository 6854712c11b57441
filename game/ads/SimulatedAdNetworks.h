// Two simulated ad networks in place of the real ones, configured by the ads settings file
// (assets/ads.json): fill (always, never, or a probability), load delay and show time in seconds,
// and what a shown video does (finish, skip or fail). A shown ad is a full-screen overlay with a
// countdown and a close button; closing a video early skips it. Everything runs on game time, so
// headless runs see an ad complete after its duration.
#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/ClassState.h"
#include "engine/core/Component.h"
#include "engine/base/Result.h"
#include "game/ads/AdNetworks.h"

namespace game {

struct SimulatedAdSettings {
    enum class VideoOutcome { Finish, Skip, Fail };
    double fill = 1;       // chance that a load fills: 1 always, 0 never
    float loadDelay = 1;   // seconds
    float showSeconds = 5; // how long an ad runs
    VideoOutcome video = VideoOutcome::Finish;

    // Reads one network's section ({"fill": "always" | "never" | 0.7, "loadDelay": 1, ...}).
    static engine::Result<SimulatedAdSettings> FromJson(const nlohmann::json& j);
    // "always", "never" or a probability from 0 to 1.
    static std::optional<double> ParseFill(const std::string& text);
    // For one run (--ads-fill): replaces both networks' fill.
    static inline std::optional<double> fillOverride;
    static inline const engine::ClassState classState{"SimulatedAdSettings",
                                                      {engine::ClassState::Unlisted(fillOverride)}};
};

// Runs the simulated networks' timers and shows their overlay; lives on the ad manager's object.
class SimulatedAdHost : public engine::Component {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    void CloseAd();
    // Shows the overlay for `seconds`; `done(true)` when it ran to the end, `done(false)` when
    // the player closed it.
    void ShowOverlay(const std::string& title, float seconds, std::function<void(bool)> done);
    bool Decide(double chance);
    bool IsShowing() const { return overlay_ != nullptr; }

private:
    engine::Routine Countdown(float seconds);
    void Finish(bool ranToEnd);
    std::mt19937 rng_{12345};
    bool seeded_ = false;
    engine::Ref<engine::Object> overlay_;
    engine::Ref<engine::Object> countdownText_;
    std::function<void(bool)> done_;
};

std::unique_ptr<FirstAdNetwork> MakeSimulatedFirstNetwork(SimulatedAdHost& host, SimulatedAdSettings settings);
std::unique_ptr<SecondAdNetwork> MakeSimulatedSecondNetwork(SimulatedAdHost& host, SimulatedAdSettings settings);

} // namespace game
