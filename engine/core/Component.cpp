/*
 * Carries out a component's enable switch and passes its routine and invoke calls to the runtime
 * of its object. Routines are started with this component as owner and a name, which is what
 * stopping or counting by name goes by. Names come from the caller or, for member functions, from
 * the class's entry in the registry. Apart from SetEnabled, these calls need object_ to be set.
 */
#include "engine/core/Component.h"

#include "engine/base/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, but the callbacks wait unless the object is live and active and
    // Awake has been reached. Before that, a change is only recorded.
    if (!object_ || !object_->live_ || !awoken_ || !object_->ActiveInHierarchy()) return;
    Runtime& rt = object_->runtime_;
    if (enabled) rt.CallOnEnable(*this);
    else rt.CallOnDisable(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Started without a name, so it is to be stopped through its handle or with StopAllRoutines.
    return object_->runtime_.Routines().Start(*this, std::move(routine), "");
}

RoutineHandle Component::StartMember(const std::string& key, Routine routine) {
    return object_->runtime_.Routines().Start(*this, std::move(routine), RegisteredName(key));
}

std::string Component::RegisteredName(const std::string& key) const {
    const ClassInfo* info = object_->runtime_.Registry().For(*this);
    // An unregistered class or routine gives an empty name, and StartMember still starts the
    // routine.
    if (!info) return "";
    auto it = info->routineNames.find(key);
    return it == info->routineNames.end() ? "" : it->second;
}

bool Component::StartRoutine(const std::string& name, Value arg) {
    Runtime& rt = object_->runtime_;
    const RoutineInfo* info = rt.Registry().FindRoutine(*this, name);
    if (!info) {
        Log::Error("no routine '" + name + "' on " + rt.Registry().ClassNameOf(*this) + " of " + object_->Path());
        return false;
    }
    // Empty when the routine cannot be made from this kind of argument; nothing has been started
    // by then.
    std::optional<Routine> routine = info->make(*this, arg);
    if (!routine) {
        Log::Error("routine '" + name + "' cannot take a " + KindName(arg) + " argument");
        return false;
    }
    rt.Routines().Start(*this, std::move(*routine), name);
    return true;
}

void Component::StopRoutine(const std::string& name) { object_->runtime_.Routines().StopByName(*this, name); }
void Component::StopRoutine(RoutineHandle handle) { object_->runtime_.Routines().Stop(handle); }
void Component::StopAllRoutines() { object_->runtime_.Routines().StopAll(*this); }

bool Component::IsRoutineRunning(const std::string& name) const {
    return object_->runtime_.Routines().CountFor(*this, name) > 0;
}

void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
    object_->runtime_.Routines().InvokeRepeating(*this, method, delay, rate);
}

void Component::CancelInvoke(const std::string& method) { object_->runtime_.Routines().CancelInvoke(*this, method); }

bool Component::IsInvoking(const std::string& method) const {
    return object_->runtime_.Routines().IsInvoking(*this, method);
}

} // namespace engine
