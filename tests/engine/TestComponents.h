// Components used only by the engine tests: a recorder of lifecycle steps, a probe with one
// field, method and routine of each kind, a keeper, a pointer probe that handles every pointer event, a
// back-key watcher and a spy on animation events.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"

namespace tidytest {

// Every lifecycle step of every Recorder, in call order: "label:Step".
std::vector<std::string>& Events();

class Recorder : public engine::Component {
public:
    std::string label = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (recordFrames) Note("Update");
    }
    void LateUpdate() override {
        if (recordFrames) Note("LateUpdate");
    }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void Note(const std::string& step) { Events().push_back(label + ":" + step); }
    bool recordFrames = false;
};

enum class Mode { Slow, Fast };

class Probe : public engine::Component {
public:
    int count = 0;
    float speed = 0;
    std::string title;
    engine::Vec3 offset;
    engine::Color tint;
    engine::Ref<engine::Object> partner;
    engine::Ref<Probe> partnerProbe;
    std::vector<std::string> names;
    Mode mode = Mode::Slow;

    // What the named calls received.
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void SetCount(int n) {
        calls.push_back("SetCount " + std::to_string(n));
        count = n;
    }
    void SetSpeed(float s) {
        calls.push_back("SetSpeed");
        speed = s;
    }
    void SetTitle(const std::string& t) {
        calls.push_back("SetTitle " + t);
        title = t;
    }
    void Move(engine::Vec3 v) {
        calls.push_back("Move");
        offset = v;
    }
    void Flag(bool b) { calls.push_back(b ? "Flag true" : "Flag false"); }

    // Counts frames until stopped.
    int ticks = 0;
    engine::Routine Ticker() {
        for (;;) {
            ++ticks;
            co_await engine::WaitForNextFrame();
        }
    }
    engine::Routine Countdown(int n) {
        while (n-- > 0) {
            ++ticks;
            co_await engine::WaitForNextFrame();
        }
    }
    engine::Routine Unregistered() { return Ticker(); }
};

// Notes every pointer event it gets in Events() as "label:Tap", "label:Drag", ...
class PointerProbe : public engine::Component,
                     public engine::IPointerTapHandler,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerExitHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    std::string label = "p";
    std::vector<engine::PointerEvent> drags;
    void OnPointerTap(const engine::PointerEvent&) override { Note("Tap"); }
    void OnPointerDown(const engine::PointerEvent&) override { Note("Down"); }
    void OnPointerUp(const engine::PointerEvent&) override { Note("Up"); }
    void OnPointerExit(const engine::PointerEvent&) override { Note("Exit"); }
    void OnBeginDrag(const engine::PointerEvent&) override { Note("BeginDrag"); }
    void OnDrag(const engine::PointerEvent& e) override {
        Note("Drag");
        drags.push_back(e);
    }
    void OnEndDrag(const engine::PointerEvent&) override { Note("EndDrag"); }
    void Note(const std::string& what) { Events().push_back(label + ":" + what); }
};

// Keeps its object across scene loads from its creation step on, as the game's managers do.
class SelfKeeper : public engine::Component {
public:
    void Awake() override { engine::Engine().DontDestroyOnLoad(GetObject()); }
};

// Whether the back key read as down, frame by frame.
class KeyWatcher : public engine::Component {
public:
    std::vector<bool> backDown;
    void Update() override { backDown.push_back(engine::GetInput().GetKeyDown(engine::Key::Back)); }
};

// Named calls from animation events, noted with the animator's state at the time: "mid@Opening".
class AnimSpy : public engine::Component {
public:
    std::vector<std::string> notes;
    void Note(const std::string& what);
};

void RegisterTestComponents(engine::ComponentRegistry& registry);

} // namespace tidytest

template <>
struct engine::EnumNames<tidytest::Mode> {
    static constexpr std::array<std::string_view, 2> names{"Slow", "Fast"};
};
