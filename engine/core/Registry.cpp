/*
 * Keeps one record per component class, found by name or by C++ type, and calls component methods
 * by name. CallNamed goes from the component's type to its record, from there to the method, and
 * passes the argument on; SendMessage does this for each component of an object.
 */
#include "engine/core/Registry.h"

#include <cassert>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

ClassInfo& ComponentRegistry::Add(std::type_index type, std::string name) {
    assert(!byName_.contains(name) && "component class registered twice");
    // Each record has its own allocation, so the pointers in both maps stay valid while classes_
    // grows.
    auto info = std::make_unique<ClassInfo>();
    info->name = std::move(name);
    ClassInfo& ref = *info;
    byType_[type] = &ref;
    // The name has been moved into the record by now, so the key is taken from there.
    byName_[ref.name] = &ref;
    classes_.push_back(std::move(info));
    return ref;
}

const ClassInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* ComponentRegistry::For(const Component& c) const {
    // Applied to a reference, typeid gives the actual class of the component. The match is exact:
    // an unregistered subclass is not found under its base.
    auto it = byType_.find(std::type_index(typeid(c)));
    return it == byType_.end() ? nullptr : it->second;
}

std::string ComponentRegistry::ClassNameOf(const Component& c) const {
    const ClassInfo* info = For(c);
    return info ? info->name : typeid(c).name();
}

const MethodInfo* ComponentRegistry::FindMethod(const Component& c, std::string_view method) const {
    const ClassInfo* info = For(c);
    if (!info) return nullptr;
    auto it = info->methods.find(method);
    return it == info->methods.end() ? nullptr : &it->second;
}

const RoutineInfo* ComponentRegistry::FindRoutine(const Component& c, std::string_view name) const {
    const ClassInfo* info = For(c);
    if (!info) return nullptr;
    auto it = info->routines.find(name);
    return it == info->routines.end() ? nullptr : &it->second;
}

std::vector<const ClassInfo*> ComponentRegistry::Classes() const {
    std::vector<const ClassInfo*> out;
    for (auto& c : classes_) out.push_back(c.get());
    return out;
}

bool CallNamed(Component& component, std::string_view method, const Value& arg) {
    Runtime& rt = component.GetRuntime();
    const MethodInfo* info = rt.Registry().FindMethod(component, method);
    // A missing method is silent, while an argument of the wrong kind is logged below; both return
    // false.
    if (!info) return false;
    // A method without a parameter ignores the argument it is sent.
    if (info->argKind == "none") return info->call(component, {});
    if (info->call(component, arg)) return true;
    Log::Warning("named call '" + std::string(method) + "' on " + component.GetObject().Path() + " expects " +
                 info->argKind + ", got " + KindName(arg));
    return false;
}

int SendMessage(Object& target, std::string_view method, const Value& arg) {
    // Counts only calls that went through, so a component that refuses the argument is left out.
    int reached = 0;
    // Index loop: the call may add components to the target.
    for (size_t i = 0; i < target.Components().size(); ++i)
        if (CallNamed(*target.Components()[i], method, arg)) ++reached;
    return reached;
}

} // namespace engine
