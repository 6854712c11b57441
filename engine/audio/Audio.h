// Audio clips and sources. A clip is a WAV or OGG file (resources/<path>.wav / .ogg) or is made by
// the synthesizer from a short description (resources/<path>.synth.json); a file beside the
// description replaces it. Sources play through the audio back end: the SDL mixer in a window, or
// the null back end (headless, or when no device opens), which keeps time so that IsPlaying holds
// for the clip's length.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/FieldCodec.h"

namespace engine {

struct AudioClip {
    std::string path;
    float seconds = 0;
    int sampleRate = 44100;
    std::vector<int16_t> samples;  // mono, for generated clips
    std::string file;              // for clips read from a file
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    bool HasClip() const { return clip != nullptr; }
    // From the start.
    void Play();
    void Stop();
    bool IsPlaying() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    int channel = -1; // the back end's voice while playing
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
