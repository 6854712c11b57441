// The one component between the game and the two advertising networks: keeps an interstitial of
// the first network loaded, says whether a rewarded video can be shown, plays one from the second
// network when it is ready and else from the first, and tells the room by a named call to the
// main camera object when the reward is due ("FinishWatchingVideo"), when the player asked for
// a video and there is none ("FinishWatchingVideoError") and when a rewarded video has ended in
// any way ("VideoClosed", after the reward when there is one). Knows whether an advertisement is
// on screen. Counts the application's starts.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/ClassState.h"
#include "engine/core/Component.h"
#include "game/ads/AdNetworks.h"

namespace game {

class AdsManager : public engine::Component {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    // Read from the ads settings file (assets/ads.json).
    std::string firstNetworkAppId;
    std::string firstNetworkInterstitialId;
    std::string firstNetworkVideoId;
    std::string secondNetworkGameId;
    std::string secondNetworkVideoPlacementId = "rewardedVideo";

    std::shared_ptr<Interstitial> firstNetworkInterstitial;
    RewardedVideo* firstNetworkRewardedVideo = nullptr;
    AdRequest firstNetworkInterstitialRequest;
    AdRequest firstNetworkVideoRequest;

    static AdsManager* Instance(const engine::Runtime& runtime);

    void Awake() override;
    void InitializeAds();
    void RequestInterstitial();
    void RequestRewardedVideo();
    void ShowInterstitial() { ShowFirstNetworkInterstitial(); }
    void ShowFirstNetworkInterstitial();
    void IsVideoRewardAvailable();
    // Only refreshes GameData.bWatchVideoReady, whatever the player has asked for.
    void RefreshVideoReady();
    // From its opening to its close, an interstitial or a rewarded video covers the game.
    bool AdOnScreen() const { return interstitialOnScreen_ || videoOnScreen_; }
    // The back key while an advertisement is on screen is the advertisement's: it closes the ad
    // where that is allowed (the simulated ones have a close button). False when none is shown.
    bool TakeBackKey();
    void ShowVideoReward(int ID);
    bool isVideoAvaiable();
    void ShowSecondNetworkVideo();
    void ShowFirstNetworkVideo();

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();
    void HandleRewardedVideoLoaded();
    void HandleRewardedVideoFailedToLoad(const std::string& message);
    void HandleRewardedVideoOpened();
    void HandleRewardedVideoStarted();
    void HandleRewardedVideoRewarded(const std::string& type, double amount);
    void HandleRewardedVideoClosed();
    void HandleRewardedVideoLeftApplication();
    void HandleShowResult(ShowResult result);

    // Makes the two networks for a new ad manager; the simulated ones unless replaced (a real
    // network's adapter, or a test's fake).
    struct Networks {
        std::unique_ptr<FirstAdNetwork> first;
        std::unique_ptr<SecondAdNetwork> second;
    };
    static inline std::function<Networks(AdsManager&)> makeNetworks;

    FirstAdNetwork* FirstNetwork() const { return first_.get(); }
    SecondAdNetwork* SecondNetwork() const { return second_.get(); }

private:
    void ReadSettings();
    void TrackOnScreen(Interstitial& ad);
    void VideoEnded();
    bool interstitialOnScreen_ = false;
    bool videoOnScreen_ = false;
    static inline engine::Ref<AdsManager> instance;
    std::unique_ptr<FirstAdNetwork> first_;
    std::unique_ptr<SecondAdNetwork> second_;

public:
    static inline const engine::ClassState classState{
        "AdsManager", {engine::ClassState::Unlisted(instance), engine::ClassState::Unlisted(makeNetworks)}};
};

} // namespace game
