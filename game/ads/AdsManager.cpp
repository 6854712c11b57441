/*
 * Turns the events of two ad networks into a few flags and named calls for the game. Awake reads
 * the settings, which also creates the networks, and then subscribes to their events and starts
 * the first loads; that order matters because the later steps use the network pointers unchecked.
 * From then on the work is driven by events: a close loads the next ad, and a reward or an end is
 * passed to the main camera. Callbacks hold a Ref and test it first, since a network may report
 * after the manager is gone.
 */
#include "game/ads/AdsManager.h"

#include "engine/core/Registry.h"
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Assets.h"
#include "engine/platform/SettingsStore.h"
#include "game/ads/SimulatedAdNetworks.h"
#include "game/scene/SceneObjects.h"
#include "game/state/GameData.h"

namespace game {

void AdsManager::Describe(engine::ComponentRegistry& registry) {
    registry.Register<AdsManager>("AdsManager")
        .Method("ShowInterstitial", &AdsManager::ShowInterstitial)
        .Method("IsVideoRewardAvailable", &AdsManager::IsVideoRewardAvailable)
        .Method("ShowVideoReward", &AdsManager::ShowVideoReward);
}

using engine::Log;

// The search through the runtime is made only while no instance is held; Awake normally fills it
// in first.
AdsManager* AdsManager::Instance(const engine::Runtime& runtime) {
    if (!instance) instance = runtime.FindObjectOfType<AdsManager>();
    return instance.Get();
}

// Settings problems are logged and never stop the start: each value that can't be used leaves its
// default in place, and networks are made in every case.
void AdsManager::ReadSettings() {
    SimulatedAdSettings firstSettings, secondSettings;
    auto json = Engine().GetAssets().ReadJson("ads.json");
    if (!json) {
        Log::Error("ads: " + json.Message() + "; the simulated networks use their defaults");
    } else if (!json.Value()->is_object()) {
        Log::Error("ads: ads.json must hold an object of settings; the simulated networks use their defaults");
    } else {
        const nlohmann::json& j = *json.Value();
        // The contains test must come first, as indexing a const JSON object with a missing key is
        // undefined. A value of another type is passed over too: a number under
        // secondNetworkVideoPlacementId leaves it at "rewardedVideo".
        auto text = [&](const char* key, std::string& out) {
            if (j.contains(key) && j[key].is_string()) out = j[key].get<std::string>();
        };
        text("firstNetworkAppId", firstNetworkAppId);
        text("firstNetworkInterstitialId", firstNetworkInterstitialId);
        text("firstNetworkVideoId", firstNetworkVideoId);
        text("secondNetworkGameId", secondNetworkGameId);
        text("secondNetworkVideoPlacementId", secondNetworkVideoPlacementId);
        // Each network's section is judged alone, so a bad firstNetwork section leaves that
        // network on defaults while secondNetwork still applies.
        for (auto [key, out] :
             {std::pair{"firstNetwork", &firstSettings}, std::pair{"secondNetwork", &secondSettings}}) {
            if (!j.contains(key)) continue;
            auto parsed = SimulatedAdSettings::FromJson(j[key]);
            if (parsed) *out = parsed.Value();
            else Log::Error(std::string("ads.json: ") + key + ": " + parsed.Message());
        }
    }
    // Comes after the ids are read, so a replacement factory can take them from the manager it is
    // given. The simulated settings are not used on this path.
    if (makeNetworks) {
        Networks n = makeNetworks(*this);
        first_ = std::move(n.first);
        second_ = std::move(n.second);
        return;
    }
    auto* host = GetObject().GetComponent<SimulatedAdHost>();
    // The host sits on the manager's own object, where TakeBackKey looks for it to close a
    // simulated ad.
    if (!host) host = GetObject().AddComponent<SimulatedAdHost>();
    first_ = MakeSimulatedFirstNetwork(*host, firstSettings);
    second_ = MakeSimulatedSecondNetwork(*host, secondSettings);
}

void AdsManager::Awake() {
    // A second manager, as when a scene holding one is loaded again, removes its whole object and
    // returns before it makes networks or counts a start.
    if (instance && instance.Get() != this) {
        Engine().Destroy(&GetObject());
        return;
    }
    GetObject().SetName("AdsManager");
    Engine().DontDestroyOnLoad(GetObject());
    instance = this;
    ReadSettings();
    InitializeAds();
    engine::SettingsStore& store = Engine().Settings();
    int started = store.GetInt("appStartedNumber", 0);
    // At the largest int the count stays put, because adding one would be signed overflow. A first
    // start goes from 0 to 1.
    store.SetInt("appStartedNumber", started < std::numeric_limits<int>::max() ? started + 1 : started);
}

void AdsManager::InitializeAds() {
    first_->Initialize([] {});
    // Must be set before RequestRewardedVideo, which dereferences it. Loading does not wait for
    // the network's completion callback, which is empty.
    firstNetworkRewardedVideo = &first_->GetRewardedVideo();
    RequestRewardedVideo();
    second_->Initialize(secondNetworkGameId);
    RequestInterstitial();
}

// Handlers are attached before Load, so an event raised during the call itself is not missed. Each
// call makes a new ad object, so handlers don't pile up on an old one.
void AdsManager::RequestInterstitial() {
    firstNetworkInterstitial = first_->CreateInterstitial(firstNetworkInterstitialId);
    engine::Ref<AdsManager> self(this);
    Interstitial& ad = *firstNetworkInterstitial;
    ad.OnAdLoaded.Subscribe([self] {
        if (self) self->HandleOnAdLoaded();
    });
    ad.OnAdFailedToLoad.Subscribe([self](const std::string& m) {
        if (self) self->HandleOnAdFailedToLoad(m);
    });
    ad.OnAdOpening.Subscribe([self] {
        if (self) self->HandleOnAdOpened();
    });
    ad.OnAdClosed.Subscribe([self] {
        if (self) self->HandleOnAdClosed();
    });
    ad.OnAdLeavingApplication.Subscribe([self] {
        if (self) self->HandleOnAdLeavingApplication();
    });
    TrackOnScreen(ad);
    firstNetworkInterstitialRequest = AdRequest{};
    ad.Load(firstNetworkInterstitialRequest);
}

// Meant to run once per manager: the network has a single rewarded-video object, and a second
// round of subscriptions would send each reward twice. Later loads are made in
// HandleRewardedVideoClosed, without subscribing.
void AdsManager::RequestRewardedVideo() {
    engine::Ref<AdsManager> self(this);
    RewardedVideo& v = *firstNetworkRewardedVideo;
    v.OnAdLoaded.Subscribe([self] {
        if (self) self->HandleRewardedVideoLoaded();
    });
    v.OnAdFailedToLoad.Subscribe([self](const std::string& m) {
        if (self) self->HandleRewardedVideoFailedToLoad(m);
    });
    v.OnAdOpening.Subscribe([self] {
        if (self) self->HandleRewardedVideoOpened();
    });
    v.OnAdStarted.Subscribe([self] {
        if (self) self->HandleRewardedVideoStarted();
    });
    v.OnAdRewarded.Subscribe([self](const std::string& t, double a) {
        if (self) self->HandleRewardedVideoRewarded(t, a);
    });
    v.OnAdClosed.Subscribe([self] {
        if (self) self->HandleRewardedVideoClosed();
    });
    v.OnAdLeavingApplication.Subscribe([self] {
        if (self) self->HandleRewardedVideoLeftApplication();
    });
    firstNetworkVideoRequest = AdRequest{};
    v.Load(firstNetworkVideoRequest, firstNetworkVideoId);
}

// Apart from the handlers, so that the replacement made on a close, which has none, is seen too.
void AdsManager::TrackOnScreen(Interstitial& ad) {
    // Without this the flag would stay false while a replacement ad covers the game, and
    // TakeBackKey would leave the back key to the game.
    engine::Ref<AdsManager> self(this);
    ad.OnAdOpening.Subscribe([self] {
        if (self) self->interstitialOnScreen_ = true;
    });
    ad.OnAdClosed.Subscribe([self] {
        if (self) self->interstitialOnScreen_ = false;
    });
}

void AdsManager::ShowFirstNetworkInterstitial() {
    if (!firstNetworkInterstitial) return;
    // An ad that isn't ready is not shown later by this call; it only asks for another load, which
    // also gives a failed load a new try.
    if (firstNetworkInterstitial->IsLoaded()) firstNetworkInterstitial->Show();
    else firstNetworkInterstitial->Load(firstNetworkInterstitialRequest);
}

// Looks at the networks in the same order as ShowVideoReward, so true means that an immediate call
// there finds one to play.
bool AdsManager::isVideoAvaiable() {
    if (second_->IsReady(secondNetworkVideoPlacementId)) return true;
    return firstNetworkRewardedVideo && firstNetworkRewardedVideo->IsLoaded();
}

// Answers through GameData, not a return value, and also acts: if bWatchVideoStart is set, it
// plays the video at once or reports the error. RefreshVideoReady is the variant without that
// effect.
void AdsManager::IsVideoRewardAvailable() {
    if (isVideoAvaiable()) {
        GameData::bWatchVideoReady = true;
        if (GameData::bWatchVideoStart) ShowVideoReward(0);
    } else {
        GameData::bWatchVideoReady = false;
        if (GameData::bWatchVideoStart) SendToMainCamera(Engine(), "FinishWatchingVideoError", true);
    }
}

void AdsManager::RefreshVideoReady() { GameData::bWatchVideoReady = isVideoAvaiable(); }

bool AdsManager::TakeBackKey() {
    if (!AdOnScreen()) return false;
    // The key counts as taken even when there is no simulated ad to close, so it does not reach
    // the game behind the ad.
    if (auto* host = GetObject().GetComponent<SimulatedAdHost>(); host && host->IsShowing()) host->CloseAd();
    return true;
}

void AdsManager::VideoEnded() {
    // Cleared before the call goes out, so a receiver that asks AdOnScreen no longer finds this
    // video.
    videoOnScreen_ = false;
    SendToMainCamera(Engine(), "VideoClosed", true);
}

void AdsManager::ShowVideoReward(int) {
    if (second_->IsReady(secondNetworkVideoPlacementId)) ShowSecondNetworkVideo();
    else if (firstNetworkRewardedVideo && firstNetworkRewardedVideo->IsLoaded()) ShowFirstNetworkVideo();
}

void AdsManager::ShowSecondNetworkVideo() {
    engine::Ref<AdsManager> self(this);
    ShowOptions options;
    options.resultCallback = [self](ShowResult r) {
        if (!self) return;
        // The result goes first, so that a reward reaches the room before VideoClosed. Skipped and
        // failed videos run VideoEnded as well.
        self->HandleShowResult(r);
        self->VideoEnded();
    };
    // This network has no opening event, so the flag is set here. It has to precede Show: a result
    // delivered inside that call would clear the flag first, and setting it afterwards would leave
    // it stuck at true.
    videoOnScreen_ = true;
    second_->Show(secondNetworkVideoPlacementId, std::move(options));
}

// Does not touch videoOnScreen_; the opening event sets it in HandleRewardedVideoOpened.
void AdsManager::ShowFirstNetworkVideo() {
    if (firstNetworkRewardedVideo) firstNetworkRewardedVideo->Show();
}

void AdsManager::HandleOnAdLoaded() { Log::Info("HandleAdLoaded event received"); }
void AdsManager::HandleOnAdFailedToLoad(const std::string& message) {
    Log::Info("HandleFailedToReceiveAd event received with message: " + message);
}
void AdsManager::HandleOnAdOpened() { Log::Info("HandleAdOpened event received"); }

void AdsManager::HandleOnAdClosed() {
    Log::Info("HandleAdClosed event received");
    // The replacement has no handlers: its own close does not load another one.
    firstNetworkInterstitial = first_->CreateInterstitial(firstNetworkInterstitialId);
    TrackOnScreen(*firstNetworkInterstitial);
    firstNetworkInterstitial->Load(firstNetworkInterstitialRequest);
}

void AdsManager::HandleOnAdLeavingApplication() { Log::Info("HandleAdLeftApplication event received"); }
void AdsManager::HandleRewardedVideoLoaded() { Log::Info("HandleRewardBasedVideoLoaded event received"); }
void AdsManager::HandleRewardedVideoFailedToLoad(const std::string& message) {
    Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}
void AdsManager::HandleRewardedVideoOpened() {
    Log::Info("HandleRewardBasedVideoOpened event received");
    videoOnScreen_ = true;
}
void AdsManager::HandleRewardedVideoStarted() { Log::Info("HandleRewardBasedVideoStarted event received"); }
// The network's reward type and amount are ignored; the room gets the same call as for a finished
// video of the second network.
void AdsManager::HandleRewardedVideoRewarded(const std::string&, double) {
    SendToMainCamera(Engine(), "FinishWatchingVideo", true);
}

void AdsManager::HandleRewardedVideoClosed() {
    Log::Info("HandleRewardBasedVideoClosed event received");
    firstNetworkRewardedVideo = &first_->GetRewardedVideo();
    firstNetworkVideoRequest = AdRequest{};
    // The handlers from RequestRewardedVideo are still attached, so loading is enough. The next
    // load is requested before the room hears that this video ended.
    firstNetworkRewardedVideo->Load(firstNetworkVideoRequest, firstNetworkVideoId);
    VideoEnded();
}

void AdsManager::HandleRewardedVideoLeftApplication() {
    Log::Info("HandleRewardBasedVideoLeftApplication event received");
}

void AdsManager::HandleShowResult(ShowResult result) {
    switch (result) {
    case ShowResult::Finished:
        SendToMainCamera(Engine(), "FinishWatchingVideo", true);
        Log::Info("Video completed - Offer a reward to the player");
        break;
    case ShowResult::Skipped: Log::Warning("Video was skipped - Do NOT reward the player"); break;
    case ShowResult::Failed: Log::Error("Video failed to show"); break;
    }
}

} // namespace game
