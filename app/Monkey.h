// A restless player: seeded random taps, drags, back-key presses and long pauses, mostly on items
// and tools, some on buttons (often in quick bursts of taps 0 to 0.2 s apart, as a person makes
// them) and empty space, across level ends, replays and scene loads. After
// every event it checks what must always hold: no task counted twice (completed never above the
// total, never lowered within a level), no tool count below zero, at most one tool out, no item
// at rest outside the room's borders, a readable settings file, "LastLevel" never lowered, a
// room never without a move it would take for longer than the tutorial's own waits, and never
// paused or blocked for more than 8 s with no pop-up, advertisement or hint shown; never two
// pop-ups open at once, no back-key entry for a pop-up that is closed, a level's end pop-up only
// over a paused room (and "Time is up" only with no time left), and a level clock that does not
// count while a pop-up, an advertisement or the tutorial holds the room.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace game {
class RoomScene;
}

namespace app {

class Monkey : public engine::EngineSystem {
public:
    // `skill`: how often a drag goes where the thing belongs (0 to 1).
    Monkey(engine::Runtime& runtime, uint64_t seed, int events, double skill = 0.4);
    ~Monkey() override;
    void DispatchInput(engine::Runtime& runtime) override;

    bool Done() const { return sent_ >= events_; }
    int EventsSent() const { return sent_; }
    // Broken rules, each naming the event after which it was seen; empty when all held.
    const std::vector<std::string>& Failures() const { return failures_; }
    int ScenesLoaded() const { return loads_; }
    int LevelsEnded() const { return levelEnds_; }

private:
    void Next();
    void Check();
    void CheckPopUps();
    void CheckClock();
    void CheckRoomTakesMoves();
    bool RoomTakesMoves() const;
    game::RoomScene* Room() const;
    bool RoomBlocked() const;
    bool SomethingShown() const;
    void Fail(const std::string& what);
    engine::Vec2 Screen(engine::Vec3 world) const;
    engine::Vec3 RandomWorldPoint();
    template <class T>
    T* Pick(const std::vector<T*>& from) {
        return from.empty() ? nullptr : from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng_)];
    }

    engine::Runtime& runtime_;
    std::mt19937_64 rng_;
    int events_;
    double skill_;
    int sent_ = 0;
    double nextAt_ = 0;
    bool dragging_ = false;
    bool away_ = false; // the window lost its focus with the last gesture
    engine::Vec2 dragFrom_, dragTo_;
    int dragFrame_ = 0, dragFrames_ = 0;

    std::vector<std::string> failures_;
    std::string lastScene_;
    engine::Ref<engine::Object> sceneCamera_;
    int loads_ = 0, levelEnds_ = 0;
    int lastCompleted_ = 0;
    int maxStoredLevel_ = 1;
    bool ended_ = false;
    bool freshLevel_ = true;
    int lastTimeLeft_ = 0;
    bool roomHeld_ = false;
    double lastTakingMoves_ = 0;
    bool stallReported_ = false;
    double lastFree_ = 0;
    bool heldReported_ = false;
    int burst_ = 0; // taps left in the current burst
    bool endReported_ = false;
};

} // namespace app
