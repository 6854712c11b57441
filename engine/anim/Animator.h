// Animation controllers, loaded from assets (resources/<path>.anim.json): parameters (triggers and
// booleans), states with a length, transitions on a trigger or a boolean or at the end of a state,
// and tracks that move properties of the object or its children (position, scale, rotation,
// colour, alpha) and fire named events (named calls on the animator's own object) at given times.
// A set trigger stays set until a transition uses it or it is reset.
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
    void Update() override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
