/*
 * Tests how the ad manager picks a network, shows advertisements and reports their end to the main
 * camera, whose recorder keeps the calls in order. The first fixture puts fakes behind the manager
 * through the static makeNetworks hook, and the tests then raise the networks' events by hand. The
 * second fixture runs the manager with the simulated networks, where loading and playing take game
 * time, so its tests step the seconds and look at what has happened by then. The requests
 * themselves travel through static flags in GameData, which each test sets before it asks.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/platform/SettingsStore.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SimulatedAdNetworks.h"
#include "game/state/GameData.h"
#include "tests/game/GameTestSupport.h"

namespace tidytest {
namespace {

using namespace game;

// Networks whose readiness the test sets and whose shows it records.
struct FakeVideo : RewardedVideo {
    // Set by the test alone: Load only counts, so a video never becomes ready by itself.
    bool loaded = false;
    int loads = 0, shows = 0;
    void Load(const AdRequest&, const std::string&) override { ++loads; }
    bool IsLoaded() const override { return loaded; }
    void Show() override { ++shows; }
};
struct FakeInterstitial : Interstitial {
    bool loaded = false;
    int loads = 0, shows = 0;
    void Load(const AdRequest&) override { ++loads; }
    bool IsLoaded() const override { return loaded; }
    void Show() override { ++shows; }
};
struct FakeFirst : FirstAdNetwork {
    FakeVideo video;
    // Shared ownership keeps an old interstitial alive for the test even if the manager lets go of
    // it after closing.
    std::vector<std::shared_ptr<FakeInterstitial>> made;
    // Reports completion inside the call, so whatever the manager does once initialised has
    // happened before AddComponent returns, without stepping a frame.
    void Initialize(std::function<void()> done) override { done(); }
    std::shared_ptr<Interstitial> CreateInterstitial(const std::string&) override {
        made.push_back(std::make_shared<FakeInterstitial>());
        return made.back();
    }
    RewardedVideo& GetRewardedVideo() override { return video; }
};
struct FakeSecond : SecondAdNetwork {
    bool ready = false;
    int shows = 0;
    // Kept from the last Show, so that the test decides when the video ends and with which result.
    std::function<void(ShowResult)> callback;
    void Initialize(const std::string&) override {}
    bool IsReady(const std::string&) const override { return ready; }
    void Show(const std::string&, ShowOptions o) override {
        ++shows;
        callback = o.resultCallback;
    }
};

class AdsManagerTest : public ::testing::Test {
protected:
    AdsManagerTest() : game(WithRecorder()), camera(MakeMainCamera(game.Runtime())) {
        // The hook has to be in place before the component is added, because the manager asks for
        // its networks while it is being added. Moving the unique_ptrs hands over ownership but
        // not the objects' addresses, so first and second stay valid for as long as the manager
        // keeps its networks.
        AdsManager::makeNetworks = [this](AdsManager&) {
            auto f = std::make_unique<FakeFirst>();
            auto s = std::make_unique<FakeSecond>();
            first = f.get();
            second = s.get();
            return AdsManager::Networks{std::move(f), std::move(s)};
        };
        ads = game.Runtime().CreateObject("Ads")->AddComponent<AdsManager>();
    }
    TestGame game;
    CallRecorder& camera;
    FakeFirst* first = nullptr;
    FakeSecond* second = nullptr;
    AdsManager* ads = nullptr;
};

TEST_F(AdsManagerTest, CountsEachStartOnceAndACopyRemovesItself) {
    EXPECT_EQ(game.Settings().GetInt("appStartedNumber"), 1) << "first start: 1";
    EXPECT_EQ(ads->GetObject().Name(), "AdsManager");
    EXPECT_TRUE(ads->GetObject().IsPersistent());
    // A Ref turns false once its object is destroyed, where a plain reference would dangle; the
    // frame stepped below lets the destruction take place.
    engine::Ref<engine::Object> copy(game.Runtime().CreateObject("Ads2"));
    copy->AddComponent<AdsManager>();
    game.StepFrames(1);
    EXPECT_FALSE(copy) << "a second ad manager destroys its own object";
    EXPECT_EQ(game.Settings().GetInt("appStartedNumber"), 1);
    EXPECT_EQ(AdsManager::Instance(game.Runtime()), ads);

    // The settings outlive the restart, so the next manager finds 1 and stores 2.
    game.Restart();
    AdsManager::makeNetworks = [](AdsManager&) {
        return AdsManager::Networks{std::make_unique<FakeFirst>(), std::make_unique<FakeSecond>()};
    };
    game.Runtime().CreateObject("Ads")->AddComponent<AdsManager>();
    EXPECT_EQ(game.Settings().GetInt("appStartedNumber"), 2);

    // One more start would overflow the int, so the stored number has to stay where it is.
    game.Settings().SetInt("appStartedNumber", std::numeric_limits<int>::max());
    game.Restart();
    AdsManager::makeNetworks = [](AdsManager&) {
        return AdsManager::Networks{std::make_unique<FakeFirst>(), std::make_unique<FakeSecond>()};
    };
    game.Runtime().CreateObject("Ads")->AddComponent<AdsManager>();
    EXPECT_EQ(game.Settings().GetInt("appStartedNumber"), std::numeric_limits<int>::max())
        << "the count stops at the top";
}

TEST_F(AdsManagerTest, InterstitialShowsWhenLoadedElseLoadsAgain) {
    ASSERT_EQ(first->made.size(), 1u);
    // This reference survives the second push_back below: the vector may move its shared_ptrs, but
    // not the interstitial they point to.
    FakeInterstitial& ad = *first->made[0];
    EXPECT_EQ(ad.loads, 1) << "loaded at start";
    ads->ShowInterstitial();
    EXPECT_EQ(ad.shows, 0) << "nothing to show before it has loaded";
    EXPECT_EQ(ad.loads, 2) << "another load instead";
    ad.loaded = true;
    ads->ShowInterstitial();
    EXPECT_EQ(ad.shows, 1);

    // Closing makes the manager create and load a new interstitial, which the fake appends to
    // made. Closing that one leaves made at two and the log line at one, which shows that the
    // handlers sit on the first interstitial only.
    ad.OnAdClosed.Raise();
    ASSERT_EQ(first->made.size(), 2u) << "a closed interstitial is replaced";
    EXPECT_EQ(first->made[1]->loads, 1);
    EXPECT_TRUE(game.LogHas("HandleAdClosed event received"));
    first->made[1]->OnAdClosed.Raise();
    EXPECT_EQ(first->made.size(), 2u) << "the replacement has no handlers: its close loads nothing";
    EXPECT_EQ(game.LogCount("HandleAdClosed event received"), 1);
}

TEST_F(AdsManagerTest, AvailabilityAndRequestsForAVideo) {
    struct Case {
        bool secondReady, firstLoaded, requested;
        bool expectReady;
        int expectSecondShows, expectFirstShows;
        bool expectError;
    };
    // The columns are the two networks' readiness and the player's request, then the ready flag,
    // the shows of each network and whether the error is sent. In the second row only the first
    // network has a video, so its show count goes to 1 and the other stays at 0.
    const Case cases[] = {
        {true, true, true, true, 1, 0, false},     // both ready: the second network's video
        {false, true, true, true, 0, 1, false},    // only the first
        {false, false, true, false, 0, 0, true},   // none, and the player asked: the error at once
        {false, false, false, false, 0, 0, false}, // none, nobody asked: only the flag
        {true, false, false, true, 0, 0, false},   // available, nobody asked: nothing shown
    };
    for (const Case& c : cases) {
        second->ready = c.secondReady;
        first->video.loaded = c.firstLoaded;
        // One manager serves the whole table, so counts and calls left by the row before have to
        // go.
        second->shows = first->video.shows = 0;
        camera.calls.clear();
        GameData::bWatchVideoStart = c.requested;
        // Starts as the opposite of what is expected, so a manager that never wrote the flag would
        // fail in every row.
        GameData::bWatchVideoReady = !c.expectReady;
        ads->IsVideoRewardAvailable();
        EXPECT_EQ(GameData::bWatchVideoReady, c.expectReady);
        EXPECT_EQ(second->shows, c.expectSecondShows);
        EXPECT_EQ(first->video.shows, c.expectFirstShows);
        // The emptiness test comes first, since calls[0] on an empty vector is undefined.
        EXPECT_EQ(!camera.calls.empty() && camera.calls[0] == "FinishWatchingVideoError", c.expectError);
        EXPECT_EQ(GameData::bWatchVideoStart, c.requested) << "the request flag belongs to the room";
    }
}

TEST_F(AdsManagerTest, ResultsOfTheSecondNetworkAndRewardsOfTheFirst) {
    second->ready = true;
    ads->ShowVideoReward(7);
    ASSERT_TRUE(second->callback);
    EXPECT_TRUE(ads->AdOnScreen());
    // Finishing sends two calls, first the reward and then the end. The other results below send
    // only the end.
    second->callback(ShowResult::Finished);
    EXPECT_FALSE(ads->AdOnScreen());
    EXPECT_EQ(camera.calls, (std::vector<std::string>{"FinishWatchingVideo", "VideoClosed"}));
    EXPECT_EQ(engine::Log::Lines().back().text, "Video completed - Offer a reward to the player")
        << "the call comes first";
    camera.calls.clear();
    // The fake still holds the callback, so further results can be played without another show.
    second->callback(ShowResult::Skipped);
    second->callback(ShowResult::Failed);
    EXPECT_EQ(camera.calls, (std::vector<std::string>{"VideoClosed", "VideoClosed"})) << "no reward, only the end";
    EXPECT_TRUE(game.LogHas("Video was skipped - Do NOT reward the player"));
    EXPECT_TRUE(game.LogHas("Video failed to show"));

    camera.calls.clear();
    // The first network reports opening, reward and closing as separate events. The reward alone
    // must not send VideoClosed; that waits for the closing event, which also takes the
    // advertisement off the screen.
    first->video.OnAdOpening.Raise();
    EXPECT_TRUE(ads->AdOnScreen());
    first->video.OnAdRewarded.Raise("coins", 5);
    EXPECT_EQ(camera.calls, (std::vector<std::string>{"FinishWatchingVideo"}));
    first->video.OnAdClosed.Raise();
    EXPECT_EQ(camera.calls, (std::vector<std::string>{"FinishWatchingVideo", "VideoClosed"}));
    EXPECT_FALSE(ads->AdOnScreen());
    // One load at the start and one after closing make two.
    EXPECT_EQ(first->video.loads, 2) << "loaded again after it closes";
}

TEST(SimulatedAdsTest, SettingsAndFillNamesAreChecked) {
    EXPECT_EQ(SimulatedAdSettings::ParseFill("always"), 1.0);
    EXPECT_EQ(SimulatedAdSettings::ParseFill("never"), 0.0);
    EXPECT_EQ(SimulatedAdSettings::ParseFill("0.25"), 0.25);
    // A fill is one of the two words or a number from 0 to 1 that uses up the whole text; "0.5x"
    // fails on its last letter.
    for (const char* bad : {"sometimes", "1.5", "-0.1", "0.5x", ""})
        EXPECT_FALSE(SimulatedAdSettings::ParseFill(bad)) << bad;
    auto ok = SimulatedAdSettings::FromJson({{"fill", "never"}, {"loadDelay", 0.5}, {"video", "skip"}});
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok.Value().fill, 0);
    EXPECT_EQ(ok.Value().video, SimulatedAdSettings::VideoOutcome::Skip);
    // An unknown outcome or a negative delay makes the whole settings object an error rather than
    // falling back to a default.
    EXPECT_FALSE(SimulatedAdSettings::FromJson({{"video", "maybe"}}));
    EXPECT_FALSE(SimulatedAdSettings::FromJson({{"loadDelay", -1}}));
}

class SimulatedNetworksTest : public ::testing::Test {
protected:
    SimulatedNetworksTest() : game(WithRecorder()), camera(MakeMainCamera(game.Runtime())) {}
    AdsManager& StartAds(std::optional<double> fill) {
        // Static, so it is set before the manager is added, and each test of this fixture passes
        // its own value.
        SimulatedAdSettings::fillOverride = fill;
        return *game.Runtime().CreateObject("Ads")->AddComponent<AdsManager>();
    }
    TestGame game;
    CallRecorder& camera;
};

TEST_F(SimulatedNetworksTest, AVideoWatchedToTheEndRewardsOnceAfterItsTime) {
    AdsManager& ads = StartAds(1.0);
    game.StepSeconds(4); // both networks have loaded (assets/ads.json: 2 s and 3 s)
    ASSERT_TRUE(ads.isVideoAvaiable());
    GameData::bWatchVideoStart = true;
    // With the request flag set, asking about availability also starts the video.
    ads.IsVideoRewardAvailable();
    game.StepSeconds(2);
    EXPECT_TRUE(camera.calls.empty()) << "still playing";
    EXPECT_NE(game.Find("AdOverlay"), nullptr);
    // Six seconds after the request the video is over: one reward, one end, and the overlay is
    // gone.
    game.StepSeconds(4);
    EXPECT_EQ(camera.calls, (std::vector<std::string>{"FinishWatchingVideo", "VideoClosed"}));
    EXPECT_EQ(game.Find("AdOverlay"), nullptr);
}

TEST_F(SimulatedNetworksTest, NeverFilledMeansNoVideoAndTheErrorWhenAsked) {
    AdsManager& ads = StartAds(0.0);
    // Long enough for both loads to have been tried and to have come back without an
    // advertisement.
    game.StepSeconds(5);
    EXPECT_FALSE(ads.isVideoAvaiable());
    EXPECT_TRUE(game.LogHas("HandleFailedToReceiveAd event received with message: No fill"));
    GameData::bWatchVideoStart = true;
    ads.IsVideoRewardAvailable();
    EXPECT_EQ(camera.calls, (std::vector<std::string>{"FinishWatchingVideoError"}));
}

TEST_F(SimulatedNetworksTest, TheBackKeyClosesAnAdOnScreenAVideoClosedEarlyRewardsNothing) {
    AdsManager& ads = StartAds(1.0);
    game.StepSeconds(4);
    EXPECT_FALSE(ads.TakeBackKey()) << "no advertisement: the key is the game's";
    ads.ShowVideoReward(0);
    game.StepSeconds(1);
    EXPECT_TRUE(ads.AdOnScreen());
    EXPECT_TRUE(ads.TakeBackKey());
    EXPECT_FALSE(ads.AdOnScreen());
    // Runs on past the time a full video needs, so a reward still waiting on a timer would show up
    // in the calls.
    game.StepSeconds(6);
    EXPECT_EQ(camera.calls, (std::vector<std::string>{"VideoClosed"}));
    EXPECT_TRUE(game.LogHas("Video was skipped - Do NOT reward the player"));

    ads.ShowInterstitial();
    EXPECT_TRUE(ads.AdOnScreen()) << "an interstitial covers the game too";
    // No key is pressed here: the interstitial goes away by itself within this time.
    game.StepSeconds(6);
    EXPECT_FALSE(ads.AdOnScreen());
    game.StepSeconds(3); // the replacement, which has no handlers, loads
    ads.ShowInterstitial();
    EXPECT_TRUE(ads.AdOnScreen()) << "and so does its replacement";
    EXPECT_TRUE(ads.TakeBackKey());
    EXPECT_FALSE(ads.AdOnScreen());
}

} // namespace
} // namespace tidytest
