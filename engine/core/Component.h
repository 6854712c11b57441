// Components: behaviour and data attached to a scene object.
//
// Steps, in the frame order of the runtime: creation (Awake, at once when created or instantiated
// active, else at first activation), OnEnable/OnDisable, before-first-frame (Start), Update,
// LateUpdate, OnDestroy (when the object or component is destroyed, after the update phase),
// OnApplicationPause and OnApplicationQuit. Disabling a component only stops its per-frame calls.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/base/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace engine {

class ComponentRegistry;

class Component : public Tracked {
public:
    Component() = default;
    virtual ~Component();

    Object& GetObject() const { return *object_; }
    Transform& GetTransform() const { return object_->GetTransform(); }
    const std::string& Name() const { return object_->Name(); }
    // Its object's runtime: components reach their services through it, never through the newest one.
    Runtime& GetRuntime() const { return object_->GetRuntime(); }
    // The same under the game's name for it: inside a component it hides the free Engine(),
    // which reaches the newest runtime instead.
    Runtime& Engine() const { return GetRuntime(); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabled_ && object_->ActiveInHierarchy(); }

    template <class T>
    T* GetComponent() const {
        return object_->GetComponent<T>();
    }

    // Timed routines owned by this component.
    RoutineHandle StartRoutine(Routine routine);
    // Starts one of its own routines, StartRoutine(&Item::MoveBack): under the name the class
    // registered it by, if any, so that stopping it by that name works as for one started by name.
    template <class T, class... Params, class... Args>
    RoutineHandle StartRoutine(Routine (T::*routine)(Params...), Args&&... args) {
        return StartMember(MemberKey(routine), (Self<T>().*routine)(std::forward<Args>(args)...));
    }
    // Starts a routine registered under that name for this class; false when there is none.
    bool StartRoutine(const std::string& name, Value arg = {});
    // Stops its routines started under that routine's registered name.
    template <class T, class... Params>
    void StopRoutine(Routine (T::*routine)(Params...)) {
        StopRoutine(RegisteredName(MemberKey(routine)));
    }
    void StopRoutine(const std::string& name);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(const std::string& name) const;

    // Calls the named method now (after delay 0) and then every rate seconds until cancelled.
    void InvokeRepeating(const std::string& method, float delay, float rate);
    void CancelInvoke(const std::string& method = "");
    bool IsInvoking(const std::string& method = "") const;

    // Lifecycle steps, called by the runtime.
    // After a scene or template file has set every field of the tree and resolved its
    // references, before any creation step; inactive objects too (layout, derived values).
    virtual void OnLoaded() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    template <class T>
    T& Self() {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T&>(*this);
    }
    RoutineHandle StartMember(const std::string& key, Routine routine);
    // The name this component's class registered the routine under ("" for none).
    std::string RegisteredName(const std::string& key) const;

    friend class Object;
    friend class Runtime;
    friend class SceneBuilder;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false; // OnEnable delivered without a matching OnDisable
    bool pendingDestroy_ = false;
    bool destroyCalled_ = false;
    uint64_t creationSerial_ = 0;
};

} // namespace engine
