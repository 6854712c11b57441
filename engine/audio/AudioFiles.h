// Lengths of sound files read from their headers, so that the null back end knows how long a
// clip plays without decoding it: WAV (PCM chunks) and Ogg (Vorbis or Opus, the last page's
// granule position).
#pragma once

#include <filesystem>

#include "engine/base/Result.h"

namespace engine {

// Seconds of sound in the file; the error names the file and what is wrong with it.
Result<double> SoundFileSeconds(const std::filesystem::path& file);

} // namespace engine
