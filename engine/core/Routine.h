// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Item::SnapToPosition() { ...; co_await WaitForEndOfFrame(); ... co_await WaitForSeconds(0.02f); }
//
// Rules: a started routine runs at once until its first wait; waits resume in the frame order of the
// runtime (one frame and seconds in the routine step, end of frame after drawing); a routine stopped
// while it runs is destroyed only after it next suspends. Take routine parameters by value.
#pragma once

#include <coroutine>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
struct RoutineState;
struct RoutineWait;
struct ChildWait;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // A routine waits for a frame, the end of the frame, some seconds, or another routine.
        RoutineWait await_transform(RoutineWait wait) noexcept;
        ChildWait await_transform(Routine&& child) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    ~Routine();
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

enum class WaitKind { None, NextFrame, EndOfFrame, Time, Child };

struct RoutineWait {
    WaitKind kind;
    int64_t micros = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// `co_await SomeRoutine(...)` runs the routine as a child of this one (same owner) and resumes
// this one in the very step in which the child ends.
struct ChildWait {
    Routine child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle parent); // false: the child ended at once
    void await_resume() const noexcept {}
};

// Waits one frame: resumes in the routine step of the next frame.
inline RoutineWait WaitForNextFrame() { return {WaitKind::NextFrame}; }
// Resumes after drawing, at the end of this frame (of the next one when already there).
inline RoutineWait WaitForEndOfFrame() { return {WaitKind::EndOfFrame}; }
// Waits the given scaled game time; resumes in the first later frame whose time has reached it.
RoutineWait WaitForSeconds(float seconds);

// A member function pointer as a key: the registry finds a routine's registered name by it.
template <class Member>
std::string MemberKey(Member member) {
    std::string key(sizeof(Member), '\0');
    std::memcpy(key.data(), &member, sizeof(Member));
    return key;
}

struct RoutineHandle {
    uint64_t serial = 0;
    explicit operator bool() const { return serial != 0; }
};

class Scheduler;

struct RoutineState {
    Scheduler* scheduler = nullptr;
    Routine::Handle handle;
    Component* owner = nullptr;
    std::string name; // "" unless started by name
    uint64_t serial = 0;
    uint64_t parent = 0; // the routine waiting for this one, if any
    uint64_t child = 0;  // the routine this one waits for, if any
    WaitKind wait = WaitKind::None;
    int64_t deadline = 0;
    uint64_t suspendFrame = 0;
    bool inEndOfFramePass = false;
    bool running = false;
    bool stopRequested = false;
    bool dead = false;
};

class Time;

// Owns every live routine and repeating invocation of the runtime.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();

    RoutineHandle Start(Component& owner, Routine routine, std::string name);
    // Starts a child of `parent`; false when it ended before its first wait.
    bool StartChild(RoutineState& parent, Routine child);
    void Stop(RoutineHandle handle);
    void StopByName(const Component& owner, const std::string& name);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    int CountFor(const Component& owner, const std::string& name) const;
    size_t LiveCount() const;

    // Resumes routines waiting for a frame or a time that has come, then due repeating invocations.
    void ResumeDue();
    void ResumeEndOfFrame();

    void InvokeRepeating(Component& owner, std::string method, float delay, float rate);
    void CancelInvoke(const Component& owner, const std::string& method); // "" cancels all
    bool IsInvoking(const Component& owner, const std::string& method) const;

    void Suspend(RoutineState& state, WaitKind kind, int64_t micros);

private:
    struct Invocation {
        Component* owner;
        std::string method;
        int64_t next;
        int64_t rate;
        bool dead = false;
    };

    void Resume(RoutineState& state);
    RoutineState* Find(uint64_t serial);
    void Kill(RoutineState& state);
    void Sweep();
    void RunInvocations();

    const Time& time_;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    // Every routine in routines_ by serial, so that finding, stopping and ending one costs the same
    // however many run.
    std::unordered_map<uint64_t, RoutineState*> bySerial_;
    std::vector<Invocation> invocations_;
    uint64_t nextSerial_ = 1;
    bool inEndOfFrame_ = false;
    int passDepth_ = 0;
};

} // namespace engine
