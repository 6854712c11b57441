// Animation controllers as read from their files (the format is described in Animator.h), and the
// per-runtime library that reads each file once. Times are whole microseconds, like game time, so
// that an event at 0.3 s comes exactly after fifteen steps of 0.02 s.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Result.h"
#include "engine/core/Value.h"

namespace engine {

class Runtime;

struct AnimController {
    struct Parameter {
        std::string name;
        bool trigger = false;
        bool initial = false; // a bool's default
    };
    enum class Property { Position, Scale, Rotation, Color, Alpha };
    struct Key {
        int64_t time = 0;
        float value[4] = {0, 0, 0, 0};
    };
    struct Track {
        std::string target; // path below the animator's object; "" is the object
        Property property = Property::Position;
        int components = 1; // numbers per key
        std::vector<Key> keys;
        std::string place; // where in the file, for messages
    };
    struct Event {
        int64_t time = 0;
        std::string method;
        Value arg;
    };
    struct State {
        std::string name;
        int64_t length = 0;
        bool loop = false;
        std::vector<Track> tracks;
        std::vector<Event> events; // by time
    };
    struct Transition {
        int from = -1; // -1: any state
        int to = 0;
        int trigger = -1; // parameter index
        int boolean = -1; // parameter index
        bool boolValue = true;
        bool atEnd = false;
    };

    std::string file;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
};

// Reads a controller description; problems go to `errors` naming the file and the place, and the
// parts that are fine are kept. Null when nothing usable is left (no states).
std::shared_ptr<const AnimController> ReadAnimController(Runtime& runtime, const nlohmann::json& json,
                                                         const std::string& file, std::vector<std::string>& errors);

// Controllers by resource path, read once per runtime (Runtime::Service<AnimLibrary>()).
class AnimLibrary {
public:
    explicit AnimLibrary(Runtime& runtime) : runtime_(runtime) {}
    // The error names the path; problems inside a file are logged once, when it is first read.
    Result<std::shared_ptr<const AnimController>> Load(std::string_view path);

private:
    Runtime& runtime_;
    std::map<std::string, std::shared_ptr<const AnimController>, std::less<>> cache_;
    std::map<std::string, std::string, std::less<>> failures_;
};

} // namespace engine
