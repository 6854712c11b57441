/*
 * Turns a run into JSON text and back, and does the recording and the playing. A Recorder hooks
 * into the runtime as event tap, system and clock wrapper and gathers a Recording frame by frame;
 * Take adds the state at the end. ReadRecording checks a text so that the Replayer can walk its
 * lists with plain cursors. The Replayer feeds events and clock readings back in their kept order,
 * while the caller steps the runtime by NextFrameMicros. Both sides see the game through
 * ReplayState, by digest along the way and in full in Verdict.
 */
#include "app/Replays.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "app/Options.h"
#include "app/Run.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/data/Strings.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "game/StateDump.h"
#include "game/content/ItemsData.h"
#include "game/ads/SimulatedAdNetworks.h"

namespace app {

using engine::Error;
using nlohmann::json;
using Kind = engine::OutsideEvent::Kind;

namespace {

// These names are part of the file format, used in both directions by NameOf and KindNamed.
// Changing one makes recordings already written unreadable, because ReadEvent refuses a kind it
// does not find here. A new Kind needs a row here and a case in Replayer::Apply.
constexpr std::pair<Kind, const char*> KindNames[] = {
    {Kind::PointerDown, "down"}, {Kind::PointerMove, "move"}, {Kind::PointerUp, "up"}, {Kind::Back, "back"},
    {Kind::Pause, "pause"},      {Kind::Resume, "resume"},    {Kind::Quit, "quit"},
};

const char* NameOf(Kind kind) {
    for (auto& [k, name] : KindNames)
        if (k == kind) return name;
    return "?";
}

std::optional<Kind> KindNamed(const std::string& name) {
    for (auto& [k, n] : KindNames)
        if (name == n) return k;
    return std::nullopt;
}

// Decides which events carry a position: EventText writes x and y for these and ReadEvent demands
// them, so writer and reader must share this test.
bool IsPointer(Kind kind) { return kind == Kind::PointerDown || kind == Kind::PointerMove || kind == Kind::PointerUp; }

// A float as short as it can be written and still read back as the same float.
std::string FloatText(float v) {
    char text[32];
    // Nine significant digits bring back any finite float, so the loop has an exact text by then
    // at the latest. 0.1f stops at once as "0.1"; 16777215 reads back as 16777200 with six digits
    // and 16777220 with seven, and is kept with eight.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
        if (static_cast<float>(std::strtod(text, nullptr)) == v) break;
    }
    return text;
}

// One event a line: [frame, "kind"], [frame, "kind", x, y], and "between" or "during" after a
// pause, resume or quit.
std::string EventText(const engine::OutsideEvent& e) {
    // A press in frame 12 reads [12,"down",0.5,3], a pause just before that frame
    // [12,"pause","between"], and the back key [12,"back"].
    std::string line = "[" + std::to_string(e.frame) + ",\"" + NameOf(e.kind) + "\"";
    if (IsPointer(e.kind)) line += "," + FloatText(e.at.x) + "," + FloatText(e.at.y);
    if (e.kind == Kind::Pause || e.kind == Kind::Resume || e.kind == Kind::Quit)
        line += e.betweenFrames ? ",\"between\"" : ",\"during\"";
    return line + "]";
}

json FlagsJson(const RecordedFlags& f) {
    json j = {{"adsFill", f.adsFill}, {"fps", f.fps}, {"language", f.language}, {"drivers", f.drivers}};
    // An unset room is written as null, which ReadFlags takes the same way as a missing key.
    j["room"] = f.room ? json(*f.room) : json(nullptr);
    return j;
}

// A list of items written one a line, inside the object's text.
template <class T, class F>
std::string Lines(const std::vector<T>& items, F text) {
    std::string out = "[";
    // The separator goes before each item, so the last one has no trailing comma, which JSON does
    // not allow. An empty list comes out as [].
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ",\n" : "\n") + text(items[i]);
    return out + (items.empty() ? "]" : "\n]");
}

// ---- reading ---------------------------------------------------------------------------------

bool IsCount(const json& j) { return j.is_number_unsigned() || (j.is_number_integer() && j.get<int64_t>() >= 0); }

// Call it after IsCount has accepted the value: get converts silently, so -1 would become a huge
// count and 2.7 would become 2.
uint64_t CountOf(const json& j) { return j.get<uint64_t>(); }

Error Damaged(const std::string& what) { return Error{"not a replay this game can play: " + what}; }

// A missing key keeps its default from RecordedFlags, while a key of the wrong type or range is an
// error. "drivers" is the exception: anything but an object is passed over, since the replay does
// not depend on it.
engine::Result<RecordedFlags> ReadFlags(const json& j) {
    if (!j.is_object()) return Damaged("\"flags\" is not an object");
    RecordedFlags f;
    if (j.contains("room") && !j["room"].is_null()) {
        if (!engine::IsIntNumber(j["room"]) || engine::ToInt(j["room"]) < 1 ||
            engine::ToInt(j["room"]) > game::RoomCount)
            return Damaged("\"flags.room\" is not a room from 1 to " + std::to_string(game::RoomCount));
        f.room = engine::ToInt(j["room"]);
    }
    if (j.contains("adsFill")) {
        if (!j["adsFill"].is_string()) return Damaged("\"flags.adsFill\" is not a text");
        f.adsFill = j["adsFill"].get<std::string>();
        if (!f.adsFill.empty() && !game::SimulatedAdSettings::ParseFill(f.adsFill))
            return Damaged("\"flags.adsFill\" is not always, never or a probability");
    }
    if (j.contains("fps")) {
        if (!j["fps"].is_boolean()) return Damaged("\"flags.fps\" is not true or false");
        f.fps = j["fps"].get<bool>();
    }
    if (j.contains("language")) {
        if (!j["language"].is_string() || j["language"].get<std::string>().size() > 16)
            return Damaged("\"flags.language\" is not a language code");
        f.language = j["language"].get<std::string>();
    }
    if (j.contains("drivers") && j["drivers"].is_object()) f.drivers = j["drivers"];
    return f;
}

// The messages have no subject because ReadEvents puts "event N" in front. `frames` is the
// recorded count: with 100 frames, [101,"quit","between"] is accepted as coming after the last
// one, but [101,"quit","during"] is not, since no frame 101 was recorded.
engine::Result<engine::OutsideEvent> ReadEvent(const json& j, uint64_t frames) {
    if (!j.is_array() || j.size() < 2 || !IsCount(j[0]) || !j[1].is_string())
        return Error{"is not [frame, \"kind\", ...]"};
    engine::OutsideEvent e;
    e.frame = CountOf(j[0]);
    auto kind = KindNamed(j[1].get<std::string>());
    if (!kind) return Error{"has an unknown kind"};
    e.kind = *kind;
    if (IsPointer(e.kind)) {
        if (j.size() != 4 || !engine::IsFloatNumber(j[2]) || !engine::IsFloatNumber(j[3]))
            return Error{"is not [frame, \"" + j[1].get<std::string>() + "\", x, y]"};
        e.at = {j[2].get<float>(), j[3].get<float>()};
    } else if (e.kind == Kind::Back) {
        if (j.size() != 2) return Error{"is not [frame, \"back\"]"};
    } else {
        if (j.size() != 3 || !j[2].is_string() || (j[2] != "between" && j[2] != "during"))
            return Error{"does not say \"between\" or \"during\""};
        e.betweenFrames = j[2] == "between";
    }
    // Events come in the frames played, or just before the one after the last (the window's last).
    if (e.frame < 1 || e.frame > frames + 1 || (e.frame == frames + 1 && !e.betweenFrames))
        return Error{"lies outside the recorded frames"};
    return e;
}

// Needs r.frames to be set, as the counts of the runs must add up to it. [[16667,3],[33334,1]]
// stands for three frames of 16667 microseconds and one of 33334, four in total.
engine::Result<void> ReadFrameTimes(const json& j, Recording& r) {
    if (!j.is_array()) return Damaged("\"frameMicros\" is not a list");
    uint64_t total = 0;
    for (const json& run : j) {
        // A run of zero frames is refused because the Replayer leaves a run after playing at least
        // one frame of it, so such an entry would give its time to a frame that was recorded with
        // another.
        if (!run.is_array() || run.size() != 2 || !IsCount(run[0]) || !IsCount(run[1]) || CountOf(run[1]) == 0 ||
            CountOf(run[0]) > static_cast<uint64_t>(engine::Time::MicrosPerSecond))
            return Damaged("a \"frameMicros\" entry is not [microseconds up to a second, frames]");
        total += CountOf(run[1]);
        if (total > static_cast<uint64_t>(MaxCount)) return Damaged("too many frames");
        r.frameMicros.emplace_back(static_cast<int64_t>(CountOf(run[0])), CountOf(run[1]));
    }
    if (total != r.frames) return Damaged("the frame times do not add up to \"frames\"");
    return {};
}

engine::Result<void> ReadEvents(const json& j, Recording& r) {
    if (!j.is_array()) return Damaged("\"events\" is not a list");
    if (j.size() > MaxReplayEvents) return Damaged("more than " + std::to_string(MaxReplayEvents) + " events");
    r.events.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        auto e = ReadEvent(j[i], r.frames);
        if (!e) return Damaged("event " + std::to_string(i + 1) + " " + e.Message());
        const engine::OutsideEvent& now = e.Value();
        // The Replayer has one cursor and does not go back, so an event standing behind a later
        // one would hold up the cursor and all events after it. Within a frame,
        // [5,"pause","between"] may stand before [5,"quit","during"] but not after it.
        if (!r.events.empty()) {
            const engine::OutsideEvent& last = r.events.back();
            // In the order they take effect: a frame's window events before its input, and frames in order.
            bool before =
                last.frame < now.frame || (last.frame == now.frame && (last.betweenFrames || !now.betweenFrames));
            if (!before) return Damaged("event " + std::to_string(i + 1) + " is out of order");
        }
        r.events.push_back(now);
    }
    return {};
}

engine::Result<void> ReadClock(const json& j, Recording& r) {
    if (!j.is_array()) return Damaged("\"clock\" is not a list");
    if (j.size() > MaxClockReadings)
        return Damaged("more than " + std::to_string(MaxClockReadings) + " clock readings");
    for (const json& c : j) {
        // The reading must parse here, because ReplayClock uses the result of ParseGeneral without
        // testing it. Frame r.frames + 1 is allowed for readings made after the last frame, which
        // HeardClock files under the next one.
        if (!c.is_array() || c.size() != 2 || !IsCount(c[0]) || !c[1].is_string() ||
            !engine::ParseGeneral(c[1].get<std::string>()) || CountOf(c[0]) > r.frames + 1)
            return Damaged("a \"clock\" entry is not [frame, \"MM/dd/yyyy HH:mm:ss\"]");
        r.clock.push_back({CountOf(c[0]), c[1].get<std::string>()});
    }
    return {};
}

engine::Result<void> ReadChecks(const json& j, Recording& r) {
    if (!j.is_array()) return Damaged("\"checks\" is not a list");
    for (const json& c : j) {
        // Frames must rise strictly, because Replayer::AfterFrame moves one cursor through the
        // list and compares at most one check after each frame. The form of the digest is not
        // tested: a malformed one simply matches no state.
        if (!c.is_array() || c.size() != 2 || !IsCount(c[0]) || !c[1].is_string() || CountOf(c[0]) > r.frames ||
            (!r.checks.empty() && CountOf(c[0]) <= r.checks.back().first))
            return Damaged("a \"checks\" entry is not [frame, \"digest\"] in frame order");
        r.checks.emplace_back(CountOf(c[0]), c[1].get<std::string>());
    }
    return {};
}

// The first place where two states differ, as "where: recorded X, replayed Y".
std::string FirstDifference(const json& recorded, const json& replayed) {
    // The patch holds the steps that turn the recorded state into the replayed one, so an empty
    // patch means equal states. If just the scenes differ, "A" against "B", the result is /scene:
    // recorded "A", replayed "B".
    json patch = json::diff(recorded, replayed);
    if (patch.empty()) return "";
    const json& op = patch.front();
    std::string where = op.value("path", "");
    json::json_pointer at(where);
    auto shown = [&](const json& state) {
        // A value that one state has and the other lacks is a difference too; the side without it
        // says "nothing".
        if (!state.contains(at)) return std::string("nothing");
        std::string text = state.at(at).dump(-1, ' ', false, json::error_handler_t::replace);
        return text.size() > 200 ? text.substr(0, 200) + "..." : text;
    };
    return (where.empty() ? "/" : where) + ": recorded " + shown(recorded) + ", replayed " + shown(replayed);
}

// Stands between the game and the clock of a recorded run: every reading is kept.
class RecordingClock : public engine::Clock {
public:
    RecordingClock(std::unique_ptr<engine::Clock> inner, Recorder* recorder)
        : inner_(std::move(inner)), recorder_(recorder) {}
    engine::DateTime Now() const override {
        engine::DateTime now = inner_->Now();
        if (recorder_) recorder_->HeardClock(engine::FormatGeneral(now));
        return now;
    }
    void Forget() { recorder_ = nullptr; }

private:
    std::unique_ptr<engine::Clock> inner_;
    // Not owned. The runtime keeps this clock and may outlive the recorder, so ~Recorder calls
    // Forget; readings then pass through without being kept.
    Recorder* recorder_;
};

// Says what the recorded run's clock said, reading for reading; after the last it stands still.
class ReplayClock : public engine::Clock {
public:
    explicit ReplayClock(std::vector<ClockReading> readings) : readings_(std::move(readings)) {}
    // Goes by the order of the calls, not by the frames of the readings: a replay that asks once
    // more or once less than the recorded run gets each later answer shifted by one.
    engine::DateTime Now() const override {
        if (next_ < readings_.size()) last_ = *engine::ParseGeneral(readings_[next_++].reading);
        return last_;
    }

private:
    std::vector<ClockReading> readings_;
    mutable size_t next_ = 0;
    // The answer when the recording holds no readings; otherwise the first call replaces it.
    mutable engine::DateTime last_ = engine::SystemClock().Now();
};

// Null when another kind of clock is installed, so the caller must test the result.
RecordingClock* RecordingClockOf(engine::Runtime& runtime) {
    return dynamic_cast<RecordingClock*>(&runtime.GetClock());
}

} // namespace

// ---- the file ------------------------------------------------------------------------------

std::string WriteRecording(const Recording& r) {
    // Without the replace handler, dump throws on text that is not valid UTF-8, and one stray byte
    // in a setting or in the state would cost the whole recording.
    auto dumped = [](const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); };
    // The outer object is put together by hand, so its keys keep this order and events and clock
    // readings stand one to a line. ReadRecording demands the keys from "seed" to "end", so a
    // change of key must be made in both places.
    std::string out =
        "{\"format\": \"" + std::string(ReplayFormat) + "\", \"version\": " + std::to_string(ReplayVersion);
    out += ",\n\"seed\": " + std::to_string(r.seed);
    out += ",\n\"flags\": " + dumped(FlagsJson(r.flags));
    out += ",\n\"settings\": " + dumped(r.settings);
    out += ",\n\"frames\": " + std::to_string(r.frames);
    out += ",\n\"frameMicros\": " + dumped(json(r.frameMicros));
    out += ",\n\"events\": " + Lines(r.events, EventText);
    out += ",\n\"clock\": " + Lines(r.clock, [&](const ClockReading& c) {
               return "[" + std::to_string(c.frame) + "," + dumped(json(c.reading)) + "]";
           });
    out += ",\n\"checks\": " + dumped(json(r.checks));
    out += ",\n\"end\": " + dumped(r.end) + "\n}\n";
    return out;
}

engine::Result<Recording> ReadRecording(std::string_view text) {
    auto parsed = engine::ParseJsonText(text);
    if (!parsed) return Damaged("not JSON text (" + parsed.Message() + ")");
    const json& j = parsed.Value();
    // Format and version are tested first, so that a foreign file or one of another version gets
    // its own message and not a complaint about a missing key.
    if (!j.is_object() || !j.contains("format") || j["format"] != ReplayFormat)
        return Error{"not a replay of this game (a replay says \"format\": \"" + std::string(ReplayFormat) + "\")"};
    if (!j.contains("version") || !engine::IsIntNumber(j["version"]) || engine::ToInt(j["version"]) != ReplayVersion)
        return Error{"a replay of another version of this game (this one plays version " +
                     std::to_string(ReplayVersion) + ")"};
    for (const char* key : {"seed", "flags", "settings", "frames", "frameMicros", "events", "clock", "checks", "end"})
        if (!j.contains(key)) return Damaged("\"" + std::string(key) + "\" is missing");
    Recording r;
    if (!IsCount(j["seed"])) return Damaged("\"seed\" is not a whole number");
    r.seed = CountOf(j["seed"]);
    auto flags = ReadFlags(j["flags"]);
    if (!flags) return Error{flags.Message()};
    r.flags = flags.Value();
    if (!j["settings"].is_object()) return Damaged("\"settings\" is not an object");
    r.settings = j["settings"];
    if (!IsCount(j["frames"]) || CountOf(j["frames"]) > static_cast<uint64_t>(MaxCount))
        return Damaged("\"frames\" is not a count of frames");
    // Must be set before the four lists are read, as each of their readers measures frames against
    // r.frames.
    r.frames = CountOf(j["frames"]);
    if (auto read = ReadFrameTimes(j["frameMicros"], r); !read) return Error{read.Message()};
    if (auto read = ReadEvents(j["events"], r); !read) return Error{read.Message()};
    if (auto read = ReadClock(j["clock"], r); !read) return Error{read.Message()};
    if (auto read = ReadChecks(j["checks"], r); !read) return Error{read.Message()};
    const json& end = j["end"];
    // These are the three members ReplayState makes. Their contents are left for Verdict to
    // compare.
    if (!end.is_object() || !end.contains("scene") || !end["scene"].is_string() || !end.contains("classState") ||
        !end["classState"].is_object() || !end.contains("settings") || !end["settings"].is_object())
        return Damaged("\"end\" is not the state at the end (scene, classState, settings)");
    r.end = end;
    return r;
}

engine::Result<Recording> LoadRecording(const std::filesystem::path& file) {
    engine::FileRead read = engine::ReadPlainFile(file, MaxReplayFileBytes);
    switch (read.status) {
    case engine::FileRead::Status::Read: break;
    case engine::FileRead::Status::Missing: return Error{file.string() + ": there is no such file"};
    default: return Error{file.string() + " " + read.problem};
    }
    auto recording = ReadRecording(read.text);
    if (!recording) return Error{file.string() + ": " + recording.Message()};
    return recording;
}

// The one definition of "the same state" for both sides: digests and ends come from it. Adding or
// dropping a member changes the digests, so recordings made before would no longer match.
json ReplayState(engine::Runtime& runtime) {
    return {{"scene", runtime.ActiveSceneName()},
            {"classState", game::DumpClassState()},
            {"settings", runtime.Settings().ToJson()}};
}

std::string StateDigest(const json& state) {
    // FNV-1a over the state's text: enough to see that two runs went apart, and where.
    uint64_t hash = 14695981039346656037ull;
    // Bytes are taken as unsigned char, since a signed one from 0x80 up would flip the upper bits
    // of the hash as well. Equal states give equal text because nlohmann::json keeps the keys of
    // an object sorted.
    for (unsigned char c : state.dump(-1, ' ', false, json::error_handler_t::replace)) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen hexadecimal digits and the closing zero. The padding keeps digests at one length:
    // 0xab becomes 00000000000000ab.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// ---- recording -----------------------------------------------------------------------------

Recorder::Recorder(engine::Runtime& runtime, const Options& options) : runtime_(runtime) {
    // The seed, flags and settings are noted before the hooks go in. They have to be those the
    // first scene starts from, because a replay begins there.
    Recording& r = recording_;
    r.seed = runtime.GetRandom().Seed();
    r.flags.room = options.room;
    r.flags.adsFill = options.adsFill;
    r.flags.fps = options.fps;
    r.flags.language = runtime.Texts().Language(); // as chosen: the replaying system may prefer another
    if (options.monkeyEvents > 0) r.flags.drivers["monkey"] = options.monkeyEvents;
    if (options.autoplay) r.flags.drivers["autoplay"] = true;
    if (!options.scriptFile.empty()) r.flags.drivers["script"] = options.scriptFile;
    r.flags.drivers["window"] = !options.headless;
    r.settings = runtime.Settings().ToJson();
    // AfterFrame works with differences, so the first frame's time counts from here.
    lastMicros_ = runtime.GetTime().UnscaledMicros();
    runtime.SetOutsideEventTap(this);
    // SetClock hands back the clock it replaces, which goes inside the RecordingClock. When a
    // replay is itself recorded, that inner clock is the ReplayClock, since the Replayer is made
    // before the Recorder.
    runtime.SetClock(std::make_unique<RecordingClock>(runtime.SetClock(nullptr), this));
    runtime.AddSystem(this);
}

// Takes out the hooks the constructor put in, so the runtime must still exist. The RecordingClock
// stays installed, as the game may still ask for the time, and is told to let go of this object.
Recorder::~Recorder() {
    runtime_.RemoveSystem(this);
    runtime_.SetOutsideEventTap(nullptr);
    if (RecordingClock* clock = RecordingClockOf(runtime_)) clock->Forget();
}

void Recorder::Heard(const engine::OutsideEvent& event) {
    if (!Full()) recording_.events.push_back(event);
}

void Recorder::HeardClock(const std::string& reading) {
    if (Full() || recording_.clock.size() >= MaxClockReadings) return;
    const engine::Time& time = runtime_.GetTime();
    // While a frame runs, the count already includes it; between frames it stands at the last
    // finished one. So a reading during frame 8 and one made between frames 7 and 8 are both filed
    // under 8.
    recording_.clock.push_back({time.FrameCount() + (runtime_.Stepping() ? 0 : 1), reading});
}

void Recorder::AfterFrame(engine::Runtime&) {
    if (Full()) return;
    Recording& r = recording_;
    const int64_t now = runtime_.GetTime().UnscaledMicros(), dt = now - lastMicros_;
    lastMicros_ = now;
    // Equal frame times are folded into runs: 16667, 16667, 33334 becomes (16667, 2), (33334, 1).
    if (!r.frameMicros.empty() && r.frameMicros.back().first == dt) ++r.frameMicros.back().second;
    else r.frameMicros.emplace_back(dt, 1);
    r.frames = runtime_.GetTime().FrameCount();
    // Checks fall after frames 60, 120, 180 and so on. Each dumps and hashes the whole state, so a
    // smaller ReplayCheckFrames would place a difference more closely but cost more.
    if (r.frames % ReplayCheckFrames == 0) r.checks.emplace_back(r.frames, StateDigest(ReplayState(runtime_)));
    if (r.events.size() >= MaxReplayEvents || r.clock.size() >= MaxClockReadings) {
        engine::Log::Warning("the replay's recording stops at frame " + std::to_string(r.frames) +
                             ": it is as long as a recording can be");
        // cut_ is still empty here, so Take copies recording_ with the state after this frame as
        // its end. From then on Full() holds, and later events, readings and frames are dropped.
        cut_ = Take();
    }
}

Recording Recorder::Take() const {
    assert(!runtime_.Stepping() && "a recording ends between two frames");
    // A cut recording brings its own end; the present state would belong to a later frame than its
    // last.
    if (cut_) return *cut_;
    // Works on a copy, so recording goes on undisturbed and Take can be called again later in the
    // run.
    Recording r = recording_;
    r.end = ReplayState(runtime_);
    return r;
}

engine::Result<void> Recorder::Write(const std::filesystem::path& file) const {
    std::string error = engine::WriteFileAtomically(file, WriteRecording(Take()));
    if (!error.empty()) return Error{"cannot write the replay: " + error};
    return {};
}

// ---- playing -------------------------------------------------------------------------------

Replayer::Replayer(engine::Runtime& runtime, Recording recording)
    : runtime_(runtime), recording_(std::move(recording)) {
    (void)runtime_.Service<engine::Input>(); // its step first: this one's events come after the pointer's
    runtime_.AddSystem(this);
    // The clock gets its own copy of the readings, so it keeps working in the runtime after this
    // object is gone.
    runtime_.SetClock(std::make_unique<ReplayClock>(recording_.clock));
}

Replayer::~Replayer() { runtime_.RemoveSystem(this); }

// run_ moves on in AfterFrame, so asking several times before a step gives the same answer. Once
// the runs are used up the answer is 0.
int64_t Replayer::NextFrameMicros() const {
    return run_ < recording_.frameMicros.size() ? recording_.frameMicros[run_].first : 0;
}

// Goes by the frame count, not by the cursors: a recording of 0 frames is done at once, and events
// filed after the last frame may still be waiting for PlayLastEvents.
bool Replayer::Done() const { return runtime_.GetTime().FrameCount() >= recording_.frames; }

// Pointers and keys go to Input and wait in its queue, while pause, resume and quit go to the
// runtime itself. The moment of the call therefore matters, and BeforeFrame and DispatchInput
// choose it.
void Replayer::Apply(const engine::OutsideEvent& e) {
    engine::Input& input = runtime_.Service<engine::Input>();
    switch (e.kind) {
    case Kind::PointerDown: input.PointerDown(e.at); break;
    case Kind::PointerMove: input.PointerMove(e.at); break;
    case Kind::PointerUp: input.PointerUp(e.at); break;
    case Kind::Back: input.KeyDown(engine::Key::Back); break;
    case Kind::Pause: runtime_.SendApplicationPause(true); break;
    case Kind::Resume: runtime_.SendApplicationPause(false); break;
    case Kind::Quit: runtime_.RequestQuit(); break;
    }
}

// A frame's events as they came: the window's before its step, then its pointer and keys (into the
// input queue, which its input step empties), then what came while it ran.
void Replayer::BeforeFrame(engine::Runtime&) {
    // The count still stands at the last finished frame here, whereas DispatchInput and AfterFrame
    // find it already raised.
    const uint64_t frame = runtime_.GetTime().FrameCount() + 1;
    for (; next_ < recording_.events.size(); ++next_) {
        const engine::OutsideEvent& e = recording_.events[next_];
        // Stops at the first event that came while the frame ran and leaves the rest in order. For
        // a frame with pause "between", down, quit "during", up, the first two are applied here
        // and the last two in DispatchInput.
        if (e.frame != frame || !(e.betweenFrames || IsPointer(e.kind) || e.kind == Kind::Back)) return;
        Apply(e);
    }
}

void Replayer::DispatchInput(engine::Runtime&) {
    const uint64_t frame = runtime_.GetTime().FrameCount();
    // Takes whatever BeforeFrame left of this frame, of any kind. An event left behind would not
    // match a later frame, and the cursor would stay on it to the end.
    for (; next_ < recording_.events.size() && recording_.events[next_].frame == frame; ++next_)
        Apply(recording_.events[next_]);
}

void Replayer::AfterFrame(engine::Runtime&) {
    const uint64_t frame = runtime_.GetTime().FrameCount();
    // With a run of (16667, 3), runUsed_ goes to 1, 2 and 3 over three frames; the third moves
    // run_ on and starts the count afresh.
    if (run_ < recording_.frameMicros.size() && ++runUsed_ >= recording_.frameMicros[run_].second) {
        ++run_;
        runUsed_ = 0;
    }
    while (nextCheck_ < recording_.checks.size() && recording_.checks[nextCheck_].first < frame) ++nextCheck_;
    if (nextCheck_ >= recording_.checks.size() || recording_.checks[nextCheck_].first != frame) return;
    // A digest tells that the states differ, not where. With checks every 60 frames, a match at 60
    // and a mismatch at 120 place the split in frames 61 to 120. Once a difference is held, later
    // digests are not worked out.
    if (!firstDifference_ && StateDigest(ReplayState(runtime_)) != recording_.checks[nextCheck_].second)
        firstDifference_ = {frame, runtime_.GetTime().UnscaledMicros()};
    ++nextCheck_;
}

// BeforeFrame looks for the frame after the last finished one, so after 100 frames this applies
// the events filed under 101, with no step to follow. It has to come before Verdict, as the
// recorded end may include what those events did.
void Replayer::PlayLastEvents() { BeforeFrame(runtime_); }

int Replayer::Verdict(std::ostream& out, std::ostream& err) {
    const uint64_t frames = runtime_.GetTime().FrameCount();
    const std::string difference = FirstDifference(recording_.end, ReplayState(runtime_));
    // Three things must hold: the full number of frames, an equal end and no failed check on the
    // way. A game that went apart and came together again by the end still counts as a failure.
    if (frames == recording_.frames && difference.empty() && !firstDifference_) {
        out << "replay: " << frames << " frames played; the game ends as the recorded run did\n";
        return 0;
    }
    err << "replay: the game does not end as the recorded run did";
    if (frames != recording_.frames) err << " (" << frames << " of " << recording_.frames << " frames played)";
    err << "\n";
    if (firstDifference_)
        err << "replay: the state first differs after frame " << firstDifference_->first << ", "
            << firstDifference_->second / engine::Time::MicrosPerSecond << " s into the run\n";
    if (!difference.empty()) err << "replay: at the end, " << difference << "\n";
    return ExitFailure;
}

// ---- starting a replay ---------------------------------------------------------------------

int PrepareReplay(Options& run, std::optional<Recording>& recording, std::unique_ptr<engine::ScratchFolder>& scratch,
                  std::ostream& err) {
    // `run` is untouched until the file has been read and checked. A failure further down leaves
    // it partly changed, so the caller has to give up the run.
    auto loaded = LoadRecording(run.replayFile);
    if (!loaded) {
        err << "tidyrooms: --replay: " << loaded.Message() << "\n";
        return ExitUsage;
    }
    recording = std::move(loaded.Value());
    run.room = recording->flags.room;
    run.adsFill = recording->flags.adsFill;
    run.fps = recording->flags.fps;
    run.language = recording->flags.language;
    // The seed and the save folder reach the engine through the runtime's options, so all this
    // must happen before the runtime is made.
    run.seed = recording->seed;
    std::filesystem::path folder;
    if (run.saveDir.empty()) {
        auto made = engine::ScratchFolder::Make("tidyrooms-replay");
        if (!made) {
            err << "tidyrooms: --replay: no folder for the replay's settings: " << made.Message() << "\n";
            return ExitUsage;
        }
        // The caller owns the scratch folder and must keep it for the whole run, since run.saveDir
        // names a path that belongs to it.
        scratch = std::move(made.Value());
        folder = scratch->Path();
        run.saveDir = folder.string();
    } else {
        folder = run.saveDir;
        std::error_code ec;
        // The error is not looked at here; a folder that could not be made shows up when the
        // settings are written into it.
        std::filesystem::create_directories(folder, ec);
        // Settings already there may be a player's progress, so the replay is refused and they are
        // not overwritten.
        if (std::filesystem::exists(folder / engine::SettingsStore::FileName, ec)) {
            err << "tidyrooms: --replay starts from the recorded settings, and " << folder.string()
                << " holds settings of its own: name an empty folder with --save-dir, or none\n";
            return ExitUsage;
        }
    }
    std::string written =
        engine::WriteFileAtomically(folder / engine::SettingsStore::FileName, recording->settings.dump(1) + "\n");
    if (!written.empty()) {
        err << "tidyrooms: --replay: the recorded settings cannot be written: " << written << "\n";
        return ExitUsage;
    }
    return 0;
}

} // namespace app
