// The built-in player: plays the room on screen through the same raw pointer events a person
// makes, at a human pace (a gesture about every 0.7 s, drags that take time). It cleans dirt with
// the matching tool, drags things to a free end anchor (main or alternative) and rubbish to the
// bin, taps what turns, changes or goes away once what it waits for is in, and leaves holders for
// after their contents. On a first start it follows the tutorial: it waits for each demonstration
// and makes the move the hand showed. It stops when the level ends and tells how it went, and gives
// up when the room accepts none of its moves for a long stretch.
#pragma once

#include <iosfwd>
#include <optional>
#include <map>
#include <set>
#include <string>

#include "engine/base/Math.h"
#include "engine/core/Runtime.h"

namespace app {

class Autoplay : public engine::EngineSystem {
public:
    // `narrate`: where to say what it does (null: silent).
    Autoplay(engine::Runtime& runtime, std::ostream* narrate);
    ~Autoplay() override;
    void DispatchInput(engine::Runtime& runtime) override;

    struct Outcome {
        bool over = false; // the level has ended, or the player gave up
        bool won = false;
        bool gaveUp = false; // no move was accepted for GiveUpSeconds
        int tasksDone = 0, totalTasks = 0;
        int timeLeft = 0;
        int gestures = 0;
    };
    const Outcome& Result() const { return outcome_; }
    std::string Summary() const;
    // How the player ends a run: when it gave up, a line on `err` and ExitFailure, else 0.
    int ExitCode(std::ostream& err) const;

    static constexpr float GesturePause = 0.7f; // seconds between gestures
    static constexpr float DragSeconds = 0.45f; // how long a drag takes
    static constexpr float WatchSeconds = 1.0f; // how long it watches the hand before a tutorial move
    static constexpr double GiveUpSeconds = 60; // of room time without an accepted move

private:
    struct Gesture {
        bool drag = false;
        engine::Vec3 from, to; // world points
        std::string what;      // for the narration and for giving up on a gesture that fails
    };
    std::optional<Gesture> Choose();
    // While the tutorial runs: the move it waits for, or none during a demonstration.
    std::optional<Gesture> TutorialMove() const;
    bool Busy() const;
    void Begin(const Gesture& g);
    void Say(const std::string& line) const;
    engine::Vec2 Screen(engine::Vec3 world) const;
    void CheckEnd();

    engine::Runtime& runtime_;
    std::ostream* narrate_;
    Outcome outcome_;
    enum class Phase { Idle, Dragging, Resting } phase_ = Phase::Idle;
    double restUntil_ = 0;
    Gesture current_;
    int dragFrame_ = 0, dragFrames_ = 0;
    std::map<std::string, int> attempts_;
    int lastCompleted_ = -1;
    int watchedStep_ = -1; // the tutorial step being watched, and since when
    double watchedSince_ = 0;
    int progressSeen_ = -1;
    int64_t lastProgressMicros_ = -1; // when a move was last accepted (or the room began)
};

} // namespace app
