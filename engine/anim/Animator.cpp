/*
 * Runs a controller as a state machine on one object. Each Update makes sure the controller named
 * by the path field is loaded, then hands the frame's time in microseconds to Impl::Advance, which
 * takes transitions, poses the tracked properties and sends the events. The public setters only
 * change parameter flags or the current state; the object itself changes with the next Advance.
 * Impl holds what belongs to this animator (flags, state, time, bindings), while the controller is
 * shared and const. Events can call back into the animator, so Advance ends the frame's work as
 * soon as one has changed the state.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimController.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {
// More state changes than this in one frame is a loop of empty states.
constexpr int MaxStepsPerFrame = 64;
} // namespace

// The values vector is indexed like the controller's parameters, and bindings like its states and
// their tracks, without range checks. They must therefore be rebuilt whenever the controller is
// replaced, which EnsureLoaded does.
struct Animator::Impl {
    using Controller = AnimController;

    // Where a track writes, found when its state is entered.
    struct Binding {
        Ref<Object> object;
        Ref<Component> component; // the graphic, sprite renderer or group of colour and alpha tracks
        // Sample retries a missing target every frame; this keeps the error to one line.
        bool missingLogged = false;
    };

    Animator& owner;
    std::shared_ptr<const Controller> controller;
    // Compared with the public path field to notice that it was changed.
    std::string loadedPath;
    bool tried = false;
    bool enabledOnce = false;

    std::vector<bool> values; // by parameter: a trigger's set flag or a bool's value
    int state = -1;
    // Microseconds since the start of the state, from 0 up to and including its length.
    int64_t time = 0;
    bool fresh = true;                          // events at the state's start have not fired yet
    uint64_t entered = 0;                       // counts state changes, to notice one made by an event
    std::vector<std::vector<Binding>> bindings; // by state, then track

    explicit Impl(Animator& a) : owner(a) {}

    std::string Who() const { return "Animator on " + owner.GetObject().Path(); }

    // Loads when the path differs from the one last tried, so the path may be changed at run time,
    // and one that failed is neither loaded nor logged again every frame. True means that
    // controller, state and values can be used.
    bool EnsureLoaded() {
        if (tried && loadedPath == owner.controller) return controller != nullptr;
        tried = true;
        loadedPath = owner.controller;
        controller = nullptr;
        state = -1;
        if (owner.controller.empty()) return false; // not set (yet): nothing to run
        auto result = owner.GetRuntime().Service<AnimLibrary>().Load(owner.controller);
        if (!result) {
            Log::Error(Who() + ": " + result.Message());
            return false;
        }
        controller = result.Value();
        bindings.assign(controller->states.size(), {});
        for (size_t s = 0; s < controller->states.size(); ++s) bindings[s].resize(controller->states[s].tracks.size());
        Reset();
        return true;
    }

    // Only puts the flags and the state back; bindings stay, as the tracks are the same. The
    // object keeps its pose until the next Advance samples the default state.
    void Reset() {
        values.clear();
        for (auto& p : controller->parameters) values.push_back(!p.trigger && p.initial);
        Enter(controller->defaultState);
    }

    // Index of the parameter if it exists and is of the wanted kind, else -1 with a warning, so a
    // trigger cannot be set through SetBool or the other way round.
    int Parameter(std::string_view name, bool trigger) const {
        if (!controller) return -1;
        int i = controller->FindParameter(name);
        if (i < 0 || controller->parameters[static_cast<size_t>(i)].trigger != trigger) {
            Log::Warning(Who() + ": no " + (trigger ? "trigger" : "bool") + " parameter '" + std::string(name) +
                         "' in " + controller->file);
            return -1;
        }
        return i;
    }

    // Does not sample or fire anything itself. Entering the state that is already current restarts
    // it and still counts as a change.
    void Enter(int s) {
        state = s;
        time = 0;
        fresh = true;
        ++entered;
    }

    // A transition may name a trigger, a bool, both or neither; with neither it holds at once.
    bool Holds(const Controller::Transition& t) const {
        if (t.trigger >= 0 && !values[static_cast<size_t>(t.trigger)]) return false;
        if (t.boolean >= 0 && values[static_cast<size_t>(t.boolean)] != t.boolValue) return false;
        return true;
    }

    // The first transition out of the current state that may be taken now.
    int FindTransition(bool atEnd) const {
        for (size_t i = 0; i < controller->transitions.size(); ++i) {
            const auto& t = controller->transitions[i];
            if (t.atEnd != atEnd) continue;
            // With state 2 current, an any-state transition into 2 is skipped, since it would
            // restart the state for as long as its condition held. One written explicitly from 2
            // to 2 is allowed.
            if (t.from >= 0 ? t.from != state : t.to == state) continue;
            if (Holds(t)) return static_cast<int>(i);
        }
        return -1;
    }

    // Clears only the trigger this transition used; other set triggers wait for their own, and
    // bools keep their value.
    void Take(int index) {
        const auto& t = controller->transitions[static_cast<size_t>(index)];
        if (t.trigger >= 0) values[static_cast<size_t>(t.trigger)] = false; // used up
        Enter(t.to);
    }

    // Fires the current state's events in (from, to]; false when one of them changed the state or
    // switched the animator off.
    bool FireEvents(int64_t from, int64_t to) {
        // The counter is compared instead of the state index, because an event may re-enter the
        // very state that fired it.
        uint64_t mark = entered;
        int s = state;
        auto& events = controller->states[static_cast<size_t>(s)].events;
        for (const auto& e : events) {
            if (e.time <= from || e.time > to) continue;
            SendMessage(owner.GetObject(), e.method, e.arg);
            // The remaining events belong to a run of the state that is over, so they are dropped.
            if (entered != mark || !owner.IsActiveAndEnabled()) return false;
        }
        return true;
    }

    // Each pass of the loop either ends inside the current state or completes it and carries the
    // left-over time on. Time and pose are set before the events go out, so a handler sees the
    // object as it is at that moment. Time still left after the last permitted step is dropped.
    void Advance(int64_t dt) {
        if (int t = FindTransition(false); t >= 0) Take(t);
        for (int step = 0; step < MaxStepsPerFrame; ++step) {
            const auto& s = controller->states[static_cast<size_t>(state)];
            // The range excludes its lower bound, so a fresh state starts from -1 to include
            // events at time 0.
            int64_t from = fresh ? -1 : time;
            fresh = false;
            if (time + dt < s.length) {
                time += dt;
                Sample();
                FireEvents(from, time);
                return;
            }
            // At 290000 of 300000 with a step of 20000, 10000 finishes this state and 10000 is
            // left for the next one. Landing exactly on the end also counts as completing.
            dt -= s.length - time;
            time = s.length;
            Sample();
            if (!FireEvents(from, time)) return;
            // A state resting at its end comes through here every frame, so a condition that
            // becomes true later is still noticed.
            if (int t = FindTransition(true); t >= 0) {
                Take(t);
                continue;
            }
            // A looping state of length 0 would use up no time and spin until the step limit.
            if (!s.loop || s.length == 0) return; // stays at its end
            time = 0;
            fresh = true;
            // With no time left, the new round and its events at time 0 wait for the next frame.
            if (dt == 0) return;
        }
    }

    // Finds a track's target on first use and again when the stored object is gone. The result may
    // have no object, or an object without a component, so callers check both.
    Binding& Bind(size_t track) {
        Binding& b = bindings[static_cast<size_t>(state)][track];
        if (b.object) return b;
        const auto& t = controller->states[static_cast<size_t>(state)].tracks[track];
        Transform* at = t.target.empty() ? &owner.GetTransform() : owner.GetTransform().Find(t.target);
        if (!at) {
            if (!b.missingLogged)
                Log::Error(t.place + ": no object '" + t.target + "' below " + owner.GetObject().Path());
            b.missingLogged = true;
            return b;
        }
        Object& o = at->GetObject();
        b.object = &o;
        using P = Controller::Property;
        Component* c = nullptr;
        // Alpha prefers a CanvasGroup and falls back to the colour of a graphic or sprite.
        if (t.property == P::Alpha) c = o.GetComponent<CanvasGroup>();
        if (!c && (t.property == P::Alpha || t.property == P::Color)) {
            c = o.GetComponent<Graphic>();
            if (!c) c = o.GetComponent<SpriteRenderer>();
            if (!c && !b.missingLogged) {
                Log::Error(t.place + ": " + o.Path() + " has nothing with a colour");
                b.missingLogged = true;
            }
        }
        b.component = c;
        return b;
    }

    // Needs at least one key, and keys sorted by time. The search finds the first key later than
    // the given time, so of several keys at the same time the last one counts.
    static void SampleKeys(const Controller::Track& t, int64_t time, float out[4]) {
        const auto& keys = t.keys;
        auto next =
            std::upper_bound(keys.begin(), keys.end(), time, [](int64_t v, const auto& k) { return v < k.time; });
        if (next == keys.begin() || next == keys.end()) {
            const auto& k = next == keys.begin() ? keys.front() : keys.back();
            std::copy(std::begin(k.value), std::end(k.value), out);
            return;
        }
        const auto& a = *(next - 1);
        const auto& b = *next;
        // The next key is strictly later than the one before it, so the divisor is never zero.
        // Between keys at 0 and 300000, time 75000 gives 0.25.
        float f = static_cast<float>(static_cast<double>(time - a.time) / static_cast<double>(b.time - a.time));
        for (int i = 0; i < 4; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
    }

    void Sample() {
        const auto& tracks = controller->states[static_cast<size_t>(state)].tracks;
        for (size_t i = 0; i < tracks.size(); ++i) {
            const auto& t = tracks[i];
            Binding& b = Bind(i);
            Object* o = b.object.Get();
            if (!o) continue;
            float v[4];
            SampleKeys(t, time, v);
            Transform& tr = o->GetTransform();
            using P = Controller::Property;
            switch (t.property) {
            case P::Position:
            case P::Scale: {
                Vec3 now = t.property == P::Position ? tr.LocalPosition() : tr.LocalScale();
                // Keys with two numbers keep the object's current z.
                Vec3 set{v[0], v[1], t.components == 3 ? v[2] : now.z};
                if (t.property == P::Position) tr.SetLocalPosition(set);
                else tr.SetLocalScale(set);
                break;
            }
            case P::Rotation: tr.SetLocalRotation(v[0]); break;
            case P::Color:
            case P::Alpha: SetColour(b.component.Get(), t.property == P::Alpha, v); break;
            }
        }
    }

    // An alpha track has a single number, so its alpha is in v[0], not v[3].
    static void SetColour(Component* c, bool alphaOnly, const float v[4]) {
        if (!c) return;
        if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
            group->alpha = v[0];
            return;
        }
        Color* colour = nullptr;
        if (auto* g = dynamic_cast<Graphic*>(c)) colour = &g->color;
        else if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) colour = &sr->color;
        if (!colour) return;
        if (alphaOnly) colour->a = v[0];
        else *colour = {v[0], v[1], v[2], v[3]};
    }
};

Animator::Animator() : impl_(std::make_unique<Impl>(*this)) {}
Animator::~Animator() = default;

void Animator::Awake() { impl_->EnsureLoaded(); }

// The first enable does not reset, so a Play or SetTrigger made before it is kept.
void Animator::OnEnable() {
    // Off and on again starts over, as a freshly made animator would.
    if (impl_->enabledOnce && impl_->controller) impl_->Reset();
    impl_->enabledOnce = true;
}

void Animator::Update() {
    if (!impl_->EnsureLoaded()) return;
    impl_->Advance(Time::ToMicros(GetRuntime().GetTime().DeltaTime()));
}

void Animator::SetTrigger(std::string_view name) {
    if (!impl_->EnsureLoaded()) return;
    if (int i = impl_->Parameter(name, true); i >= 0) impl_->values[static_cast<size_t>(i)] = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (!impl_->EnsureLoaded()) return;
    if (int i = impl_->Parameter(name, true); i >= 0) impl_->values[static_cast<size_t>(i)] = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (!impl_->EnsureLoaded()) return;
    if (int i = impl_->Parameter(name, false); i >= 0) impl_->values[static_cast<size_t>(i)] = value;
}

// The const getters do not load; before a controller is there they answer false.
bool Animator::GetBool(std::string_view name) const {
    int i = impl_->controller ? impl_->controller->FindParameter(name) : -1;
    return i >= 0 && !impl_->controller->parameters[static_cast<size_t>(i)].trigger &&
           impl_->values[static_cast<size_t>(i)];
}

bool Animator::IsTriggerSet(std::string_view name) const {
    int i = impl_->controller ? impl_->controller->FindParameter(name) : -1;
    return i >= 0 && impl_->controller->parameters[static_cast<size_t>(i)].trigger &&
           impl_->values[static_cast<size_t>(i)];
}

// Set triggers stay set, so the next Update may leave the new state at once through one of them.
void Animator::Play(std::string_view state) {
    if (!impl_->EnsureLoaded()) return;
    int s = impl_->controller->FindState(state);
    if (s < 0) {
        Log::Warning(impl_->Who() + ": no state '" + std::string(state) + "' in " + impl_->controller->file);
        return;
    }
    impl_->Enter(s);
}

std::string Animator::CurrentStateName() const {
    if (!impl_->controller || impl_->state < 0) return "";
    return impl_->controller->states[static_cast<size_t>(impl_->state)].name;
}

float Animator::CurrentStateLength() const {
    if (!impl_->controller || impl_->state < 0) return 0;
    return static_cast<float>(impl_->controller->states[static_cast<size_t>(impl_->state)].length) /
           static_cast<float>(Time::MicrosPerSecond);
}

bool Animator::HasState(std::string_view state) const {
    return impl_->controller && impl_->controller->FindState(state) >= 0;
}

void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("Play", &Animator::Play);
}

} // namespace engine
