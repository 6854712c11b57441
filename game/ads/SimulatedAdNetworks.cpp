/*
 * Stands in for two advertising networks with timers, chance and an overlay drawn by the engine.
 * Every load goes through SimulateLoad, which waits on a routine of the host and then lets the
 * host decide whether an ad fills. Every ad that appears goes through the host's ShowOverlay,
 * which counts down and hands back whether it ran to its end; the network classes turn that answer
 * into their own events or results. A shown ad uses up its loaded state, so it has to be loaded
 * again before the next show. The host holds one overlay and one completion callback at a time.
 */
#include "game/ads/SimulatedAdNetworks.h"

#include "engine/core/Registry.h"
#include <cmath>

#include "engine/base/JsonText.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Widgets.h"

namespace game {

// The registered name is the one the overlay's close button calls, so the two strings have to stay
// equal.
void SimulatedAdHost::Describe(engine::ComponentRegistry& registry) {
    registry.Register<SimulatedAdHost>("SimulatedAdHost").Method("CloseAd", &SimulatedAdHost::CloseAd);
}

using engine::Object;

// Gives a probability from 0 to 1, or nothing for other text. The whole text has to be the number:
// "0.5" uses all 3 characters and passes, while "0.5x" uses 3 of 4 and is refused. Text that
// std::stod cannot read throws, and that ends as nothing too.
std::optional<double> SimulatedAdSettings::ParseFill(const std::string& text) {
    if (text == "always") return 1.0;
    if (text == "never") return 0.0;
    try {
        size_t used = 0;
        double p = std::stod(text, &used);
        if (used == text.size() && p >= 0 && p <= 1) return p;
    } catch (const std::exception&) {}
    return std::nullopt;
}

// Keys that are absent keep the defaults of the settings type; a key that is present with a bad
// value fails the whole read, naming that key.
engine::Result<SimulatedAdSettings> SimulatedAdSettings::FromJson(const nlohmann::json& j) {
    SimulatedAdSettings s;
    if (!j.is_object()) return engine::Error{"a network's settings are an object"};
    if (j.contains("fill")) {
        const auto& f = j["fill"];
        // A number takes the same path as text, so both share one range check. std::to_string
        // writes six decimals, so 0.12345678 is read as 0.123457.
        std::optional<double> fill = f.is_string()   ? ParseFill(f.get<std::string>())
                                     : f.is_number() ? ParseFill(std::to_string(f.get<double>()))
                                                     : std::nullopt;
        if (!fill) return engine::Error{"fill is \"always\", \"never\" or a probability from 0 to 1"};
        s.fill = *fill;
    }
    // True means absent or good, false means refused. The target is written only after the type
    // and the range of 0 to 3600 have passed.
    auto seconds = [&](const char* key, float& out) -> bool {
        if (!j.contains(key)) return true;
        if (!engine::IsFloatNumber(j[key]) || j[key].get<float>() < 0 || j[key].get<float>() > 3600) return false;
        out = j[key].get<float>();
        return true;
    };
    if (!seconds("loadDelay", s.loadDelay)) return engine::Error{"loadDelay is a number of seconds"};
    if (!seconds("showSeconds", s.showSeconds)) return engine::Error{"showSeconds is a number of seconds"};
    if (j.contains("video")) {
        // A value that is not a string becomes empty text, which matches none of the outcomes and
        // ends in the error below.
        std::string v = j["video"].is_string() ? j["video"].get<std::string>() : "";
        if (v == "finish") s.video = VideoOutcome::Finish;
        else if (v == "skip") s.video = VideoOutcome::Skip;
        else if (v == "fail") s.video = VideoOutcome::Fail;
        else return engine::Error{"video is \"finish\", \"skip\" or \"fail\""};
    }
    return s;
}

// ---- the overlay --------------------------------------------------------------------------

namespace {

engine::RectTransform& Place(Object& o, engine::Vec2 size, engine::Vec2 at) {
    auto* rt = o.AddComponent<engine::RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(at);
    return *rt;
}

engine::Text& Label(Object& o, const std::string& text, int size) {
    auto* t = o.AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = true;
    return *t;
}

} // namespace

// The draw lies from 0 up to but not including 1 and the comparison is strict, so a chance of 1
// always succeeds and 0 never does. The generator is seeded at the first call from the runtime's
// seed, so the same seed and the same order of calls give the same answers.
bool SimulatedAdHost::Decide(double chance) {
    if (!seeded_) { // its own numbers: ads never change what the game draws
        rng_.seed(static_cast<unsigned>(Engine().GetRandom().Seed() ^ 0x5eed5eedu));
        seeded_ = true;
    }
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < chance;
}

// Shows one full-screen ad and later calls done once, with true when the countdown ran out and
// false when the ad was ended early.
void SimulatedAdHost::ShowOverlay(const std::string& title, float seconds, std::function<void(bool)> done) {
    // An ad still showing is ended first, as not run to its end. This has to come before done_ is
    // replaced, or Finish would call the new callback for the old ad.
    if (overlay_) Finish(false);
    done_ = std::move(done);
    Object* root = Engine().CreateObject("AdOverlay");
    Engine().DontDestroyOnLoad(*root);
    // At this scale the 1920 by 1080 layout measures 19.2 by 10.8 units.
    root->GetTransform().SetLocalScale({0.01f, 0.01f, 1});
    Place(*root, {1920, 1080}, {0, 0});
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingLayer = engine::SortingLayerNamed("UI");
    canvas->sortingOrder = 1000;

    Object* shade = Engine().CreateObject("Shade", &root->GetTransform());
    Place(*shade, {1920, 1080}, {0, 0});
    shade->AddComponent<engine::Image>()->color = {0.05f, 0.06f, 0.12f, 1}; // covers the game and catches every touch

    Object* heading = Engine().CreateObject("Title", &root->GetTransform());
    Place(*heading, {1400, 120}, {0, 160});
    Label(*heading, title, 64);
    Object* note = Engine().CreateObject("Note", &root->GetTransform());
    Place(*note, {1400, 80}, {0, 60});
    Label(*note, "(a simulated advertisement)", 34).color = {0.8f, 0.8f, 0.9f, 1};
    Object* count = Engine().CreateObject("Countdown", &root->GetTransform());
    Place(*count, {600, 140}, {0, -60});
    // Rounded up, so 4.5 seconds start as "5".
    Label(*count, std::to_string(static_cast<int>(std::ceil(seconds))), 96);
    countdownText_ = count;

    Object* close = Engine().CreateObject("Close", &root->GetTransform());
    Place(*close, {260, 90}, {760, 430});
    close->AddComponent<engine::Image>()->color = {0.85f, 0.3f, 0.35f, 1};
    auto* button = close->AddComponent<engine::Button>();
    // The click goes to the host's own object, where CloseAd lives, and not to the button's.
    button->onClick.push_back({&GetObject(), "CloseAd", {}});
    Object* closeText = Engine().CreateObject("Text", &close->GetTransform());
    Place(*closeText, {260, 90}, {0, 0});
    Label(*closeText, "ad.close", 40);

    // Set before the countdown starts, because Finish destroys the overlay through this reference;
    // with 0 seconds the countdown goes to Finish without waiting.
    overlay_ = root;
    StartRoutine(Countdown(seconds));
}

// Waits in steps of at most one second and rewrites the number after each. With 2.5 seconds the
// steps are 1, 1 and 0.5, and the text goes from "3" to "2", "1" and "0".
engine::Routine SimulatedAdHost::Countdown(float seconds) {
    float left = seconds;
    while (left > 0) {
        float step = left < 1 ? left : 1;
        co_await engine::WaitForSeconds(step);
        left -= step;
        // Checked after every wait, since the text object may have gone in the meantime.
        if (countdownText_)
            if (auto* t = countdownText_->GetComponent<engine::Text>())
                t->text = std::to_string(static_cast<int>(std::ceil(left)));
    }
    Finish(true);
}

// Does nothing without an overlay, so a second press cannot report the same ad twice.
void SimulatedAdHost::CloseAd() {
    if (overlay_) Finish(false);
}

// The common end of every overlay, whether it ran out, was closed or was replaced by another.
void SimulatedAdHost::Finish(bool ranToEnd) {
    StopAllRoutines();
    if (overlay_) Engine().Destroy(overlay_.Get());
    overlay_.Reset();
    // The callback is moved out and the member cleared before the call, so a callback that shows
    // another ad can store its own without it being wiped afterwards.
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(ranToEnd);
}

// ---- the networks -------------------------------------------------------------------------

namespace {

// The override, when set, wins over the settings of both networks.
double FillOf(const SimulatedAdSettings& s) { return SimulatedAdSettings::fillOverride.value_or(s.fill); }

// Both parameters are taken by value, so the coroutine keeps its own copies across the wait.
engine::Routine After(float seconds, std::function<void()> then) {
    co_await engine::WaitForSeconds(seconds);
    then();
}

// Loading: after the delay the ad fills (or not) and tells its listeners.
struct LoadState {
    // True from the request until its delay has passed; further requests in that time are dropped
    // without an event.
    bool loading = false;
    bool loaded = false;
};

// The fill chance is read when the load is requested, but the draw is made when the delay ends.
// The routine shares ownership of the state, so the state outlives the ad object if that goes
// first.
void SimulateLoad(SimulatedAdHost& host, const SimulatedAdSettings& settings, std::shared_ptr<LoadState> state,
                  std::function<void()> onLoaded, std::function<void(const std::string&)> onFailed) {
    if (state->loading) return;
    state->loading = true;
    engine::Ref<SimulatedAdHost> hostRef(&host);
    double fill = FillOf(settings);
    host.StartRoutine(After(settings.loadDelay, [state, hostRef, fill, onLoaded, onFailed] {
        // Cleared before the listeners hear of the result, so a handler may ask for the next load
        // at once.
        state->loading = false;
        // A host that has gone counts as no fill, and then no number is drawn.
        if (hostRef && hostRef->Decide(fill)) {
            state->loaded = true;
            onLoaded();
        } else {
            onFailed("No fill");
        }
    }));
}

// Has to be owned by a shared_ptr, as CreateInterstitial makes it: the callbacks hold weak
// references, and an interstitial released during a load or a show simply raises no more events.
class SimInterstitial : public Interstitial, public std::enable_shared_from_this<SimInterstitial> {
public:
    SimInterstitial(SimulatedAdHost& host, SimulatedAdSettings s) : host_(&host), settings_(s) {}
    void Load(const AdRequest&) override {
        // An ad that is already loaded is kept, and OnAdLoaded is not raised again.
        if (!host_ || state_->loaded) return;
        std::weak_ptr<SimInterstitial> self = weak_from_this();
        SimulateLoad(
            *host_, settings_, state_,
            [self] {
                if (auto s = self.lock()) s->OnAdLoaded.Raise();
            },
            [self](const std::string& m) {
                if (auto s = self.lock()) s->OnAdFailedToLoad.Raise(m);
            });
    }
    bool IsLoaded() const override { return state_->loaded; }
    void Show() override {
        if (!state_->loaded || !host_) return;
        // Used up before OnAdOpening, so a handler already sees IsLoaded as false.
        state_->loaded = false;
        OnAdOpening.Raise();
        std::weak_ptr<SimInterstitial> self = weak_from_this();
        // An interstitial closes the same way whether it ran out or was closed early, so the flag
        // is ignored.
        host_->ShowOverlay("ad.advert", settings_.showSeconds, [self](bool) {
            if (auto s = self.lock()) s->OnAdClosed.Raise();
        });
    }

private:
    engine::Ref<SimulatedAdHost> host_;
    SimulatedAdSettings settings_;
    std::shared_ptr<LoadState> state_ = std::make_shared<LoadState>();
};

// Its callbacks hold a plain pointer to it, unlike the interstitial's, so it has to outlive its
// pending loads and its overlay.
class SimRewardedVideo : public RewardedVideo {
public:
    SimRewardedVideo(SimulatedAdHost& host, SimulatedAdSettings s) : host_(&host), settings_(s) {}
    void Load(const AdRequest&, const std::string&) override {
        if (!host_ || state_->loaded) return;
        SimulateLoad(
            *host_, settings_, state_, [this] { OnAdLoaded.Raise(); },
            [this](const std::string& m) { OnAdFailedToLoad.Raise(m); });
    }
    bool IsLoaded() const override { return state_->loaded; }
    void Show() override {
        if (!state_->loaded || !host_) return;
        state_->loaded = false;
        OnAdOpening.Raise();
        if (settings_.video == SimulatedAdSettings::VideoOutcome::Fail) { // failed to show: just closes
            OnAdClosed.Raise();
            return;
        }
        OnAdStarted.Raise();
        host_->ShowOverlay("ad.rewarded", settings_.showSeconds, [this](bool ranToEnd) {
            // The reward needs both a full run and the Finish outcome; with Skip even a full run
            // earns nothing. It is raised before OnAdClosed, so listeners know of the reward by
            // the time the video closes.
            if (ranToEnd && settings_.video == SimulatedAdSettings::VideoOutcome::Finish)
                OnAdRewarded.Raise("coins", 1);
            OnAdClosed.Raise();
        });
    }

private:
    engine::Ref<SimulatedAdHost> host_;
    SimulatedAdSettings settings_;
    std::shared_ptr<LoadState> state_ = std::make_shared<LoadState>();
};

class SimFirstNetwork : public FirstAdNetwork {
public:
    SimFirstNetwork(SimulatedAdHost& host, SimulatedAdSettings s) : host_(host), settings_(s), video_(host, s) {}
    void Initialize(std::function<void()> onComplete) override {
        // Completion is reported inside the call itself, so whatever the callback uses must be
        // ready before Initialize.
        if (onComplete) onComplete();
    }
    std::shared_ptr<Interstitial> CreateInterstitial(const std::string&) override {
        // Each call gives a new ad with its own load state.
        return std::make_shared<SimInterstitial>(host_, settings_);
    }
    RewardedVideo& GetRewardedVideo() override { return video_; }

private:
    // A plain reference, so the host has to be alive whenever an interstitial is created.
    SimulatedAdHost& host_;
    SimulatedAdSettings settings_;
    SimRewardedVideo video_;
};

// Keeps one video per placement loaded: it loads at start and again after each show.
class SimSecondNetwork : public SecondAdNetwork {
public:
    SimSecondNetwork(SimulatedAdHost& host, SimulatedAdSettings s) : host_(&host), settings_(s) {}
    void Initialize(const std::string&) override { Reload(); }
    // The placement name is not looked at: one load state answers for every name.
    bool IsReady(const std::string&) const override { return state_->loaded; }
    void Show(const std::string&, ShowOptions options) override {
        if (!host_) return;
        auto report = options.resultCallback;
        // Either case reports Failed at once, without an overlay, and leaves the load state as it
        // was.
        if (!state_->loaded || settings_.video == SimulatedAdSettings::VideoOutcome::Fail) {
            if (report) report(ShowResult::Failed);
            return;
        }
        state_->loaded = false;
        host_->ShowOverlay("ad.rewarded", settings_.showSeconds, [this, report](bool ranToEnd) {
            bool finished = ranToEnd && settings_.video == SimulatedAdSettings::VideoOutcome::Finish;
            // Only a full run with the Finish outcome counts as Finished; closing early or the
            // Skip outcome gives Skipped. The result is reported first, and the next load starts
            // after it.
            if (report) report(finished ? ShowResult::Finished : ShowResult::Skipped);
            Reload();
        });
    }

private:
    // The callbacks are empty because this network has no load events: callers learn of a loaded
    // video by asking IsReady.
    void Reload() {
        if (host_)
            SimulateLoad(
                *host_, settings_, state_, [] {}, [](const std::string&) {});
    }
    engine::Ref<SimulatedAdHost> host_;
    SimulatedAdSettings settings_;
    std::shared_ptr<LoadState> state_ = std::make_shared<LoadState>();
};

} // namespace

// The settings are copied into the network, so later changes to the caller's copy have no effect
// on it.
std::unique_ptr<FirstAdNetwork> MakeSimulatedFirstNetwork(SimulatedAdHost& host, SimulatedAdSettings settings) {
    return std::make_unique<SimFirstNetwork>(host, settings);
}

std::unique_ptr<SecondAdNetwork> MakeSimulatedSecondNetwork(SimulatedAdHost& host, SimulatedAdSettings settings) {
    return std::make_unique<SimSecondNetwork>(host, settings);
}

} // namespace game
