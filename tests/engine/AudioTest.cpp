/*
 * Checks how audio sources play, loop, stop and change volume on the null back end, and how clips
 * load or fail with a message. Most tests put a source with a clip on a new object, step frames of
 * 20 ms and read the playing flag or the volume the audio system reports. Play, Stop and enabling
 * show their effect at once, while changes to volume or mute during play are read after one more
 * frame. The WAV test builds its own asset folder and must fill it before it creates the game.
 */
#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "tests/engine/EngineTest.h"

namespace tidytest {
namespace {

using AudioTest = EngineTest;

// The component is added before its clip is set, so on an active object it is already enabled
// while still empty. The source stays silent until Play is called or it is enabled again with
// playOnAwake set.
engine::AudioSource& MakeSource(engine::Object& o, const char* clip, bool loop = false) {
    auto* source = o.AddComponent<engine::AudioSource>();
    source->clip = engine::LoadAudioClip(clip);
    source->loop = loop;
    return *source;
}

TEST_F(AudioTest, NullBackEndPlaysForTheClipsLengthLoopsUntilStoppedAndRestartsOnPlay) {
    auto& audio = rt().Service<engine::AudioSystem>();
    EXPECT_STREQ(audio.BackendName(), "null");
    // Two notes of 0.2 s and 0.3 s: half a second, which is 25 frames of 20 ms.
    auto& once = MakeSource(Make("Once"), "Sounds/Half");
    ASSERT_TRUE(once.HasClip());
    EXPECT_FLOAT_EQ(once.clip->seconds, 0.5f);
    auto& looped = MakeSource(Make("Looped"), "Sounds/Half", true);
    once.Play();
    looped.Play();
    // 24 frames are 0.48 s, just short of the clip's 0.5 s; the next frame reaches it.
    game.StepFrames(24);
    EXPECT_TRUE(once.IsPlaying());
    game.StepFrames(1);
    EXPECT_FALSE(once.IsPlaying()) << "done after exactly its length";
    // Three seconds are six rounds of the clip.
    game.StepSeconds(3);
    EXPECT_TRUE(looped.IsPlaying()) << "a loop plays on";
    looped.Stop();
    EXPECT_FALSE(looped.IsPlaying());

    once.Play();
    game.StepFrames(20);
    once.Play(); // from the start again
    // 0.8 s have passed since the first Play but 0.4 s since the second, so the source still plays
    // only if the second call went back to the start.
    game.StepFrames(20);
    EXPECT_TRUE(once.IsPlaying());

    // Sound keeps real time: a game paused by time scale does not hold it.
    rt().GetTime().SetTimeScale(0);
    // Five frames take the restarted clip from 0.4 s to its end at 0.5 s. On scaled time it would
    // stay at 0.4 s and still be playing.
    game.StepFrames(5);
    EXPECT_FALSE(once.IsPlaying());
}

TEST_F(AudioTest, VolumeAndMuteApplyWhilePlayingAndAMutedSourceStillPlays) {
    auto& audio = rt().Service<engine::AudioSystem>();
    auto& source = MakeSource(Make("Music"), "Sounds/Half", true);
    source.volume = 0.5f;
    source.Play();
    EXPECT_FLOAT_EQ(audio.PlayingVolume(source), 0.5f);
    // Mute brings the reported volume to 0 without stopping the clip.
    source.mute = true;
    game.StepFrames(1);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(audio.PlayingVolume(source), 0.0f);
    source.mute = false;
    source.volume = 2; // clamped
    game.StepFrames(1);
    EXPECT_FLOAT_EQ(audio.PlayingVolume(source), 1.0f);
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabledAndDisablingOrDestroyingStops) {
    auto& o = Make("Jingle");
    // Switched off first, so that the clip and playOnAwake are in place before the source is
    // enabled for the first time.
    o.SetActive(false);
    auto& source = MakeSource(o, "Sounds/Half", true);
    source.playOnAwake = true;
    EXPECT_FALSE(source.IsPlaying());
    o.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    o.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    o.SetActive(true);
    EXPECT_TRUE(source.IsPlaying()) << "starts again each time it is enabled";
    // Here the component alone is switched off while its object stays active; that must stop the
    // sound too.
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, MissingAndDamagedClipsAreErrorsNamingThePathAndThePlace) {
    auto& audio = rt().Service<engine::AudioSystem>();
    auto missing = audio.TryLoadClip("Sounds/Nothing");
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.Message().find("Sounds/Nothing"), std::string::npos) << missing.Message();
    auto broken = audio.TryLoadClip("Sounds/Broken");
    ASSERT_FALSE(broken.Ok());
    // The message must lead to the fault inside the catalogue: the file, the second note (counted
    // from 0) and the value it rejects.
    EXPECT_NE(broken.Message().find("Sounds.catalog.json"), std::string::npos) << broken.Message();
    EXPECT_NE(broken.Message().find("notes/1"), std::string::npos) << broken.Message();
    EXPECT_NE(broken.Message().find("sawtooth"), std::string::npos) << broken.Message();
    EXPECT_FALSE(audio.TryLoadClip("../Sounds/Half").Ok()) << "a resource path never leaves the folder";

    auto& source = *Make("Silent").AddComponent<engine::AudioSource>();
    source.Play(); // no clip: nothing happens
    EXPECT_FALSE(source.IsPlaying());
}

// A WAV file of the given length, written the plain way (PCM, 16 bit, mono).
void WriteWav(const std::filesystem::path& file, int rate, int samples) {
    std::ofstream out(file, std::ios::binary);
    // The bytes go out in memory order, which is the little-endian order WAV needs on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size of all that follows this field: 36 for WAVE, the fmt chunk and the data header, 12
    // for the LIST chunk, and two bytes a sample. 33075 samples give 36 + 66150 + 12 = 66198.
    u32(36 + static_cast<uint32_t>(samples) * 2 + 12);
    out.write("WAVE", 4);
    out.write("LIST", 4); // a chunk readers must step over
    u32(4);
    out.write("INFO", 4);
    out.write("fmt ", 4);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    // Bytes per second: one channel of two-byte samples, so 22050 Hz gives 44100.
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(static_cast<uint32_t>(samples) * 2);
    std::vector<char> silence(static_cast<size_t>(samples) * 2, 0);
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

TEST(AudioFileTest, AWavBesideADescriptionReplacesItAndADamagedOneIsAnError) {
    TempDir assets;
    std::filesystem::create_directories(assets.Path() / "resources/Sounds");
    std::filesystem::create_directories(assets.Path() / "scenes");
    std::ofstream(assets.Path() / "project.json")
        << R"({"layers": ["Default"], "sortingLayers": ["Default"], "tags": []})";
    std::ofstream(assets.Path() / "resources/Sounds/Click.synth.json") << R"({"notes": [{"freq": 800, "dur": 0.05}]})";
    // 33075 samples at 22050 Hz last 1.5 s against the description's 0.05 s, so the length tells
    // which of the two was loaded.
    WriteWav(assets.Path() / "resources/Sounds/Click.wav", 22050, 33075);
    // This file ends inside its RIFF header.
    std::ofstream(assets.Path() / "resources/Sounds/Cut.wav") << "RIFF\x10\0\0\0WAVEfmt ";

    TestGameOptions o;
    o.game = false;
    o.assetsDir = assets.Path();
    TestGame game(o);
    auto& audio = game.Runtime().Service<engine::AudioSystem>();
    auto click = audio.TryLoadClip("Sounds/Click");
    ASSERT_TRUE(click.Ok()) << click.Message();
    EXPECT_FLOAT_EQ(click.Value()->seconds, 1.5f);
    EXPECT_FALSE(click.Value()->file.empty());
    auto cut = audio.TryLoadClip("Sounds/Cut");
    ASSERT_FALSE(cut.Ok());
    EXPECT_NE(cut.Message().find("Cut.wav"), std::string::npos) << cut.Message();
}

TEST_F(AudioTest, ScenesSetSourcesUpAndNameTheFileAndPlaceOfABadClip) {
    game.Load("Sound");
    auto* player = game.Get("Player").GetComponent<engine::AudioSource>();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->HasClip());
    EXPECT_TRUE(player->loop);
    EXPECT_TRUE(player->IsPlaying()) << "play on awake";
    // The volume comes from the scene file and already applies to a source that started by itself.
    EXPECT_FLOAT_EQ(rt().Service<engine::AudioSystem>().PlayingVolume(*player), 0.25f);
    engine::SendMessage(game.Get("Player"), "Stop");
    EXPECT_FALSE(player->IsPlaying());
    engine::SendMessage(game.Get("Player"), "Play");
    EXPECT_TRUE(player->IsPlaying());

    // One log line must hold all three parts; spread over several lines they would not tell an
    // author which clip belongs to which place.
    bool named = false;
    for (const auto& line : engine::Log::Lines())
        named = named || (line.text.find("Sound.json") != std::string::npos &&
                          line.text.find("/objects/1/components/0/clip") != std::string::npos &&
                          line.text.find("Sounds/Nothing") != std::string::npos);
    EXPECT_TRUE(named) << "the error names the file, the place and the clip";
}

} // namespace
} // namespace tidytest
