// Seedable random numbers; one generator per runtime so that a seed replays a run.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed) : engine_(seed), seed_(seed) {}
    // A whole number from min to max - 1, each equally likely; min when the range is empty.
    int Range(int min, int maxExclusive);
    // A float from min to max.
    float Range(float min, float max);
    float Value() { return Range(0.0f, 1.0f); }
    uint64_t Seed() const { return seed_; }

private:
    std::mt19937_64 engine_;
    uint64_t seed_;
};

} // namespace engine
