/*
 * Puts a Value into words: the name of the kind it holds, or its content.
 */
#include "engine/core/Value.h"

#include "engine/core/Object.h"

namespace engine {

const char* KindName(const Value& v) {
    // Indexed by the variant's position, so the order must match the alternatives of Value: a
    // float has index 3 and gives "float".
    static const char* names[] = {"none", "bool", "int", "float", "text", "vector", "object"};
    return names[v.index()];
}

std::string ToString(const Value& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return std::to_string(f); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(Vec3 p) const { return ToString(p); }
        // An empty reference prints "none", while a Value without content prints nothing.
        std::string operator()(const Ref<Object>& o) const { return o ? o->Path() : "none"; }
    };
    return std::visit(Visitor{}, v);
}

} // namespace engine
