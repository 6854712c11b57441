// The SDL_mixer audio back end. Back-end internal: the audio system opens it for a window.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"

namespace engine {

// Null, with the reason, when no sound device opens.
std::unique_ptr<AudioBackend> OpenMixerBackend(std::string& error);

} // namespace engine
