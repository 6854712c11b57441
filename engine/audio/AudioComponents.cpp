/*
 * Registers AudioSource under its name with the fields and methods that can be reached by name;
 * the private voice number is left out, being run-time state.
 */
#include "engine/audio/Audio.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/Registry.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

} // namespace engine
