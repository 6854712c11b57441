#include "engine/base/Random.h"

namespace engine {

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Rejection sampling keeps every value equally likely and the sequence the same on every library.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do { r = engine_(); } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float Random::Range(float min, float max) {
    double unit = static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
    return static_cast<float>(min + (max - min) * unit);
}

} // namespace engine
