// Audio clips and sources. A clip is a WAV or OGG file (resources/<path>.wav / .ogg) or is made by
// the synthesizer from a short description (resources/<path>.synth.json, or a "synth" catalogue
// entry); a file beside the description replaces it. Sources play through the runtime's audio
// back end (AudioSystem.h): the SDL mixer in a window, or the null back end (headless, or when no
// device opens), which keeps time so that IsPlaying holds for the clip's length.
//
// A synth description, all times in seconds:
//   {"volume": 0.8,            the whole clip (default 1)
//    "length": 2.0,            default: until the last note ends; a music loop sets its bar length
//    "bpm": 120,               tempo of the tracks' beats (default 120)
//    "notes": [                one after another, unless a note says where it starts ("at")
//      {"wave": "square", "freq": 660, "to": 990, "dur": 0.08, "attack": 0.005, "decay": 0.03,
//       "sustain": 0.5, "release": 0.03, "volume": 0.6},
//      {"wave": "noise", "freq": 3000, "dur": 0.2, "at": 0.05, "volume": 0.3}],
//    "tracks": [               voices of a tune, each starting at its "at" (default 0)
//      {"wave": "triangle", "volume": 0.5, "beat": 0.5, "notes": "C4 E4 G4 E4 | C4:2 - G3:0.5",
//       "repeat": 2, "legato": 0.9, "release": 0.05}]}
// A note: "wave" sine, square, triangle, saw or noise (default sine); "freq" in Hz or "note" by
// name ("A4", "F#3", "Bb2"); "to" glides to another frequency (Hz or name) over the note; "dur"
// its length (the release fades inside it); an ADSR envelope ("attack", "decay", "sustain" level,
// "release"); "volume" 0 to 1; "duty" of a square wave (default 0.5). Noise changes value at "freq"
// times a second (default every sample), so a low "freq" rumbles and a glide swishes.
// A track takes the same sound fields and a "notes" text: note names or Hz, "-" a rest, ":n" a
// length in beats times n, "|" only for reading; "beat" is each token's length in beats
// (default 1), "legato" the part of it the note sounds (default 0.9), "repeat" how often; a
// track's "freq" plays every token at that pitch (noise percussion: the tokens are the rhythm).
// Unknown keys are errors ("//" is a comment).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

struct AudioClip {
    std::string path;
    float seconds = 0;
    int sampleRate = 44100;
    std::vector<int16_t> samples;          // mono; generated clips rendered ahead of time
    std::string file;                      // for clips read from a file
    const nlohmann::json* synth = nullptr; // a description, rendered when a device needs samples
    std::string origin;                    // where the clip came from, for messages
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// Plays a clip. Volume and mute apply at once, also while playing; loop is taken at Play.
// Play-on-awake sources start whenever they become enabled. Disabling or destroying a source
// stops it.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    bool HasClip() const { return clip != nullptr; }
    // From the start (a playing source starts over).
    void Play();
    void Stop();
    bool IsPlaying() const;
    float EffectiveVolume() const { return mute ? 0.0f : (volume < 0 ? 0.0f : (volume > 1 ? 1.0f : volume)); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    int voice_ = 0; // the back end's voice while playing; 0: none
};

template <>
struct FieldCodec<AudioClipRef> {
    static const char* Kind() { return "audio clip"; }
    static bool Read(const nlohmann::json& j, AudioClipRef& out, LoadContext& ctx);
    static nlohmann::json Write(const AudioClipRef& c) { return c ? nlohmann::json(c->path) : nlohmann::json(nullptr); }
};

// The current runtime's clip by path (null and logged when missing).
AudioClipRef LoadAudioClip(std::string_view path);

} // namespace engine
