// TEMPORARY: silent audio sources so that main links while the audio work is on its branch.
// That branch deletes this file.
#include "engine/audio/Audio.h"

namespace engine {
void AudioSource::Play() {}
void AudioSource::Stop() {}
bool AudioSource::IsPlaying() const { return false; }
void AudioSource::Awake() {}
void AudioSource::OnDisable() {}
void AudioSource::OnDestroy() {}
} // namespace engine

#include "engine/data/Assets.h"
#include "engine/data/Registry.h"
#include "engine/core/Runtime.h"

namespace engine {
bool FieldCodec<AudioClipRef>::Read(const nlohmann::json& j, AudioClipRef& out, LoadContext& ctx) {
    if (!j.is_string()) return ctx.Error("expected a clip path"), false;
    auto clip = std::make_shared<AudioClip>();
    clip->path = j.get<std::string>();
    out = clip;
    return true;
}
void RegisterAudioComponents(ComponentRegistry& r) {
    r.Register<AudioSource>("AudioSource").Field("clip", &AudioSource::clip).Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop).Field("mute", &AudioSource::mute).Field("playOnAwake", &AudioSource::playOnAwake)
        .Method("Play", &AudioSource::Play).Method("Stop", &AudioSource::Stop);
}
} // namespace engine
