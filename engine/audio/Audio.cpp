/*
 * Passes a source's calls on to the runtime's AudioSystem, which keeps the voices, and reads clip
 * fields through that system's cache.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

void AudioSource::Play() { GetRuntime().Service<AudioSystem>().Play(*this); }

void AudioSource::Stop() {
    // Without a voice there is nothing to stop, so the audio system is not even asked for.
    if (voice_) GetRuntime().Service<AudioSystem>().Stop(*this);
}

bool AudioSource::IsPlaying() const { return voice_ && GetRuntime().Service<AudioSystem>().IsPlaying(*this); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
// After OnDisable this finds no voice and does nothing.
void AudioSource::OnDestroy() { Stop(); }

bool FieldCodec<AudioClipRef>::Read(const nlohmann::json& j, AudioClipRef& out, LoadContext& ctx) {
    if (j.is_null()) {
        // Null is a valid value meaning no clip.
        out.reset();
        return true;
    }
    if (!j.is_string()) {
        ctx.Error("expected an audio clip path, found " + JsonKindName(j));
        return false;
    }
    auto clip = ctx.GetRuntime().Service<AudioSystem>().TryLoadClip(j.get<std::string>());
    if (!clip) {
        ctx.Error(clip.Message());
        return false;
    }
    out = clip.Value();
    return true;
}

AudioClipRef LoadAudioClip(std::string_view path) { return Engine().Service<AudioSystem>().LoadClip(path); }

} // namespace engine
