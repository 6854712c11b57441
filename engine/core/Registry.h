// The component registry: per component class, how to create it, the methods that may be called
// by name (with at most one argument), the routines that may be started by name, and the fields
// that scene and template files may set. Button bindings, animation events, routines started by
// name and repeating invocations all go through it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "engine/core/FieldCodec.h"

namespace engine {

struct MethodInfo {
    std::string argKind;
    // False when the argument has the wrong kind.
    std::function<bool(Component&, const Value&)> call;
};

struct RoutineInfo {
    std::string argKind;
    std::function<std::optional<Routine>(Component&, const Value&)> make;
};

struct FieldInfo {
    std::string kind;
    std::function<bool(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<nlohmann::json(const Component&)> write;
};

struct ClassInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create; // empty for abstract classes
    std::map<std::string, MethodInfo, std::less<>> methods;
    std::map<std::string, RoutineInfo, std::less<>> routines;
    std::map<std::string, std::string> routineNames; // by MemberKey of the member function
    std::map<std::string, FieldInfo, std::less<>> fields;
    std::vector<std::string> fieldOrder;
};

class ComponentRegistry;

template <class T>
class ClassBuilder {
public:
    ClassBuilder(ComponentRegistry& registry, ClassInfo& info) : registry_(registry), info_(info) {}

    ClassBuilder& Method(std::string name, void (T::*fn)()) {
        info_.methods[std::move(name)] = {"none", [fn](Component& c, const Value&) {
                                              (static_cast<T&>(c).*fn)();
                                              return true;
                                          }};
        return *this;
    }
    template <class A>
    ClassBuilder& Method(std::string name, void (T::*fn)(A)) {
        // A text parameter may be a string_view; the call's argument holds a string.
        using Arg = std::conditional_t<std::is_same_v<std::decay_t<A>, std::string_view>, std::string, std::decay_t<A>>;
        info_.methods[std::move(name)] = {KindNameOf<Arg>(), [fn](Component& c, const Value& v) {
                                              Arg scratch{};
                                              const Arg* arg = ArgAs<Arg>(v, scratch);
                                              if (!arg) return false;
                                              (static_cast<T&>(c).*fn)(*arg);
                                              return true;
                                          }};
        return *this;
    }
    ClassBuilder& Routine(std::string name, engine::Routine (T::*fn)()) {
        info_.routineNames[MemberKey(fn)] = name;
        info_.routines[std::move(name)] = {"none", [fn](Component& c, const Value&) -> std::optional<engine::Routine> {
                                               return (static_cast<T&>(c).*fn)();
                                           }};
        return *this;
    }
    template <class A>
    ClassBuilder& Routine(std::string name, engine::Routine (T::*fn)(A)) {
        using Arg = std::decay_t<A>;
        info_.routineNames[MemberKey(fn)] = name;
        info_.routines[std::move(name)] = {KindNameOf<Arg>(),
                                           [fn](Component& c, const Value& v) -> std::optional<engine::Routine> {
                                               Arg scratch{};
                                               const Arg* arg = ArgAs<Arg>(v, scratch);
                                               if (!arg) return std::nullopt;
                                               return (static_cast<T&>(c).*fn)(*arg);
                                           }};
        return *this;
    }
    template <class F>
    ClassBuilder& Field(std::string name, F T::*member) {
        if (!info_.fields.contains(name)) info_.fieldOrder.push_back(name);
        info_.fields[name] = {
            FieldCodec<F>::Kind(),
            [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                return FieldCodec<F>::Read(j, static_cast<T&>(c).*member, ctx);
            },
            [member](const Component& c) { return FieldCodec<F>::Write(static_cast<const T&>(c).*member); }};
        return *this;
    }
    // Takes over the methods, routines and fields of a base class registered earlier.
    template <class Base>
    ClassBuilder& Inherits();

private:
    ComponentRegistry& registry_;
    ClassInfo& info_;
};

class ComponentRegistry {
public:
    template <class T>
    ClassBuilder<T> Register(std::string name) {
        ClassInfo& info = Add(std::type_index(typeid(T)), std::move(name));
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        return ClassBuilder<T>(*this, info);
    }

    const ClassInfo* Find(std::string_view name) const;
    const ClassInfo* For(const Component& c) const;
    template <class T>
    const ClassInfo* For() const {
        auto it = byType_.find(std::type_index(typeid(T)));
        return it == byType_.end() ? nullptr : it->second;
    }
    std::string ClassNameOf(const Component& c) const;
    const MethodInfo* FindMethod(const Component& c, std::string_view method) const;
    const RoutineInfo* FindRoutine(const Component& c, std::string_view name) const;
    std::vector<const ClassInfo*> Classes() const;

private:
    ClassInfo& Add(std::type_index type, std::string name);
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
    std::map<std::string, ClassInfo*, std::less<>> byName_;
};

template <class T>
template <class Base>
ClassBuilder<T>& ClassBuilder<T>::Inherits() {
    const ClassInfo* base = registry_.template For<Base>();
    if (!base) return *this;
    for (auto& [k, v] : base->methods) info_.methods.try_emplace(k, v);
    for (auto& [k, v] : base->routines) info_.routines.try_emplace(k, v);
    for (auto& [k, v] : base->routineNames) info_.routineNames.try_emplace(k, v);
    for (const std::string& k : base->fieldOrder)
        if (info_.fields.try_emplace(k, base->fields.at(k)).second) info_.fieldOrder.push_back(k);
    return *this;
}

// Named method calls. Each reaches every component of the target that has the method; none having
// it is not an error. Returns how many components were reached.
int SendMessage(Object& target, std::string_view method, const Value& arg = {});
// The same on one component; false when it has no such method or the argument does not fit.
bool CallNamed(Component& component, std::string_view method, const Value& arg = {});

} // namespace engine
