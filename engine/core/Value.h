// The one argument a named method call or a routine started by name may carry.
#pragma once

#include <string>
#include <variant>

#include "engine/base/Handle.h"
#include "engine/base/Math.h"

namespace engine {

class Object;

// An object argument serves button bindings such as showing a pop-up.
using Value = std::variant<std::monostate, bool, int, float, std::string, Vec3, Ref<Object>>;

const char* KindName(const Value& v);
std::string ToString(const Value& v);

template <class A>
constexpr const char* KindNameOf() {
    if constexpr (std::is_same_v<A, bool>) return "bool";
    else if constexpr (std::is_same_v<A, int>) return "int";
    else if constexpr (std::is_same_v<A, float>) return "float";
    else if constexpr (std::is_same_v<A, std::string>) return "text";
    else if constexpr (std::is_same_v<A, Vec3>) return "vector";
    else if constexpr (std::is_same_v<A, Ref<Object>>) return "object";
    else return "none";
}

// Reads the argument as A. Whole numbers are accepted where a float is expected.
template <class A>
const A* ArgAs(const Value& v, A& scratch) {
    if (auto p = std::get_if<A>(&v)) return p;
    if constexpr (std::is_same_v<A, float>) {
        if (auto i = std::get_if<int>(&v)) {
            scratch = static_cast<float>(*i);
            return &scratch;
        }
    }
    return nullptr;
}

} // namespace engine
