// Replays: a run recorded as one small JSON file (--record, the browser's "save a replay") and
// played again (--replay) to the same end. A recording holds what a run needs to come out the same
// again: the seed, the flags that shape the game, the settings at the start, each frame's time,
// every pointer, key and window event and every reading of the clock with its frame, checks of the
// game's state along the way and the state at the end. docs/REPLAYS.md describes the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Result.h"
#include "engine/core/OutsideEvents.h"
#include "engine/core/Runtime.h"

namespace engine {
class ScratchFolder;
}

namespace app {

struct Options;

using ReplayEvent = engine::OutsideEvent;

// A reading of the local clock: the frame it was read in (or before) and what it said, in the
// general form "MM/dd/yyyy HH:mm:ss".
struct ClockReading {
    uint64_t frame = 0;
    std::string reading;
};

// What shapes a run besides its input: the room it starts in, the ads' fill, the frame counter and
// the language. (The drivers that made the input are kept for the reader, not replayed.)
struct RecordedFlags {
    std::optional<int> room;
    std::string adsFill;
    bool fps = false;
    std::string language;
    nlohmann::json drivers = nlohmann::json::object(); // "monkey", "autoplay", "script", "window"
};

struct Recording {
    uint64_t seed = 0;
    RecordedFlags flags;
    nlohmann::json settings = nlohmann::json::object();    // the store before the first scene
    std::vector<std::pair<int64_t, uint64_t>> frameMicros; // runs of (frame time, frames)
    uint64_t frames = 0;
    std::vector<ReplayEvent> events;
    std::vector<ClockReading> clock;
    std::vector<std::pair<uint64_t, std::string>> checks; // (frame, digest of the state after it)
    nlohmann::json end;                                   // the state after the last frame
};

inline constexpr const char* ReplayFormat = "tidyrooms-replay";
inline constexpr int ReplayVersion = 1;
// A state check every this many frames.
inline constexpr uint64_t ReplayCheckFrames = 60;
// Hours of dragging without a pause; a recording that reaches it stops there, complete to that frame.
inline constexpr size_t MaxReplayEvents = 2'000'000;
inline constexpr size_t MaxClockReadings = 100'000;
inline constexpr std::uintmax_t MaxReplayFileBytes = std::uintmax_t{128} << 20;

std::string WriteRecording(const Recording& recording);
// A damaged or foreign text is an error that says what is wrong with it.
engine::Result<Recording> ReadRecording(std::string_view text);
engine::Result<Recording> LoadRecording(const std::filesystem::path& file);

// What a replay compares: the scene, the game's class-level state and the settings.
nlohmann::json ReplayState(engine::Runtime& runtime);
std::string StateDigest(const nlohmann::json& state);

// Hears a run as it goes and makes its recording. Made after the testers' settings, before the first
// scene; it stands between the game and the clock so that the clock's readings are kept.
class Recorder : public engine::OutsideEventTap, public engine::EngineSystem {
public:
    Recorder(engine::Runtime& runtime, const Options& options);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void Heard(const engine::OutsideEvent& event) override;
    void HeardClock(const std::string& reading);
    // After each frame: its time, and the state check when one is due.
    void AfterFrame(engine::Runtime& runtime) override;
    // The recording up to now, with the state now as its end; between two frames only.
    Recording Take() const;
    engine::Result<void> Write(const std::filesystem::path& file) const;

private:
    bool Full() const { return cut_.has_value(); }
    engine::Runtime& runtime_;
    Recording recording_;
    int64_t lastMicros_ = 0;
    std::optional<Recording> cut_; // the recording as it stood when it grew too long
};

// Plays a recording: the events of each frame go in before and during its step; the clock says what
// it said; along the way and at the end the state is compared with the recorded one.
class Replayer : public engine::EngineSystem {
public:
    Replayer(engine::Runtime& runtime, Recording recording);
    ~Replayer() override;
    Replayer(const Replayer&) = delete;
    Replayer& operator=(const Replayer&) = delete;

    // The frame time of the next frame.
    int64_t NextFrameMicros() const;
    void BeforeFrame(engine::Runtime& runtime) override;
    void DispatchInput(engine::Runtime& runtime) override;
    void AfterFrame(engine::Runtime& runtime) override;
    bool Done() const;
    // After the last frame: what the window sent after it (a close, a pause).
    void PlayLastEvents();
    // Compares the end with the recorded one. Says how it went on `out` (the same end) or `err`
    // (where the two first differ); 0, or ExitFailure.
    int Verdict(std::ostream& out, std::ostream& err);

private:
    void Apply(const engine::OutsideEvent& e);

    engine::Runtime& runtime_;
    Recording recording_;
    size_t next_ = 0;                                             // the next event
    size_t nextCheck_ = 0;                                        // the next state check
    size_t run_ = 0;                                              // the frame-time run of the next frame
    uint64_t runUsed_ = 0;                                        // frames of it played
    std::optional<std::pair<uint64_t, int64_t>> firstDifference_; // frame, game microseconds
};

// Reads --replay's file and turns `run` into the recorded run: its flags, and a save folder holding
// the recorded settings (a scratch folder unless --save-dir names an empty one). 0, or an exit code
// with its message on `err`.
int PrepareReplay(Options& run, std::optional<Recording>& recording, std::unique_ptr<engine::ScratchFolder>& scratch,
                  std::ostream& err);

} // namespace app
