/*
 * Turns JSON values into floats and colours, gathers the errors met on the way and finds the
 * objects that references name. While fields are read, DeferReference only queues paths;
 * ResolveReferences later looks each one up from the root given to SetRoot, so the root has to be
 * set and its tree built by then. The current place in the file is shared state: each queued entry
 * keeps its own copy, so a late error still points at the field it came from.
 */
#include "engine/core/FieldCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {

void LoadContext::Error(const std::string& message) {
    // Without a file name the message is kept bare, with no place; otherwise it reads like
    // "a.json: /objects/2: message", with "/" standing for the top level.
    if (file_.empty()) errors_.push_back(message);
    else errors_.push_back(file_ + ": " + (place_.empty() ? "/" : place_) + ": " + message);
}

void LoadContext::DeferReference(std::string path, std::function<bool(Object*, LoadContext&)> resolve) {
    pending_.push_back({std::move(path), place_, std::move(resolve)});
}

Object* LoadContext::ResolvePath(std::string_view path) const {
    if (!root_) return nullptr;
    // A template's root can be named by "" or "."; a scene has no single root object to hand out,
    // so there the same path finds nothing.
    if (path.empty() || path == ".") return rootIsScene_ ? nullptr : root_;
    Transform* t = root_->GetTransform().Find(path);
    return t ? &t->GetObject() : nullptr;
}

void LoadContext::ResolveReferences() {
    // The queue is emptied before any callback runs, so a callback that defers another reference
    // adds to a fresh list, not to the one being walked. Such an entry waits for the next call.
    std::vector<Pending> pending = std::move(pending_);
    pending_.clear();
    std::string saved = place_;
    for (auto& p : pending) {
        place_ = p.place;
        Object* target = ResolvePath(p.path);
        if (!target) Error("no object at '" + p.path + "'");
        else p.resolve(target, *this);
    }
    place_ = saved;
}

std::string JsonKindName(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "a whole number";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a text";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "something else";
    }
}

bool ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, LoadContext& ctx,
                const char* what) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        ctx.Error(std::string("expected ") + what + ", found " + JsonKindName(j));
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        // Slots before a bad element have already been written when this returns false, so callers
        // pass a scratch array.
        if (!IsFloatNumber(j[i])) {
            ctx.Error(std::string("expected ") + what + " of numbers" + (j[i].is_number() ? " in range" : ""));
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

bool ParseColor(const nlohmann::json& j, Color& out, std::string& error) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                   s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex) {
            error = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found '" + s + "'";
            return false;
        }
        auto byte = [&](size_t at) {
            // "#ff8000" gives 255 / 255 = 1, 128 / 255 = about 0.502 and 0; with only seven
            // characters alpha is 1.
            return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
        };
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return true;
    }
    bool ok = j.is_array() && (j.size() == 3 || j.size() == 4);
    for (size_t i = 0; ok && i < j.size(); ++i) ok = IsFloatNumber(j[i]);
    if (!ok) {
        error = "expected a colour [r, g, b, a] (0 to 1), found " + JsonKindName(j);
        return false;
    }
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return true;
}

bool FieldCodec<Color>::Read(const nlohmann::json& j, Color& out, LoadContext& ctx) {
    std::string error;
    if (ParseColor(j, out, error)) return true;
    ctx.Error(error);
    return false;
}

std::string PathOf(const Object* o) { return o ? o->Path() : ""; }

bool CheckScale(Vec3 scale, LoadContext& ctx) {
    // The largest magnitude of the three axes decides, so mirrored scales pass and MaxScale itself
    // is still allowed.
    if (std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}) <= MaxScale) return true;
    const std::string most = std::to_string(static_cast<int>(MaxScale));
    ctx.Error("expected a scale of -" + most + " to " + most + " each way");
    return false;
}

} // namespace engine
