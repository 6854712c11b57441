// The level's countdown: once a second while the room is not paused, shown as minutes and
// seconds, blinking with the countdown sound in the last ten seconds; asks once, at 3 seconds,
// whether a rewarded video could buy more time; tells the room when the time has run out.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace game {

class GameTimer : public engine::Component {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    engine::Ref<engine::Text> txtTimeLeft;
    engine::Ref<engine::Animator> animTimeLeft;
    bool bTestWatchVideo3Sec = false;

    void Start() override;
    void TimerTick();
    void StopTimer();

    // 285 -> "4:45", 9 -> "0:09".
    static std::string Format(int seconds);

private:
    void Show();
};

} // namespace game
