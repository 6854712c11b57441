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
