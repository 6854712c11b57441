// Frame time. Game time is kept in whole microseconds so that waits add up exactly
// ("ten steps of 0.02 s" is ten frames at a 0.02 s step).
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr int64_t MicrosPerSecond = 1'000'000;
    static int64_t ToMicros(float seconds);

    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    // Scaled game time since start, in seconds and in microseconds.
    double Seconds() const { return static_cast<double>(scaledMicros_) / MicrosPerSecond; }
    int64_t ScaledMicros() const { return scaledMicros_; }
    int64_t UnscaledMicros() const { return unscaledMicros_; }
    uint64_t FrameCount() const { return frameCount_; }

    void BeginFrame(int64_t dtMicros);

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    int64_t scaledMicros_ = 0;
    int64_t unscaledMicros_ = 0;
    uint64_t frameCount_ = 0;
};

} // namespace engine
