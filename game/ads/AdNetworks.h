// The boundary to the two advertising networks, as the ad manager uses them. The first serves
// interstitials and rewarded videos with load, open, close, reward and failure events; the second
// serves rewarded videos by placement with a finished, skipped or failed result. Real networks
// plug in behind these interfaces; the game ships simulated ones.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

// An ad request: no targeting, no extras.
struct AdRequest {};

template <class... Args>
class AdEvent {
public:
    void Subscribe(std::function<void(Args...)> handler) { handlers_.push_back(std::move(handler)); }
    void Raise(Args... args) const {
        auto handlers = handlers_; // a handler may subscribe more
        for (auto& h : handlers) h(args...);
    }
    size_t Subscribers() const { return handlers_.size(); }

private:
    std::vector<std::function<void(Args...)>> handlers_;
};

class Interstitial {
public:
    virtual ~Interstitial() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;
};

class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual void Load(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdStarted;
    AdEvent<const std::string&, double> OnAdRewarded; // reward type and amount
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;
};

class FirstAdNetwork {
public:
    virtual ~FirstAdNetwork() = default;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<Interstitial> CreateInterstitial(const std::string& adUnitId) = 0;
    // The network's single rewarded-video object.
    virtual RewardedVideo& GetRewardedVideo() = 0;
};

enum class ShowResult { Failed, Skipped, Finished };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

class SecondAdNetwork {
public:
    virtual ~SecondAdNetwork() = default;
    virtual void Initialize(const std::string& gameId) = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId, ShowOptions options) = 0;
};

} // namespace game
