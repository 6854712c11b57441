/*
 * Runs coroutines frame by frame for the components that own them, and fires repeating calls by
 * method name. Starting a routine moves its coroutine handle into a state record held by the
 * scheduler, links the promise back to that record and resumes it until its first wait. A co_await
 * notes in the record what is waited for, and two passes per frame resume the records whose wait
 * is over. Ended or stopped records are only marked dead; a sweep removes them when no routine is
 * being resumed.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/Component.h"
#include "engine/base/Log.h"
#include "engine/core/Registry.h"
#include "engine/base/Time.h"

namespace engine {

// The language calls this while the exception is being handled, so current_exception is set, and
// rethrowing it sorts standard exceptions from others. Nothing is passed on: the coroutine reaches
// its final suspend, and a waiting parent goes on as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) { Log::Error(std::string("a timed routine failed: ") + e.what()); } catch (...) {
        Log::Error("a timed routine failed");
    }
}

// Frees a coroutine that was never handed over; after Release the handle is empty and the
// scheduler's Kill destroys the coroutine instead.
Routine::~Routine() {
    if (handle_) handle_.destroy();
}

RoutineWait Routine::promise_type::await_transform(RoutineWait wait) noexcept { return wait; }
ChildWait Routine::promise_type::await_transform(Routine&& child) noexcept { return ChildWait{std::move(child)}; }

// The parent counts as running throughout this call, so a stop aimed at it from inside the child
// is deferred and its frame outlives the call. Returning false makes the parent go on at once.
bool ChildWait::await_suspend(Routine::Handle parent) {
    RoutineState* state = parent.promise().state;
    assert(state && "a Routine must be started through a component before it can wait");
    return state->scheduler->StartChild(*state, std::move(child));
}

RoutineWait WaitForSeconds(float seconds) { return {WaitKind::Time, Time::ToMicros(seconds)}; }

void RoutineWait::await_suspend(Routine::Handle h) const {
    RoutineState* state = h.promise().state;
    assert(state && "a Routine must be started through a component before it can wait");
    state->scheduler->Suspend(*state, kind, micros);
}

Scheduler::~Scheduler() {
    for (auto& r : routines_)
        if (!r->dead) Kill(*r);
}

void Scheduler::Suspend(RoutineState& state, WaitKind kind, int64_t micros) {
    state.wait = kind;
    state.suspendFrame = time_.FrameCount();
    state.inEndOfFramePass = inEndOfFrame_;
    // Only a Time wait reads this: at 1,000,000 with 20,000 to wait, the deadline is 1,020,000.
    state.deadline = time_.ScaledMicros() + micros;
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine, std::string name) {
    auto state = std::make_unique<RoutineState>();
    state->scheduler = this;
    state->handle = routine.Release();
    state->owner = &owner;
    state->name = std::move(name);
    state->serial = nextSerial_++;
    // Must be linked before the first resume, as a wait finds its scheduler through it.
    state->handle.promise().state = state.get();
    RoutineState& ref = *state;
    bySerial_.emplace(ref.serial, &ref);
    routines_.push_back(std::move(state));
    RoutineHandle handle{ref.serial};
    Resume(ref); // runs until its first wait, like a call
    return handle;
}

bool Scheduler::StartChild(RoutineState& parent, Routine routine) {
    auto state = std::make_unique<RoutineState>();
    state->scheduler = this;
    state->handle = routine.Release();
    state->owner = parent.owner;
    state->serial = nextSerial_++;
    state->parent = parent.serial;
    state->handle.promise().state = state.get();
    RoutineState& child = *state;
    bySerial_.emplace(child.serial, &child);
    routines_.push_back(std::move(state));
    // Set before the child runs, so that Kill and Resume see the link. A child that ends at once
    // finds the parent still running and does not resume it; returning false does that.
    parent.wait = WaitKind::Child;
    parent.child = child.serial;
    Resume(child);
    if (!child.dead) return true;
    parent.wait = WaitKind::None; // ended at once: the parent goes on without suspending
    parent.child = 0;
    return false;
}

RoutineState* Scheduler::Find(uint64_t serial) {
    auto it = bySerial_.find(serial);
    return it != bySerial_.end() && !it->second->dead ? it->second : nullptr;
}

void Scheduler::Resume(RoutineState& state) {
    state.wait = WaitKind::None;
    state.running = true;
    ++passDepth_;
    state.handle.resume();
    --passDepth_;
    state.running = false;
    // Read before Kill, which destroys the handle that done() needs. A stopped routine does not
    // count as finished, so it does not resume its parent.
    const bool finished = state.handle.done() && !state.stopRequested;
    if (state.handle.done() || state.stopRequested) Kill(state);
    if (finished && state.parent)
        if (RoutineState* parent = Find(state.parent); parent && parent->wait == WaitKind::Child && !parent->running) {
            parent->child = 0;
            Resume(*parent);
        }
}

void Scheduler::Kill(RoutineState& state) {
    if (state.dead) return;
    if (state.running) { // stopped from inside itself: destroyed once it suspends
        state.stopRequested = true;
        return;
    }
    // Marked first, so that a stop coming from a destructor in the coroutine frame returns at
    // once.
    state.dead = true;
    state.handle.destroy();
    state.handle = {};
    // A stopped routine takes the child it waits for along.
    if (RoutineState* child = state.child ? Find(state.child) : nullptr; child && child->parent == state.serial)
        Kill(*child);
}

void Scheduler::Sweep() {
    if (passDepth_ > 0) return;
    // Map and vector lose a record together, since the map points to records the vector owns.
    std::erase_if(routines_, [this](const std::unique_ptr<RoutineState>& r) {
        if (r->dead) bySerial_.erase(r->serial);
        return r->dead;
    });
    std::erase_if(invocations_, [](const Invocation& i) { return i.dead; });
}

void Scheduler::Stop(RoutineHandle handle) {
    if (RoutineState* r = Find(handle.serial)) Kill(*r);
}

void Scheduler::StopByName(const Component& owner, const std::string& name) {
    // Children and routines started without a name carry an empty one and must not match.
    if (name.empty()) return;
    for (auto& r : routines_)
        if (r->owner == &owner && r->name == name && !r->dead) Kill(*r);
}

void Scheduler::StopAll(const Component& owner) {
    for (auto& r : routines_)
        if (r->owner == &owner && !r->dead) Kill(*r);
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    auto it = bySerial_.find(handle.serial);
    return it != bySerial_.end() && !it->second->dead && !it->second->stopRequested;
}

int Scheduler::CountFor(const Component& owner, const std::string& name) const {
    return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [&](const auto& r) {
        return r->owner == &owner && !r->dead && !r->stopRequested && (name.empty() || r->name == name);
    }));
}

size_t Scheduler::LiveCount() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->dead; }));
}

void Scheduler::ResumeDue() {
    const uint64_t frame = time_.FrameCount();
    const int64_t now = time_.ScaledMicros();
    // Index loop: routines started while resuming are appended and wait for a later pass.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& r = *routines_[i];
        // A routine that suspended in this frame is passed over, so even a wait of 0 seconds lasts
        // until the next frame.
        if (r.dead || r.running || r.suspendFrame >= frame) continue;
        bool due = r.wait == WaitKind::NextFrame || (r.wait == WaitKind::Time && now >= r.deadline);
        if (due) Resume(r);
    }
    RunInvocations();
    Sweep();
}

void Scheduler::ResumeEndOfFrame() {
    const uint64_t frame = time_.FrameCount();
    inEndOfFrame_ = true;
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& r = *routines_[i];
        if (r.dead || r.running || r.wait != WaitKind::EndOfFrame) continue;
        // Suspended in frame 5 inside this pass, a routine resumes at the end of frame 6;
        // suspended in frame 5 before the pass, it resumes now.
        if (r.suspendFrame == frame && r.inEndOfFramePass) continue; // waits for the next frame's end
        Resume(r);
    }
    inEndOfFrame_ = false;
    Sweep();
}

void Scheduler::InvokeRepeating(Component& owner, std::string method, float delay, float rate) {
    Invocation inv{&owner, std::move(method), time_.ScaledMicros() + Time::ToMicros(delay),
                   std::max<int64_t>(1, Time::ToMicros(rate))};
    if (delay <= 0) { // first run at once
        // Queued before the call, so that the method can cancel it. At time 2,000,000 with a rate
        // of 500,000 the next run is at 2,500,000.
        inv.next = time_.ScaledMicros() + inv.rate;
        invocations_.push_back(inv);
        CallNamed(owner, inv.method, {});
        return;
    }
    invocations_.push_back(std::move(inv));
}

void Scheduler::CancelInvoke(const Component& owner, const std::string& method) {
    // Only marked, so that the index loop in RunInvocations keeps its places; Sweep removes the
    // entries.
    for (auto& inv : invocations_)
        if (inv.owner == &owner && (method.empty() || inv.method == method)) inv.dead = true;
}

bool Scheduler::IsInvoking(const Component& owner, const std::string& method) const {
    return std::any_of(invocations_.begin(), invocations_.end(), [&](const Invocation& inv) {
        return !inv.dead && inv.owner == &owner && (method.empty() || inv.method == method);
    });
}

void Scheduler::RunInvocations() {
    const int64_t now = time_.ScaledMicros();
    const size_t count = invocations_.size();
    for (size_t i = 0; i < count; ++i) {
        if (invocations_[i].dead || now < invocations_[i].next) continue;
        // Advances by one rate per pass, so missed runs are caught up one by one: with next 100,
        // rate 10 and now 135 it runs once and next becomes 110.
        invocations_[i].next += invocations_[i].rate;
        Component* owner = invocations_[i].owner;
        std::string method = invocations_[i].method; // the call may append and reallocate
        CallNamed(*owner, method, {});
    }
}

} // namespace engine
