// Every sound of the game, rendered by the synthesizer, is listened to for gaps: a clip sounds
// from its start, and no stretch of it (a loop's included, over its seam) goes quiet for longer
// than a short rest. A loop that outlasts its melody goes quiet until it starts again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/audio/Synth.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

using nlohmann::json;

constexpr double Window = 0.05;    // seconds a loudness is taken over
constexpr double QuietShare = 0.1; // of the clip's loudest window: below it is quiet (ticks alone are)
constexpr double LongestRest = 0.25, LongestLeadIn = 0.03;

// The longest run of quiet windows (over the seam for a loop), and how many quiet windows lead in.
struct Quiet {
    double longest = 0, leadIn = 0;
};
Quiet QuietOf(const std::vector<int16_t>& samples, bool loop) {
    const size_t n = static_cast<size_t>(Window * engine::SynthSampleRate);
    std::vector<double> loudness;
    for (size_t at = 0; at + n <= samples.size(); at += n) {
        double sum = 0;
        for (size_t i = at; i < at + n; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        loudness.push_back(std::sqrt(sum / static_cast<double>(n)));
    }
    const double loudest = loudness.empty() ? 0 : *std::max_element(loudness.begin(), loudness.end());
    std::vector<bool> quiet;
    for (double l : loudness) quiet.push_back(l < QuietShare * loudest);
    Quiet q;
    size_t lead = 0;
    while (lead < quiet.size() && quiet[lead]) ++lead;
    q.leadIn = static_cast<double>(lead) * Window;
    const size_t count = quiet.size(), laps = loop ? 2 : 1;
    size_t run = 0, longest = 0;
    for (size_t i = 0; i < count * laps; ++i) {
        run = quiet[i % count] ? run + 1 : 0;
        longest = std::max(longest, std::min(run, count));
    }
    q.longest = static_cast<double>(longest) * Window;
    return q;
}

// The clips the scenes' audio sources loop.
std::set<std::string> LoopedClips() {
    std::set<std::string> loops;
    std::function<void(const json&)> walk = [&](const json& j) {
        if (j.is_object()) {
            if (j.value("type", "") == "AudioSource" && j.value("loop", false) && j.contains("clip"))
                loops.insert(j["clip"].get<std::string>());
            for (const auto& item : j.items()) walk(item.value());
        } else if (j.is_array()) {
            for (const json& e : j) walk(e);
        }
    };
    for (const auto& scene : std::filesystem::directory_iterator(GameAssets() / "scenes"))
        walk(json::parse(std::ifstream(scene.path())));
    return loops;
}

TEST(SoundClipsTest, NoClipGoesQuietAndLoopsAreAsLongAsTheirMelody) {
    const json catalogue = json::parse(std::ifstream(GameAssets() / "resources/Sounds.catalog.json"));
    const std::set<std::string> loops = LoopedClips();
    ASSERT_TRUE(loops.contains("Sounds/GameplayMusic")) << "the scenes' looped clips were read";
    ASSERT_FALSE(catalogue["synth"].empty());
    for (const auto& [name, description] : catalogue["synth"].items()) {
        SCOPED_TRACE(name);
        auto score = engine::ParseSynth(description, name);
        ASSERT_TRUE(score) << score.Message();
        const bool loop = loops.contains("Sounds/" + name);
        const Quiet q = QuietOf(engine::RenderSynth(score.Value()), loop);
        EXPECT_LE(q.leadIn, LongestLeadIn) << "it sounds at once";
        EXPECT_LE(q.longest, LongestRest) << (loop ? "the loop goes quiet" : "the clip goes quiet") << " for "
                                          << q.longest << " s of " << score.Value().seconds << " s";
    }
}

} // namespace
} // namespace tidytest
