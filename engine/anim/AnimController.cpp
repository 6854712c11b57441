/*
 * Turns the JSON of an animation controller into a checked AnimController whose transitions refer
 * to states and parameters by index. AnimLibrary::Load finds the resource, hands it to
 * ReadAnimController, logs what was wrong and keeps the outcome by path. Parameters and states are
 * read before the default state and the transitions, which look them up by name. The readers share
 * one LoadContext: Scope objects follow the place in the JSON, and errors collect there while
 * reading goes on. A faulty part is usually left out or given a default, and the whole is refused
 * only if it is no object or has no usable state.
 */
#include "engine/anim/AnimController.h"

#include <algorithm>
#include <initializer_list>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/base/Time.h"
#include "engine/data/Assets.h"
#include "engine/core/FieldCodec.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

using json = nlohmann::json;
using Scope = LoadContext::Scope;

// Reports each unknown key at its own place instead of stopping at the first. What follows is up
// to the caller: a track or an event is dropped for one, while a state, a transition or the
// controller is kept.
bool CheckKeys(const json& j, std::initializer_list<const char*> known, LoadContext& ctx, const char* what) {
    bool ok = true;
    for (auto& item : j.items()) {
        const std::string& key = item.key();
        if (std::find_if(known.begin(), known.end(), [&](const char* k) { return key == k; }) != known.end()) continue;
        Scope at(ctx, key);
        ctx.Error("unknown key '" + key + "' in " + what);
        ok = false;
    }
    return ok;
}

// Writes `out` only on success. The range is checked on the double, before the value is narrowed
// to float for the conversion.
bool ReadSeconds(const json& j, int64_t& out, LoadContext& ctx) {
    if (!IsFloatNumber(j) || j.get<double>() < 0 || j.get<double>() > 1e6) {
        ctx.Error("expected a time in seconds (0 to 1000000), found " + (j.is_number() ? j.dump() : JsonKindName(j)));
        return false;
    }
    out = Time::ToMicros(j.get<float>());
    return true;
}

// Names must match exactly, including case. A null value, which ReadTrack passes for a missing
// property, ends in the same error as an unknown name.
bool ReadProperty(const json& j, AnimController::Property& out, LoadContext& ctx) {
    static const std::pair<const char*, AnimController::Property> names[] = {
        {"position", AnimController::Property::Position},
        {"scale", AnimController::Property::Scale},
        {"rotation", AnimController::Property::Rotation},
        {"color", AnimController::Property::Color},
        {"alpha", AnimController::Property::Alpha}};
    if (j.is_string())
        for (auto& [name, p] : names)
            if (j.get<std::string>() == name) {
                out = p;
                return true;
            }
    ctx.Error("expected a property: position, scale, rotation, color or alpha");
    return false;
}

// The track's property decides the shape of the value, so it must be read before any key. The
// first good key fixes the number of components and the later ones must agree: after [0, 0], a key
// [1, 1, 0] is refused.
bool ReadKeyValue(const json& j, AnimController::Track& track, AnimController::Key& key, bool first, LoadContext& ctx) {
    using P = AnimController::Property;
    int count = 0;
    switch (track.property) {
    case P::Position:
    case P::Scale:
        if (!ReadFloats(j, key.value, 2, 3, ctx, "[x, y] or [x, y, z]")) return false;
        count = static_cast<int>(j.size());
        // A scale of two numbers is checked with 1 for z. That 1 is used for the check alone and
        // is not stored in the key.
        if (track.property == P::Scale && !CheckScale({key.value[0], key.value[1], count == 3 ? key.value[2] : 1}, ctx))
            return false;
        break;
    case P::Rotation:
    case P::Alpha:
        if (!FieldCodec<float>::Read(j, key.value[0], ctx)) return false;
        count = 1;
        break;
    case P::Color: {
        Color c;
        if (!FieldCodec<Color>::Read(j, c, ctx)) return false;
        key.value[0] = c.r, key.value[1] = c.g, key.value[2] = c.b, key.value[3] = c.a;
        count = 4;
        break;
    }
    }
    // `first` means that no key has been accepted yet, so when key 0 is bad the next good one sets
    // the count.
    if (first) track.components = count;
    else if (count != track.components) {
        ctx.Error("every key of a track needs the same number of values");
        return false;
    }
    return true;
}

bool ReadTrack(const json& j, AnimController::Track& track, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Error("a track is {\"target\", \"property\", \"keys\"}"), false;
    // An unknown key makes the track fail at the end, but reading goes on so that its other
    // mistakes are reported in the same pass.
    bool ok = CheckKeys(j, {"target", "property", "keys"}, ctx, "a track");
    // Taken while the context still stands at the track itself, before the scopes below move it
    // deeper.
    track.place = ctx.File() + ": " + ctx.Place();
    if (j.contains("target")) {
        Scope at(ctx, "target");
        ok = FieldCodec<std::string>::Read(j["target"], track.target, ctx) && ok;
    }
    {
        Scope at(ctx, "property");
        // Stops here because the keys cannot be read without knowing the property.
        if (!ReadProperty(j.contains("property") ? j["property"] : json(), track.property, ctx)) return false;
    }
    Scope at(ctx, "keys");
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        return ctx.Error("a track needs a list of keys [time, value]"), false;
    const json& keys = j["keys"];
    // A bad key does not end the loop, so all bad keys are reported, yet a single one is enough to
    // have the whole track dropped.
    for (size_t i = 0; i < keys.size(); ++i) {
        Scope k(ctx, i);
        AnimController::Key key;
        if (!keys[i].is_array() || keys[i].size() != 2) {
            ctx.Error("a key is [time, value]");
            ok = false;
            continue;
        }
        bool good = true;
        {
            // Index 0 is the time and index 1 the value, so that an error points at the half that
            // is wrong.
            Scope t(ctx, 0);
            good = ReadSeconds(keys[i][0], key.time, ctx);
        }
        Scope v(ctx, 1);
        if (good && ReadKeyValue(keys[i][1], track, key, track.keys.empty(), ctx)) track.keys.push_back(key);
        else ok = false;
    }
    // Keys may be written in any order. The stable sort keeps two keys with the same time in the
    // order of the file.
    std::stable_sort(track.keys.begin(), track.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return ok && !track.keys.empty();
}

// "time" and "method" are required. Without "arg" the event keeps its default argument.
bool ReadEvent(const json& j, AnimController::Event& event, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("method") || !j["method"].is_string() || !j.contains("time"))
        return ctx.Error("an event is {\"time\": seconds, \"method\": name, \"arg\": value}"), false;
    bool ok = CheckKeys(j, {"time", "method", "arg"}, ctx, "an event");
    event.method = j["method"].get<std::string>();
    {
        Scope at(ctx, "time");
        if (!ReadSeconds(j["time"], event.time, ctx)) return false;
    }
    if (j.contains("arg")) {
        Scope at(ctx, "arg");
        // An object is turned away before ReadValue sees it, with a message that lists the
        // accepted kinds.
        if (j["arg"].is_object())
            return ctx.Error("an event's argument is a boolean, number, text or [x, y, z]"), false;
        if (!ReadValue(j["arg"], event.arg, ctx)) return false;
    }
    return ok;
}

// Only a missing or unusable name makes the state fail. Other mistakes are reported and cost just
// the part they are in: a bad length becomes 0, a bad loop false, and a bad track or event is left
// out.
bool ReadState(const json& j, AnimController::State& state, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
        return ctx.Error("a state is {\"name\", \"length\", \"loop\", \"tracks\", \"events\"}"), false;
    CheckKeys(j, {"name", "length", "loop", "tracks", "events"}, ctx, "a state");
    state.name = j["name"].get<std::string>();
    // "*" stands for any state in a transition's "from", so a state of that name could not be told
    // from it.
    if (state.name.empty() || state.name == "*") {
        Scope at(ctx, "name");
        return ctx.Error("'" + state.name + "' cannot name a state"), false;
    }
    // Has to come before the events, whose times are limited to the length: with a length of 2, an
    // event at 3 moves to 2. After a bad length, all events move to 0.
    if (j.contains("length")) {
        Scope at(ctx, "length");
        if (!ReadSeconds(j["length"], state.length, ctx)) state.length = 0;
    }
    if (j.contains("loop")) {
        Scope at(ctx, "loop");
        if (!FieldCodec<bool>::Read(j["loop"], state.loop, ctx)) state.loop = false;
    }
    if (j.contains("tracks")) {
        Scope at(ctx, "tracks");
        if (!j["tracks"].is_array()) ctx.Error("expected a list of tracks");
        else
            for (size_t i = 0; i < j["tracks"].size(); ++i) {
                Scope t(ctx, i);
                AnimController::Track track;
                if (ReadTrack(j["tracks"][i], track, ctx)) state.tracks.push_back(std::move(track));
            }
    }
    if (j.contains("events")) {
        Scope at(ctx, "events");
        if (!j["events"].is_array()) ctx.Error("expected a list of events");
        else
            for (size_t i = 0; i < j["events"].size(); ++i) {
                Scope e(ctx, i);
                AnimController::Event event;
                if (!ReadEvent(j["events"][i], event, ctx)) continue;
                // Events at or after the end fire as the state completes.
                event.time = std::min(event.time, state.length);
                state.events.push_back(std::move(event));
            }
        // Sorted after the limit is applied. With a length of 2, events written at 5 and then 3
        // both stand at 2 and keep that written order.
        std::stable_sort(state.events.begin(), state.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    }
    return true;
}

// Needs the controller's states and parameters complete, since names are turned into indices into
// those lists. A name that is not found fails the transition, including the name of a state that
// was dropped for its own errors.
bool ReadTransition(const json& j, const AnimController& c, AnimController::Transition& t, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("from") || !j.contains("to"))
        return ctx.Error("a transition is {\"from\", \"to\"} with a \"trigger\", a \"bool\" or \"atEnd\""), false;
    CheckKeys(j, {"from", "to", "trigger", "bool", "value", "atEnd"}, ctx, "a transition");
    // Only "from" may be "*", which is stored as -1. In "to" it is looked up like a name and
    // fails, because ReadState lets no state be called that. The key must be present, as `j` is
    // const and cannot gain one.
    auto state = [&](const char* key, bool any, int& out) {
        Scope at(ctx, key);
        const json& v = j[key];
        if (any && v == "*") return out = -1, true;
        int index = v.is_string() ? c.FindState(v.get<std::string>()) : -1;
        if (index < 0) return ctx.Error("no state '" + (v.is_string() ? v.get<std::string>() : v.dump()) + "'"), false;
        return out = index, true;
    };
    // The kind has to fit as well as the name: a trigger parameter given under "bool" is refused
    // just like an unknown one.
    auto parameter = [&](const char* key, bool trigger, int& out) {
        Scope at(ctx, key);
        const json& v = j[key];
        int index = v.is_string() ? c.FindParameter(v.get<std::string>()) : -1;
        if (index < 0 || c.parameters[static_cast<size_t>(index)].trigger != trigger)
            return ctx.Error(std::string("no ") + (trigger ? "trigger" : "bool") + " parameter " + v.dump()), false;
        return out = index, true;
    };
    if (!state("from", true, t.from) || !state("to", false, t.to)) return false;
    if (j.contains("trigger") && !parameter("trigger", true, t.trigger)) return false;
    if (j.contains("bool") && !parameter("bool", false, t.boolean)) return false;
    if (j.contains("value")) {
        Scope at(ctx, "value");
        if (!FieldCodec<bool>::Read(j["value"], t.boolValue, ctx)) return false;
    }
    if (j.contains("atEnd")) {
        Scope at(ctx, "atEnd");
        if (!FieldCodec<bool>::Read(j["atEnd"], t.atEnd, ctx)) return false;
    }
    // The conditions may be combined, but one at least is needed. "value" alone does not count,
    // and neither does "atEnd": false.
    if (t.trigger < 0 && t.boolean < 0 && !t.atEnd)
        return ctx.Error("a transition needs a \"trigger\", a \"bool\" or \"atEnd\": true"), false;
    return true;
}

} // namespace

// Gives the first exact match, or -1. ReadAnimController calls it on the half-built list to find
// duplicates, and later to resolve names.
int AnimController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// A result and errors can come together: a controller with one bad transition is returned without
// it, and the message is added to `errors`. Null comes back only when `j` is no object or no state
// could be read.
std::shared_ptr<const AnimController> ReadAnimController(Runtime& runtime, const json& j, const std::string& file,
                                                         std::vector<std::string>& errors) {
    using Parameter = AnimController::Parameter;
    using State = AnimController::State;
    using Transition = AnimController::Transition;
    LoadContext ctx(runtime, file);
    auto c = std::make_shared<AnimController>();
    c->file = file;
    // Each return goes through here, so the collected errors reach the caller in failure and
    // success alike. They are appended to what `errors` already holds.
    auto done = [&](bool usable) {
        errors.insert(errors.end(), ctx.Errors().begin(), ctx.Errors().end());
        return usable ? std::shared_ptr<const AnimController>(c) : nullptr;
    };
    if (!j.is_object()) {
        ctx.Error("a controller is {\"parameters\", \"default\", \"states\", \"transitions\"}");
        return done(false);
    }
    CheckKeys(j, {"parameters", "default", "states", "transitions"}, ctx, "a controller");

    if (j.contains("parameters")) {
        Scope at(ctx, "parameters");
        if (!j["parameters"].is_object()) ctx.Error("expected {\"name\": \"trigger\" or \"bool\" or true/false}");
        else
            for (auto& [name, kind] : j["parameters"].items()) {
                Scope p(ctx, name);
                // "trigger" makes a trigger, true or false makes a bool that starts with that
                // value, and "bool" leaves the default start value. Another kind is reported and
                // the parameter left out, so transitions that name it fail too.
                Parameter param{name};
                if (kind == "trigger") param.trigger = true;
                else if (kind.is_boolean()) param.initial = kind.get<bool>();
                else if (kind != "bool") {
                    ctx.Error("a parameter is \"trigger\", \"bool\", true or false");
                    continue;
                }
                c->parameters.push_back(param);
            }
    }

    {
        Scope at(ctx, "states");
        if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
            ctx.Error("a controller needs a list of states");
            return done(false);
        }
        for (size_t i = 0; i < j["states"].size(); ++i) {
            Scope s(ctx, i);
            State state;
            // A skipped state leaves no gap: if the second of three is bad, the third gets index
            // 1. Indices therefore follow the accepted states and not the positions in the JSON.
            if (!ReadState(j["states"][i], state, ctx)) continue;
            // The first state of a name wins, and the later one is dropped whole.
            if (c->FindState(state.name) >= 0) {
                ctx.Error("a second state named '" + state.name + "'");
                continue;
            }
            c->states.push_back(std::move(state));
        }
        if (c->states.empty()) return done(false);
    }

    // An unknown name is reported but does not fail the controller, as defaultState then keeps its
    // initial value.
    if (j.contains("default")) {
        Scope at(ctx, "default");
        int index = j["default"].is_string() ? c->FindState(j["default"].get<std::string>()) : -1;
        if (index < 0) ctx.Error("no state " + j["default"].dump() + " (the first state is used)");
        else c->defaultState = index;
    }

    // From here on the indices held by transitions rely on the order of both lists, so neither may
    // be sorted or shortened afterwards.
    if (j.contains("transitions")) {
        Scope at(ctx, "transitions");
        if (!j["transitions"].is_array()) ctx.Error("expected a list of transitions");
        else
            for (size_t i = 0; i < j["transitions"].size(); ++i) {
                Scope t(ctx, i);
                Transition transition;
                if (ReadTransition(j["transitions"][i], *c, transition, ctx)) c->transitions.push_back(transition);
            }
    }
    return done(true);
}

// Remembers failures as well as controllers. A path that failed gives the same message again
// without another read or another round of log lines, and a path that loaded gives the same shared
// controller to each caller.
Result<std::shared_ptr<const AnimController>> AnimLibrary::Load(std::string_view path) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    if (auto it = failures_.find(path); it != failures_.end()) return Error{it->second};
    auto entry = runtime_.GetAssets().FindResource(path, "anim");
    if (!entry) {
        std::string message = "no animation controller '" + std::string(path) + "' (" + entry.Message() + ")";
        failures_.emplace(std::string(path), message);
        return Error{message};
    }
    std::vector<std::string> errors;
    auto controller = ReadAnimController(runtime_, *entry.Value().json, entry.Value().file, errors);
    // Logged before the result is looked at, so mistakes in a controller that is still usable show
    // up too.
    for (auto& e : errors) Log::Error(e);
    if (!controller) {
        std::string message =
            entry.Value().file + ": animation controller '" + std::string(path) + "' has no usable state";
        failures_.emplace(std::string(path), message);
        return Error{message};
    }
    cache_.emplace(std::string(path), controller);
    return controller;
}

} // namespace engine
