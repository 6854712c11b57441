/*
 * Holds the event list that the test components share and makes those components known to a
 * registry by name. Fields, methods and routines are reachable by text only if they are listed
 * here, so a new member of a component needs its own entry.
 */
#include "tests/engine/TestComponents.h"

#include "engine/anim/Animator.h"

namespace tidytest {

std::vector<std::string>& Events() {
    // Created on the first call and kept until the process ends, so entries pile up across tests
    // unless someone clears them.
    static std::vector<std::string> events;
    return events;
}

void AnimSpy::Note(const std::string& what) {
    auto* animator = GetComponent<engine::Animator>();
    // An object without an animator gives "?" as the state, so a note reads "mid@?".
    notes.push_back(what + "@" + (animator ? animator->CurrentStateName() : "?"));
}

void RegisterTestComponents(engine::ComponentRegistry& registry) {
    registry.Register<PointerProbe>("PointerProbe").Field("label", &PointerProbe::label);
    registry.Register<KeyWatcher>("KeyWatcher");
    registry.Register<SelfKeeper>("SelfKeeper");
    registry.Register<AnimSpy>("AnimSpy").Method("Note", &AnimSpy::Note);
    registry.Register<Recorder>("Recorder").Field("label", &Recorder::label);
    registry.Register<Probe>("Probe")
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("title", &Probe::title)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("partner", &Probe::partner)
        .Field("partnerProbe", &Probe::partnerProbe)
        .Field("names", &Probe::names)
        .Field("mode", &Probe::mode)
        .Method("Ping", &Probe::Ping)
        .Method("SetCount", &Probe::SetCount)
        .Method("SetSpeed", &Probe::SetSpeed)
        .Method("SetTitle", &Probe::SetTitle)
        .Method("Move", &Probe::Move)
        .Method("Flag", &Probe::Flag)
        .Routine("Ticker", &Probe::Ticker)
        .Routine("Countdown", &Probe::Countdown);
}

} // namespace tidytest
