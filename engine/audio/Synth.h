// The sound synthesizer: reads a clip description (the format is in Audio.h) into a score of
// notes, and renders a score into samples. Headless runs only read the score, for its length.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Result.h"

namespace engine {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct SynthNote {
    Wave wave = Wave::Sine;
    double start = 0, duration = 0;     // seconds
    float frequency = 440, glideTo = 0; // Hz; glideTo 0: no glide
    float attack = 0.005f, decay = 0, sustain = 1, release = 0.02f;
    float volume = 1;
    float duty = 0.5f;
};

struct SynthScore {
    std::vector<SynthNote> notes;
    double seconds = 0;
    float volume = 1;
};

inline constexpr int SynthSampleRate = 44100;

// Errors name the place: "<where>: notes/2: unknown wave 'sawtooth' (...)".
Result<SynthScore> ParseSynth(const nlohmann::json& description, std::string_view where);
// Mono samples at SynthSampleRate, the score's length.
std::vector<int16_t> RenderSynth(const SynthScore& score);

// A note name ("A4", "C#5", "Bb2") as Hz; 0 when it is none.
float NoteFrequency(std::string_view name);

} // namespace engine
