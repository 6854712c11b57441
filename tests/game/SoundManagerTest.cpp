/*
 * Starts the game's sound player inside a test game and checks which sounds it lets through, what
 * it writes to the settings store, and how its music starts, fades and stops. A test may first
 * prepare the store, then calls StartUp, and from then on reaches the player and its child audio
 * sources through Player and Source. Effects are observed by name through the effectStarted hook,
 * which fills `started`; music and pop-up sounds are read from the state of their audio sources.
 * The settings tests build on the same fixture and add a settings screen whose toggles act on the
 * running player.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Widgets.h"
#include "game/sound/SoundManager.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

using game::SoundManager;

// The sound player as the start-up scene makes it, with the settings store as a test leaves it.
class SoundManagerTest : public ::testing::Test {
protected:
    // Must run before Player, Source or MuteFlags, since these dereference the registered player.
    // A failed assertion here leaves this helper, not the test that called it.
    void StartUp() {
        ASSERT_TRUE(game.Runtime().LoadSceneNow("Intro").Ok());
        game.StepFrames(1);
        ASSERT_NE(SoundManager::Instance(game.Runtime()), nullptr);
        // The hook is static and captures this fixture, so TearDown has to clear it before
        // `started` is gone. It is set after the first frame, so effects of the start itself are
        // not recorded.
        SoundManager::effectStarted = [this](std::string_view effect) { started.emplace_back(effect); };
    }
    SoundManager& Player() { return *SoundManager::Instance(game.Runtime()); }
    engine::AudioSource& Source(const char* child) {
        return *game.Get(std::string("SoundManager/") + child).GetComponent<engine::AudioSource>();
    }
    // One flag per child of the player, in child order. Each child needs an AudioSource, as the
    // component is dereferenced without a test.
    std::vector<bool> MuteFlags() {
        std::vector<bool> flags;
        engine::Transform& t = Player().GetTransform();
        for (size_t i = 0; i < t.ChildCount(); ++i)
            flags.push_back(t.GetChild(i)->GetObject().GetComponent<engine::AudioSource>()->mute);
        return flags;
    }
    void TearDown() override { SoundManager::effectStarted = nullptr; }

    TestGame game;
    std::vector<std::string> started;
};

TEST_F(SoundManagerTest, FirstRunStoresSoundOnStartsTheMusicOnceAndSurvivesSceneLoads) {
    StartUp();
    EXPECT_EQ(game.Settings().GetInt("SoundOn", -1), 1);
    EXPECT_FALSE(game.Settings().HasKey("MusicOn"));
    EXPECT_EQ(SoundManager::soundOn, 1);
    // The expected length comes from the player itself, so adding or removing a source does not
    // break the check.
    EXPECT_EQ(MuteFlags(), std::vector<bool>(MuteFlags().size(), false));
    EXPECT_TRUE(Source("gameplayMusic").IsPlaying());
    EXPECT_FALSE(engine::ScreenSleepAllowed()) << "the screen never dims while the game runs";

    SoundManager* registered = &Player();
    ASSERT_TRUE(game.Runtime().LoadScene("Home").Ok());
    game.StepFrames(2);
    EXPECT_EQ(SoundManager::Instance(game.Runtime()), registered);
    EXPECT_TRUE(Source("gameplayMusic").IsPlaying()) << "the music plays on across scenes";
}

TEST_F(SoundManagerTest, StoredSoundOffMutesEverythingYetTheMutedMusicPlays) {
    // Has to be written before StartUp, because the player takes the switch from the store as it
    // starts.
    game.Settings().SetInt("SoundOn", 0);
    StartUp();
    EXPECT_EQ(SoundManager::soundOn, 0);
    EXPECT_EQ(MuteFlags(), std::vector<bool>(MuteFlags().size(), true));
    EXPECT_TRUE(Source("gameplayMusic").IsPlaying());

    // SetSound changes the static switch, the store and the mute flags together. The music has
    // been running muted, so clearing the flag is enough to hear it.
    Player().SetSound(true);
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_EQ(game.Settings().GetInt("SoundOn"), 1);
    EXPECT_FALSE(Source("gameplayMusic").mute) << "heard as soon as the sound is switched on";
}

TEST_F(SoundManagerTest, TheToolClickIsNotRestartedWhileItSoundsOtherEffectsAreAndOnlyExactlyOneLetsThemThrough) {
    StartUp();
    struct Case {
        int soundOn;
        std::vector<std::string> heard;
    };
    // With the switch at 1, seven calls give six names: the second tool click finds the first
    // still sounding, while the repeated error and button click both start again. The value 2
    // shows that the test is for exactly 1, not for non-zero.
    for (const Case& c : {Case{1, {"toolClick", "error", "error", "taskCompleted", "buttonClick", "buttonClick"}},
                          Case{0, {}}, Case{2, {}}}) {
        SCOPED_TRACE(c.soundOn);
        started.clear();
        // Written straight to the static switch, since SetSound takes a bool and could not deliver
        // a 2.
        SoundManager::soundOn = c.soundOn;
        Player().Play_ToolClick();
        Player().Play_ToolClick();
        Player().Play_Error();
        Player().Play_Error();
        Player().Play_TaskCompleted();
        Player().Play_ButtonClick();
        Player().Play_ButtonClick();
        EXPECT_EQ(started, c.heard);
        game.StepSeconds(2); // every effect has ended
    }
}

TEST_F(SoundManagerTest, StoppingTheGameplayMusicFadesItBySmallStepsAFrameAndRestoresItsVolume) {
    StartUp();
    engine::AudioSource& music = Source("gameplayMusic");
    const float volume = music.volume;
    ASSERT_GT(volume, 0.f);

    SoundManager::musicOn = 0;
    Player().Stop_GameplayMusic();
    game.StepFrames(5);
    EXPECT_TRUE(music.IsPlaying()) << "with the music switched off the stop does nothing";
    EXPECT_EQ(music.volume, volume);

    SoundManager::musicOn = 1;
    Player().Stop_GameplayMusic();
    // The first step of 0.005 is taken inside the call, before a frame has passed.
    EXPECT_NEAR(music.volume, volume - 0.005f, 1e-6);
    // The cap ends the loop if the music does not stop; 1000 steps of 0.005 would take away a
    // volume of 5.
    int frames = 0;
    while (music.IsPlaying() && frames < 1000) game.StepFrames(1), ++frames;
    // A volume of 0.5, for example, would need about 100 frames. The tolerance of one frame leaves
    // room for the step already taken in the call and for float rounding.
    EXPECT_NEAR(frames, std::ceil(volume / 0.005f), 1.0) << "one step a frame, not a second";
    EXPECT_EQ(music.volume, volume) << "the next play starts at the full volume";
}

TEST_F(SoundManagerTest, APopUpSoundComesLaterAndIsDecidedWhenAskedFor) {
    StartUp();
    engine::AudioSource& popup = Source("popup");
    Player().Play_PopUp(0.4f);
    // The two looks fall on either side of the 0.4 s delay, at 0.36 s and at 0.42 s.
    game.StepSeconds(0.36);
    EXPECT_FALSE(popup.IsPlaying());
    game.StepSeconds(0.06);
    EXPECT_TRUE(popup.IsPlaying());
    // The sound has to end first, or the next IsPlaying check could be met by this one.
    game.StepSeconds(2);

    // Switched off in between: it still plays, muted.
    Player().Play_PopUp(0.4f);
    Player().SetSound(false);
    game.StepSeconds(0.42);
    EXPECT_TRUE(popup.IsPlaying());
    EXPECT_TRUE(popup.mute);
    game.StepSeconds(2);

    // Asked for while off: nothing, even when switched on before the time is up.
    Player().Play_PopUp(0.4f);
    Player().SetSound(true);
    game.StepSeconds(0.42);
    EXPECT_FALSE(popup.IsPlaying());
}

TEST_F(SoundManagerTest, ASecondPlayerRemovesItselfAndLeavesTheFirstAlone) {
    StartUp();
    SoundManager* registered = &Player();
    // Switch and store are made to disagree: had the second player read the store, soundOn would
    // turn to 1.
    SoundManager::soundOn = 0;
    game.Settings().SetInt("SoundOn", 1);
    // Held by a Ref because it turns false once the object is destroyed, which a raw pointer could
    // not show.
    engine::Ref<engine::Object> copy(game.Runtime().CreateObject("SoundManager2"));
    copy->AddComponent<SoundManager>();
    game.StepFrames(2);
    EXPECT_FALSE(copy);
    EXPECT_EQ(SoundManager::Instance(game.Runtime()), registered);
    EXPECT_EQ(SoundManager::soundOn, 0) << "the copy read nothing from the store";
    EXPECT_TRUE(Source("gameplayMusic").IsPlaying());
}

// The settings screen's two toggles, each with its "off" marker.
class SoundSettingsTest : public SoundManagerTest {
protected:
    // Nobody hands the marker to the screen, so the object's name is what links them. It starts
    // disabled, so an enabled marker is the screen's doing.
    engine::Image* Marker(const char* name) {
        engine::Object* o = game.Runtime().CreateObject(name);
        auto* image = o->AddComponent<engine::Image>();
        image->SetEnabled(false);
        return image;
    }
    // Create the markers first and step a frame before pressing a toggle, so that the screen has
    // started with them in place.
    game::SoundSettings* Screen() {
        return game.Runtime().CreateObject("Settings")->AddComponent<game::SoundSettings>();
    }
};

TEST_F(SoundSettingsTest, AMusicSwitchNeverTouchedIsOnAndTogglesStoreBoth) {
    StartUp();
    ASSERT_TRUE(game.Settings().HasKey("SoundOn")) << "stored by the player's first start";
    engine::Image* soundOff = Marker("SoundOnOff");
    engine::Image* musicOff = Marker("MusicOnOff");
    game::SoundSettings* screen = Screen();
    game.StepFrames(1);
    EXPECT_EQ(SoundManager::musicOn, 1) << "no \"MusicOn\" stored: the music is on, as it sounds";
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_FALSE(musicOff->Enabled());
    EXPECT_FALSE(soundOff->Enabled());

    screen->SoundOnOff();
    EXPECT_EQ(SoundManager::soundOn, 0);
    EXPECT_TRUE(soundOff->Enabled());
    EXPECT_FALSE(Source("buttonClick").mute) << "the sound toggle changes the switch only";
    screen->MusicOnOff();
    EXPECT_EQ(SoundManager::musicOn, 0);
    EXPECT_TRUE(musicOff->Enabled());

    game.Restart();
    EXPECT_EQ(game.Settings().GetInt("SoundOn", -1), 0);
    EXPECT_EQ(game.Settings().GetInt("MusicOn", -1), 0);
}

// The music switch is heard: off stops the music now and at every later start; on plays it again.
TEST_F(SoundSettingsTest, TheMusicSwitchStopsAndStartsTheMusic) {
    StartUp();
    Marker("MusicOnOff");
    game::SoundSettings* screen = Screen();
    game.StepFrames(1);
    ASSERT_TRUE(Source("gameplayMusic").IsPlaying());
    screen->MusicOnOff();
    EXPECT_FALSE(Source("gameplayMusic").IsPlaying());
    game.Restart();
    StartUp();
    EXPECT_EQ(SoundManager::musicOn, 0);
    EXPECT_FALSE(Source("gameplayMusic").IsPlaying()) << "switched off, it stays off";
    Marker("MusicOnOff");
    // The restart ended the earlier scene objects, so marker and screen are made anew.
    screen = Screen();
    game.StepFrames(1);
    screen->MusicOnOff();
    EXPECT_EQ(SoundManager::musicOn, 1);
    EXPECT_TRUE(Source("gameplayMusic").IsPlaying());
}

// The home scene's music switch sits beside its sound switch and shows its marker while off.
TEST_F(SoundSettingsTest, TheHomeScenesMusicSwitch) {
    StartUp();
    ASSERT_TRUE(game.Runtime().LoadSceneNow("Home").Ok());
    game.StepFrames(2);
    auto* marker = game.Get("Canvas/BtnMusic/MusicOnOff").GetComponent<engine::Image>();
    EXPECT_FALSE(marker->Enabled()) << "a new player's music is on";
    game.Tap("Canvas/BtnMusic");
    EXPECT_EQ(SoundManager::musicOn, 0);
    EXPECT_TRUE(marker->Enabled());
    EXPECT_FALSE(Source("gameplayMusic").IsPlaying());
    EXPECT_EQ(game.Settings().GetInt("MusicOn", -1), 0);
}

} // namespace
} // namespace tidytest
