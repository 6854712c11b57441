/*
 * Turns JSON sound descriptions into scores with ParseSynth, renders them with RenderSynth and
 * measures the 16-bit samples. Rms stands for loudness and ZeroCrossings for pitch, so the tests
 * check windows of time against tolerances and do not compare exact samples. Windows stay slightly
 * inside a note or rest where the fades at its ends would disturb the reading.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Synth.h"

namespace tidytest {
namespace {

using nlohmann::json;

// Loudness between two moments in seconds, scaled so that a full square wave gives about 1 and a
// full sine about 0.71. The window must lie within the samples and hold at least one, as the sum
// is divided by its length.
double Rms(const std::vector<int16_t>& s, double from, double to) {
    auto a = static_cast<size_t>(from * engine::SynthSampleRate), b = static_cast<size_t>(to * engine::SynthSampleRate);
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(b - a)) / 32767.0;
}

// A plain wave changes sign twice in each cycle, so the count is about 2 * frequency * seconds:
// 440 Hz over 0.2 s gives 176. Zero counts as positive, so silence has no crossings.
int ZeroCrossings(const std::vector<int16_t>& s, double from, double to) {
    auto a = static_cast<size_t>(from * engine::SynthSampleRate), b = static_cast<size_t>(to * engine::SynthSampleRate);
    int n = 0;
    for (size_t i = a + 1; i < b; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

TEST(SynthTest, NotesFollowEachOtherOrStartWhereTheySayAtTheirPitch) {
    auto score = engine::ParseSynth(json::parse(R"({"notes": [
        {"wave": "sine", "freq": 440, "dur": 0.2},
        {"wave": "square", "note": "A5", "dur": 0.1, "volume": 0.5},
        {"wave": "noise", "freq": 4000, "dur": 0.1, "at": 0.5}]})"),
                                    "Click.synth.json");
    ASSERT_TRUE(score.Ok()) << score.Message();
    // The first two notes follow each other and end at 0.3 s; the noise starts at 0.5 s and lasts
    // 0.1 s, which makes 0.6 s.
    EXPECT_DOUBLE_EQ(score.Value().seconds, 0.6);
    auto samples = engine::RenderSynth(score.Value());
    ASSERT_EQ(samples.size(), static_cast<size_t>(0.6 * engine::SynthSampleRate));

    EXPECT_GT(Rms(samples, 0.02, 0.18), 0.6) << "a full sine";
    EXPECT_NEAR(ZeroCrossings(samples, 0.0, 0.2), 2 * 440 * 0.2, 4) << "at 440 Hz";
    EXPECT_NEAR(ZeroCrossings(samples, 0.2, 0.3), 2 * 880 * 0.1, 4) << "A5 an octave up";
    EXPECT_NEAR(Rms(samples, 0.21, 0.29), 0.5, 0.05) << "a square at half volume";
    EXPECT_EQ(Rms(samples, 0.31, 0.49), 0.0) << "silence until the noise starts at 0.5";
    EXPECT_GT(Rms(samples, 0.52, 0.58), 0.2);
    // Fades at both ends: no note starts or stops with a click.
    EXPECT_LT(std::abs(samples.front()), 200);
    EXPECT_LT(std::abs(samples[static_cast<size_t>(0.2 * engine::SynthSampleRate) - 1]), 2000);
}

TEST(SynthTest, GlidesEnvelopesAndTracksShapeTheSound) {
    auto glide = engine::ParseSynth(json::parse(R"({"notes": [{"freq": 200, "to": 800, "dur": 1.0,
        "attack": 0.1, "decay": 0.2, "sustain": 0.25, "release": 0.2}]})"),
                                    "Swish");
    ASSERT_TRUE(glide.Ok()) << glide.Message();
    auto g = engine::RenderSynth(glide.Value());
    EXPECT_LT(ZeroCrossings(g, 0.0, 0.2), ZeroCrossings(g, 0.8, 1.0)) << "the pitch rises";
    // The attack ends at 0.1 s and the decay at 0.3 s, so the first window sits at the peak and
    // the second on the sustain level of 0.25.
    EXPECT_GT(Rms(g, 0.1, 0.12), 3 * Rms(g, 0.4, 0.6)) << "the decay falls to the sustain level";
    EXPECT_LT(Rms(g, 0.97, 1.0), Rms(g, 0.4, 0.6)) << "the release fades out";

    // 120 beats a minute: half a second a beat; tokens of half a beat, ":2" doubles one.
    auto tune = engine::ParseSynth(json::parse(R"({"bpm": 120, "tracks": [
        {"wave": "triangle", "beat": 0.5, "notes": "C4 - | E4:2", "repeat": 2, "legato": 1}]})"),
                                   "Tune");
    ASSERT_TRUE(tune.Ok()) << tune.Message();
    // C4, the rest and E4:2 take 1 + 1 + 2 tokens of 0.25 s, which is 1 s, and the repeat makes it
    // 2 s. The bar sign takes no time.
    EXPECT_DOUBLE_EQ(tune.Value().seconds, 2.0);
    // Rests leave gaps but make no notes, so two notes played twice give four.
    ASSERT_EQ(tune.Value().notes.size(), 4u);
    auto t = engine::RenderSynth(tune.Value());
    EXPECT_GT(Rms(t, 0.02, 0.23), 0.3);
    EXPECT_EQ(Rms(t, 0.26, 0.49), 0.0) << "the rest";
    EXPECT_GT(Rms(t, 0.52, 0.98), 0.3) << "E4 for a whole beat";
    EXPECT_EQ(Rms(t, 1.26, 1.49), 0.0) << "the repeat has its rest too";

    // A track's own frequency holds for every token: a hi-hat of noise on the beat.
    auto hats = engine::ParseSynth(
        json::parse(R"({"tracks": [{"wave": "noise", "freq": 8000, "notes": "C4 - C4 -"}]})"), "Hats");
    ASSERT_TRUE(hats.Ok()) << hats.Message();
    ASSERT_EQ(hats.Value().notes.size(), 2u);
    EXPECT_EQ(hats.Value().notes[1].frequency, 8000);

    auto loop = engine::ParseSynth(json::parse(R"({"length": 4, "notes": [{"freq": 300, "dur": 1}]})"), "Loop");
    ASSERT_TRUE(loop.Ok());
    EXPECT_DOUBLE_EQ(loop.Value().seconds, 4.0) << "a loop keeps its bar length";
}

TEST(SynthTest, BadDescriptionsNameTheFileAndThePlace) {
    struct Case {
        const char* description;
        const char* expected;
    };
    // Places count from 0, so notes/1 is the second note. The long track asks for 64 * 4 * 1000 =
    // 256000 beats. The misspelt "durr" must be refused by name, not ignored.
    const Case cases[] = {
        {R"({"notes": [{"freq": 440, "dur": 0.1}, {"wave": "sawtooth", "dur": 0.1}]})",
         "notes/1: wave: unknown wave 'sawtooth'"},
        {R"({"notes": [{"note": "H4", "dur": 0.1}]})", "notes/0: note: 'H4' is no note"},
        {R"({"notes": [{"freq": 440}]})", "notes/0: dur:"},
        {R"({"notes": [{"freq": -5, "dur": 1}]})", "notes/0: freq:"},
        {R"({"tracks": [{"notes": "C4 X9"}]})", "tracks/0: notes: 'X9' is no note"},
        {R"({"tracks": [{"notes": "C4:0"}]})", "tracks/0: notes: 'C4:0'"},
        {R"({"tracks": [{"beat": 64, "notes": "C4 C4 C4 C4", "repeat": 1000}]})",
         "tracks/0: the sound is longer than 300 s"},
        {R"({"notes": []})", "silent"},
        {R"({"volume": 3, "notes": [{"freq": 440, "dur": 0.1}]})", "volume:"},
        {R"([1, 2])", "a sound description is an object"},
        {R"({"notes": [{"freq": 440, "durr": 0.1}]})", "notes/0: unknown key 'durr'"},
    };
    for (const Case& c : cases) {
        auto score = engine::ParseSynth(json::parse(c.description), "Bad.synth.json");
        ASSERT_FALSE(score.Ok()) << c.description;
        // rfind with position 0 can match only at the very start, so this checks that the message
        // begins with the file name.
        EXPECT_EQ(score.Message().rfind("Bad.synth.json: ", 0), 0u) << score.Message();
        EXPECT_NE(score.Message().find(c.expected), std::string::npos) << score.Message();
    }
}

TEST(SynthTest, NoteNamesGiveEqualTemperedFrequencies) {
    EXPECT_FLOAT_EQ(engine::NoteFrequency("A4"), 440);
    EXPECT_NEAR(engine::NoteFrequency("C4"), 261.63, 0.01);
    EXPECT_FLOAT_EQ(engine::NoteFrequency("A#4"), engine::NoteFrequency("Bb4"));
    EXPECT_NEAR(engine::NoteFrequency("E2"), 82.41, 0.01);
    // 0 is the answer for a name that is no note, which no real pitch can be confused with.
    for (const char* bad : {"", "A", "H4", "C#", "Cx4", "C44", "4C"}) EXPECT_EQ(engine::NoteFrequency(bad), 0) << bad;
}

} // namespace
} // namespace tidytest
