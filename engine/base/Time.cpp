/*
 * Advances the frame clock, with a negative step counted as zero.
 */
#include "engine/base/Time.h"

#include <cmath>

namespace engine {

int64_t Time::ToMicros(float seconds) {
    return static_cast<int64_t>(std::llround(static_cast<double>(seconds) * MicrosPerSecond));
}

void Time::BeginFrame(int64_t dtMicros) {
    if (dtMicros < 0) dtMicros = 0;
    // Rounded to whole microseconds before it is added, and deltaTime_ is taken from the rounded
    // value, so both describe the same step.
    auto scaled = static_cast<int64_t>(std::llround(static_cast<double>(dtMicros) * timeScale_));
    unscaledMicros_ += dtMicros;
    scaledMicros_ += scaled;
    unscaledDeltaTime_ = static_cast<float>(dtMicros) / MicrosPerSecond;
    deltaTime_ = static_cast<float>(scaled) / MicrosPerSecond;
    ++frameCount_;
}

} // namespace engine
