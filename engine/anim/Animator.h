// Animation controllers, loaded from assets (resources/<path>.anim.json, or the "anim" section of a
// catalogue): parameters (triggers and booleans), states with a length, transitions on a trigger or
// a boolean or at the end of a state, and tracks that move properties of the object or its
// children (position, scale, rotation, colour, alpha) and fire named events (named calls on the
// animator's own object) at given times. A set trigger stays set until a transition uses it or it
// is reset.
//
// The file:
//   {
//     "parameters": {"Open": "trigger", "Shown": "bool", "Muted": true},   // a bool with its default
//     "default": "Closed",                                                // else the first state
//     "states": [
//       {"name": "Closed", "length": 0},
//       {"name": "Opening", "length": 0.3,
//        "tracks": [{"target": "Panel", "property": "scale", "keys": [[0, [0, 0]], [0.3, [1, 1]]]},
//                   {"property": "alpha", "keys": [[0, 0], [0.3, 1]]}],
//        "events": [{"time": 0.3, "method": "MenuOpened"}, {"time": 0, "method": "PlaySound", "arg": "Pop"}]},
//       {"name": "Open", "length": 1, "loop": true}
//     ],
//     "transitions": [
//       {"from": "Closed", "to": "Opening", "trigger": "Open"},
//       {"from": "Opening", "to": "Open", "atEnd": true},
//       {"from": "*", "to": "Closed", "bool": "Shown", "value": false}
//     ]
//   }
//
// Tracks: "target" is a path below the animator's object ("" or absent: the object itself).
// Properties: "position" and "scale" (local; keys [x, y] leave z alone, [x, y, z] set it),
// "rotation" (local degrees, interpolated as plain numbers so that 0 to 360 is a full turn),
// "color" (of an Image, Text or SpriteRenderer: [r, g, b(, a)] or "#rrggbb(aa)") and "alpha" (of
// a CanvasGroup, else the colour's alpha). Keys are [time, value], interpolated linearly and held
// before the first and after the last.
//
// Running: each Update advances the current state by the frame's scaled time. First one transition
// on a trigger or boolean may be taken (in file order; "*" is any state, but never into the state
// it is in). Events fire once each when the state's time passes theirs; an event at or after the
// end fires when the state completes, before the end transitions are looked at. At the end an
// "atEnd" transition whose conditions hold is taken (the rest of the frame's time goes on in the
// new state); else a looping state starts over, and any other stays at its end. Switching the
// animator's object off and on again starts it over in the default state, parameters reset.
// A missing or broken controller is logged; the animator then does nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
public:
    // Resource path of the controller ("Anim/TaskCounter").
    std::string controller;

    Animator();
    ~Animator() override;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    // Jumps to a state by name, from its start.
    void Play(std::string_view state);
    // The current state of the first layer: its name and length in seconds (0 without one).
    std::string CurrentStateName() const;
    float CurrentStateLength() const;
    bool HasState(std::string_view state) const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
