// What testers and bug reports use to drive the real program from outside: a script of pointer
// and key gestures (--script), a state dump at exit (--dump) and settings written before the first
// scene (--set KEY=VALUE).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Math.h"
#include "engine/base/Result.h"
#include "engine/core/Runtime.h"

namespace app {

// A target: an object path from the scene root ("ImageBG/Room1/E8"), an object name, or a world point.
using ScriptTarget = std::variant<std::string, engine::Vec2>;

struct ScriptStep {
    enum class Kind { Wait, Tap, Drag, Key } kind;
    float seconds = 0;
    ScriptTarget target;
    ScriptTarget to;
    std::string text; // the step as written, for messages
};

// Reads and checks a whole script; the error names the step.
engine::Result<std::vector<ScriptStep>> ParseScript(const nlohmann::json& script);
engine::Result<std::vector<ScriptStep>> LoadScript(const std::filesystem::path& file);

// Where a target is on the reference screen (origin lower left); nothing when it is not there.
std::optional<engine::Vec2> ScreenPointOf(engine::Runtime& runtime, const ScriptTarget& target);

// Plays a script through the same raw pointer and key events a person makes, one frame at a time.
class ScriptPlayer : public engine::EngineSystem {
public:
    ScriptPlayer(engine::Runtime& runtime, std::vector<ScriptStep> steps);
    ~ScriptPlayer() override;
    void DispatchInput(engine::Runtime& runtime) override;
    bool Done() const { return next_ >= steps_.size() && phase_ == Phase::Idle; }
    // Set when a step's target could not be found; the run should stop with it.
    const std::string& Failure() const { return failure_; }

private:
    enum class Phase { Idle, Waiting, Dragging };
    bool StartStep(const ScriptStep& step);
    std::optional<engine::Vec2> ScreenPoint(const ScriptTarget& target) const;

    engine::Runtime& runtime_;
    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    Phase phase_ = Phase::Idle;
    double waitUntil_ = 0;
    engine::Vec2 from_, to_;
    int dragFrame_ = 0, dragFrames_ = 0;
    std::string failure_;
};

// "KEY=VALUE": an integer when VALUE parses as one, else text.
engine::Result<void> ApplySetting(engine::Runtime& runtime, const std::string& assignment);

nlohmann::json DumpState(engine::Runtime& runtime);
engine::Result<void> WriteDump(engine::Runtime& runtime, const std::filesystem::path& file);

} // namespace app

namespace app {
struct Options;

// The testers' flags around a run: settings and the ads' fill before the first scene, the script
// during it, the dump at its end.
class TesterHooks {
public:
    // Returns an exit code: 0 to go on.
    int Prepare(engine::Runtime& runtime, const Options& options);
    // With no time limit a scripted run ends a second after its last step.
    bool ScriptFinished(const engine::Runtime& runtime);
    bool Failed() const { return player_ && !player_->Failure().empty(); }
    int Finish(engine::Runtime& runtime, const Options& options);

private:
    std::unique_ptr<ScriptPlayer> player_;
    double doneAt_ = -1;
};
} // namespace app
