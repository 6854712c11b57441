/*
 * Lets a JSON script play the game through its own input and writes the resulting state out as
 * JSON. ParseScript checks the whole script before anything plays; ScriptPlayer then registers
 * with the runtime and, on each DispatchInput call, advances a wait or drag under way or starts
 * the next step. Targets become screen points only when their step starts, so a script can name
 * objects that appear during play. Errors travel as Result values up to TesterHooks, which prints
 * them and turns them into exit codes. Prepare comes before the frames, ScriptFinished is asked
 * between them, and Finish comes last.
 */
#include "app/Testers.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "app/Options.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/data/Strings.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/StateDump.h"

namespace app {

using engine::Error;
using nlohmann::json;

namespace {

// A step or name as messages quote it: a long one is cut, so that a message stays a line.
std::string Excerpt(std::string text) {
    // The limit counts bytes, so the cut can fall inside a multi-byte character; the shortened
    // text goes through ValidUtf8 before the dots are added.
    constexpr size_t Most = 120;
    if (text.size() > Most) text = engine::ValidUtf8(text.substr(0, Most)) + "...";
    return text;
}

// An indent of -1 keeps the JSON on one line. With the default error handler dump() throws on
// invalid UTF-8, so bad bytes are replaced instead.
std::string Written(const json& j) { return Excerpt(j.dump(-1, ' ', false, json::error_handler_t::replace)); }

engine::Result<ScriptTarget> ReadTarget(const json& j) {
    if (j.is_string() && !j.get<std::string>().empty()) return ScriptTarget{j.get<std::string>()};
    if (j.is_array() && j.size() == 2 && engine::IsFloatNumber(j[0]) && engine::IsFloatNumber(j[1]))
        return ScriptTarget{engine::Vec2{j[0].get<float>(), j[1].get<float>()}};
    return Error{"a target is an object path or name, or a world point [x, y]"};
}

// The first key found in the order wait, tap, drag, key decides the kind, and allowOnly then
// refuses whatever that kind does not take. So {"wait": 1, "tap": "Lamp"} is read as a wait and
// fails with unknown key 'tap'. Messages carry no step number here, since ParseScript puts it in
// front.
engine::Result<ScriptStep> ReadStep(const json& j) {
    ScriptStep step;
    step.text = Written(j);
    if (!j.is_object()) return Error{"a step is an object"};
    auto allowOnly = [&](std::initializer_list<const char*> keys) -> std::string {
        for (auto& item : j.items()) {
            const std::string& k = item.key();
            if (std::none_of(keys.begin(), keys.end(), [&](const char* key) { return k == key; }))
                return "unknown key '" + Excerpt(k) + "'";
        }
        return "";
    };
    // Writes out only when the value is a number from 0 to MaxRunSeconds, both included, so a
    // refused value leaves the caller's default untouched.
    auto seconds = [&](const json& v, float& out) {
        if (!engine::IsFloatNumber(v) || v.get<float>() < 0 || v.get<float>() > MaxRunSeconds) return false;
        out = v.get<float>();
        return true;
    };
    std::string extra;
    if (j.contains("wait")) {
        step.kind = ScriptStep::Kind::Wait;
        if (!seconds(j["wait"], step.seconds))
            return Error{"wait takes a number of seconds (0 to " +
                         std::to_string(static_cast<long long>(MaxRunSeconds)) + ")"};
        extra = allowOnly({"wait"});
    } else if (j.contains("tap")) {
        step.kind = ScriptStep::Kind::Tap;
        auto t = ReadTarget(j["tap"]);
        if (!t) return Error{t.Message()};
        step.target = t.Value();
        extra = allowOnly({"tap"});
    } else if (j.contains("drag")) {
        step.kind = ScriptStep::Kind::Drag;
        auto from = ReadTarget(j["drag"]);
        if (!from) return Error{from.Message()};
        if (!j.contains("to")) return Error{"a drag needs \"to\""};
        auto to = ReadTarget(j["to"]);
        if (!to) return Error{to.Message()};
        step.target = from.Value();
        step.to = to.Value();
        // The duration of a drag that gives no "seconds"; a valid "seconds" replaces it.
        step.seconds = 0.4f;
        if (j.contains("seconds") && !seconds(j["seconds"], step.seconds)) return Error{"seconds is a number"};
        extra = allowOnly({"drag", "to", "seconds"});
    } else if (j.contains("key")) {
        step.kind = ScriptStep::Kind::Key;
        // A value that is not a string also compares unequal, so it gets this same message.
        if (j["key"] != "back") return Error{"the only key is \"back\""};
        extra = allowOnly({"key"});
    } else {
        return Error{
            "a step is {\"wait\": s}, {\"tap\": target}, {\"drag\": target, \"to\": target} or {\"key\": \"back\"}"};
    }
    if (!extra.empty()) return Error{extra};
    return step;
}

} // namespace

// Stops at the first bad step and returns no partial list. Steps are numbered from 1 in messages,
// as StartStep also does.
engine::Result<std::vector<ScriptStep>> ParseScript(const json& script) {
    if (!script.is_array()) return Error{"a script is a list of steps"};
    std::vector<ScriptStep> steps;
    for (size_t i = 0; i < script.size(); ++i) {
        auto step = ReadStep(script[i]);
        if (!step) return Error{"step " + std::to_string(i + 1) + " " + Written(script[i]) + ": " + step.Message()};
        steps.push_back(step.Value());
    }
    return steps;
}

engine::Result<std::vector<ScriptStep>> LoadScript(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload reports a missing file or a failed lookup as false instead of
    // throwing. Directories and pipes are refused here too; reading a pipe could block.
    if (!std::filesystem::is_regular_file(file, ec)) return Error{file.string() + ": not a plain file"};
    std::ifstream in(file);
    if (!in) return Error{file.string() + ": cannot be read"};
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = engine::ParseJsonText(text.str());
    if (!parsed) return Error{file.string() + ": not valid JSON: " + parsed.Message()};
    auto steps = ParseScript(parsed.Value());
    if (!steps) return Error{file.string() + ": " + steps.Message()};
    return steps;
}

ScriptPlayer::ScriptPlayer(engine::Runtime& runtime, std::vector<ScriptStep> steps)
    : runtime_(runtime), steps_(std::move(steps)) {
    (void)runtime_.Service<engine::Input>(); // its step runs first: events pushed here go out next frame
    // The runtime is given this object's address, so the player must stay where it was built while
    // it is registered.
    runtime_.AddSystem(this);
}

// Uses the runtime, which therefore has to outlive the player.
ScriptPlayer::~ScriptPlayer() { runtime_.RemoveSystem(this); }

std::optional<engine::Vec2> ScriptPlayer::ScreenPoint(const ScriptTarget& target) const {
    return ScreenPointOf(runtime_, target);
}

// Gives nothing when there is no main camera or the object is not found; StartStep reports both
// with the same message. A point target is taken as lying at z = 0.
std::optional<engine::Vec2> ScreenPointOf(engine::Runtime& runtime, const ScriptTarget& target) {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return std::nullopt;
    engine::Vec3 world;
    if (auto* p = std::get_if<engine::Vec2>(&target)) {
        world = {p->x, p->y, 0};
    } else {
        const std::string& name = std::get<std::string>(target);
        // A name with a slash is tried with another slash in front first, then as written:
        // "Room/Lamp" is looked up as "/Room/Lamp", then as "Room/Lamp". A name without one is
        // looked up once.
        engine::Object* o = runtime.Find(name.find('/') == std::string::npos ? name : "/" + name);
        if (!o && name.find('/') != std::string::npos) o = runtime.Find(name);
        if (!o) return std::nullopt;
        world = o->GetTransform().Position();
        if (auto* rt = o->GetComponent<engine::RectTransform>()) { // the middle of a UI element
            // The rectangle is in the element's own space and need not be centred on its position:
            // with x = -20 and width 100 the middle is at x = 30. TransformPoint then carries that
            // point into the world.
            engine::Rect r = rt->LocalRect();
            world = o->GetTransform().TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
        }
    }
    engine::Vec3 s = cam->WorldToScreenPoint(world);
    return engine::Vec2{s.x, s.y};
}

// Returns false only when a target cannot be resolved, with failure_ set. next_ still indexes this
// step, because DispatchInput advances it afterwards; the message relies on that.
bool ScriptPlayer::StartStep(const ScriptStep& step) {
    engine::Input& input = runtime_.Service<engine::Input>();
    const double now = runtime_.GetTime().Seconds();
    auto resolve = [&](const ScriptTarget& t, engine::Vec2& out) {
        auto p = ScreenPoint(t);
        if (!p) {
            const std::string* name = std::get_if<std::string>(&t);
            failure_ = "script step " + std::to_string(next_ + 1) + " " + step.text + ": no active object '" +
                       (name ? Excerpt(*name) : "?") + "'";
            return false;
        }
        out = *p;
        return true;
    };
    switch (step.kind) {
    case ScriptStep::Kind::Wait:
        phase_ = Phase::Waiting;
        waitUntil_ = now + step.seconds;
        return true;
    case ScriptStep::Kind::Key: input.KeyDown(engine::Key::Back); return true;
    case ScriptStep::Kind::Tap: {
        engine::Vec2 at;
        if (!resolve(step.target, at)) return false;
        input.PointerMove(at);
        input.PointerDown(at);
        input.PointerUp(at);
        return true;
    }
    case ScriptStep::Kind::Drag: {
        // Both ends are resolved before the pointer goes down, so a missing destination does not
        // leave it pressed. The two points then stay fixed, even if the objects move during the
        // drag.
        if (!resolve(step.target, from_) || !resolve(step.to, to_)) return false;
        input.PointerMove(from_);
        input.PointerDown(from_);
        phase_ = Phase::Dragging;
        dragFrame_ = 0;
        float dt = runtime_.GetTime().UnscaledDeltaTime();
        // The length in frames is fixed from the current frame's delta: 0.5 s at 0.125 s a frame
        // gives 4. A zero delta counts as 1/60 s. The minimum of 2 gives even a drag of 0 seconds
        // a move to the halfway point before the one that ends it.
        dragFrames_ = std::max(2, static_cast<int>(step.seconds / (dt > 0 ? dt : 1.0f / 60)));
        return true;
    }
    }
    return true;
}

void ScriptPlayer::DispatchInput(engine::Runtime&) {
    // A failure is final: no later step is played.
    if (!failure_.empty()) return;
    engine::Input& input = runtime_.Service<engine::Input>();
    if (phase_ == Phase::Waiting) {
        // The small tolerance keeps rounding in the summed frame times from costing a wait one
        // more frame. Once the wait is over, control falls through to the loop, so the next step
        // starts in this same call.
        if (runtime_.GetTime().Seconds() + 1e-9 < waitUntil_) return;
        phase_ = Phase::Idle;
    } else if (phase_ == Phase::Dragging) {
        ++dragFrame_;
        float t = static_cast<float>(dragFrame_) / static_cast<float>(dragFrames_);
        // With 4 frames the pointer moves to 1/4, 1/2, 3/4 and then the end point, where it is
        // released. The next step waits for the following call.
        engine::Vec2 at = from_ + (to_ - from_) * (t > 1 ? 1 : t);
        input.PointerMove(at);
        if (dragFrame_ < dragFrames_) return;
        input.PointerUp(at);
        phase_ = Phase::Idle;
        return;
    }
    // Starting a wait or drag leaves Idle and so ends the loop; even a wait of 0 seconds lasts
    // until the next call. next_ counts steps started, not finished, so it can equal the number of
    // steps while the last one is still running.
    while (phase_ == Phase::Idle && next_ < steps_.size()) {
        const ScriptStep& step = steps_[next_];
        if (!StartStep(step)) return;
        ++next_;
        if (step.kind == ScriptStep::Kind::Tap || step.kind == ScriptStep::Kind::Key) return; // one gesture a frame
    }
}

// Splits at the first '=', so "a=b=c" sets a to "b=c". The value is stored as an integer only if
// from_chars consumes all of it: "12" is a number, while "1.5", "+5", "12px", an empty value and
// one too large for int stay strings.
engine::Result<void> ApplySetting(engine::Runtime& runtime, const std::string& assignment) {
    size_t eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) return Error{"--set takes KEY=VALUE, got '" + assignment + "'"};
    std::string key = assignment.substr(0, eq), value = assignment.substr(eq + 1);
    int number = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec == std::errc{} && end == value.data() + value.size() && !value.empty())
        runtime.Settings().SetInt(key, number);
    else runtime.Settings().SetString(key, value);
    return {};
}

namespace {

// Describes an object and, by recursion, everything below it; "children" is left out when there
// are none. Field values are written only for the two classes named in the check, through their
// registered writers.
json ObjectTree(engine::Runtime& rt, const engine::Object& o) {
    const engine::Transform& t = o.GetTransform();
    engine::Vec3 p = t.Position(), s = t.LossyScale();
    json node = {{"path", o.Path()},
                 {"active", o.ActiveSelf()},
                 {"position", {p.x, p.y, p.z}},
                 {"rotation", t.Rotation()},
                 {"scale", {s.x, s.y, s.z}}};
    for (auto& c : o.Components()) {
        const engine::ClassInfo* info = rt.Registry().For(*c);
        if (!info || (info->name != "Item" && info->name != "CleaningTool")) continue;
        json fields = json::object();
        for (const std::string& f : info->fieldOrder) fields[f] = info->fields.at(f).write(*c);
        // Set after the registered fields, so it wins over a field of the same name.
        fields["enabled"] = c->Enabled();
        node[info->name] = fields;
    }
    json children = json::array();
    for (auto& child : o.Children()) children.push_back(ObjectTree(rt, *child));
    if (!children.empty()) node["children"] = children;
    return node;
}

} // namespace

json DumpState(engine::Runtime& runtime) {
    json objects = json::array();
    for (engine::Object* root : runtime.Roots()) objects.push_back(ObjectTree(runtime, *root));
    json log = json::array();
    for (auto& line : engine::Log::Lines())
        log.push_back({{"level", engine::ToString(line.level)}, {"text", line.text}});
    return {{"scene", runtime.ActiveSceneName()},
            {"language", runtime.Texts().Language()},
            {"frames", runtime.GetTime().FrameCount()},
            {"seconds", runtime.GetTime().Seconds()},
            {"classState", game::DumpClassState()},
            {"settings", runtime.Settings().ToJson()},
            {"objects", objects},
            {"log", log}};
}

engine::Result<void> WriteDump(engine::Runtime& runtime, const std::filesystem::path& file) {
    // Names and log lines may hold invalid UTF-8; replacing it lets the dump be written rather
    // than throw.
    std::string text = DumpState(runtime).dump(1, ' ', false, json::error_handler_t::replace) + "\n";
    std::string error = engine::WriteFileAtomically(file, text);
    if (!error.empty()) return Error{"cannot write the dump: " + error};
    return {};
}

} // namespace app

#include <iostream>

#include "app/Options.h"
#include "game/ads/SimulatedAdNetworks.h"

namespace app {

// Returns 0 or ExitUsage and stops at the first error. The settings are saved only after all of
// them have been accepted, and the player is created last, so a script that fails to load
// registers nothing with the runtime.
int TesterHooks::Prepare(engine::Runtime& runtime, const Options& options) {
    for (const std::string& s : options.settings)
        if (auto r = ApplySetting(runtime, s); !r) {
            std::cerr << "tidyrooms: " << r.Message() << "\n";
            return ExitUsage;
        }
    if (!options.settings.empty()) runtime.Settings().Save();
    if (!options.clock.empty())
        if (auto now = engine::ParseDateMinute(options.clock))
            runtime.SetClock(std::make_unique<engine::ManualClock>(*now));
    // Class-level state: the override applies to the whole process, not just to this runtime.
    if (!options.adsFill.empty())
        game::SimulatedAdSettings::fillOverride = game::SimulatedAdSettings::ParseFill(options.adsFill);
    if (!options.scriptFile.empty()) {
        auto steps = LoadScript(options.scriptFile);
        if (!steps) {
            std::cerr << "tidyrooms: " << steps.Message() << "\n";
            return ExitUsage;
        }
        player_ = std::make_unique<ScriptPlayer>(runtime, std::move(steps.Value()));
    }
    return 0;
}

bool TesterHooks::ScriptFinished(const engine::Runtime& runtime) {
    if (!player_ || !player_->Done()) return false;
    if (doneAt_ < 0) doneAt_ = runtime.GetTime().Seconds();
    return runtime.GetTime().Seconds() >= doneAt_ + 1.0;
}

// A failed script does not skip the dump, so the state at the end of the run can still be
// examined. Either failure gives ExitUsage.
int TesterHooks::Finish(engine::Runtime& runtime, const Options& options) {
    int code = 0;
    if (Failed()) {
        std::cerr << "tidyrooms: " << player_->Failure() << "\n";
        code = ExitUsage;
    }
    if (!options.dumpFile.empty())
        if (auto r = WriteDump(runtime, options.dumpFile); !r) {
            std::cerr << "tidyrooms: " << r.Message() << "\n";
            code = ExitUsage;
        }
    return code;
}

} // namespace app
