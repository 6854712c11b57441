/*
 * Queues raw pointer and key events and hands them out once per frame. The push methods only
 * append to a queue; the runtime's input step empties it in order, updating the polled state and
 * driving the PointerDispatcher, which finds the receivers. The getters therefore show the state
 * as of the last event dispatched, not the last one pushed.
 */
#include "engine/input/Input.h"

#include <deque>

#include "engine/core/Runtime.h"
#include "engine/input/InputDispatch.h"

namespace engine {

struct Input::Impl : EngineSystem {
    enum class Kind { Down, Move, Up, Key };
    struct Event {
        Kind kind;
        Vec2 position;
        Key key;
    };

    explicit Impl(Runtime& rt) : runtime(rt), dispatcher(rt) { rt.AddSystem(this); }
    ~Impl() override { runtime.RemoveSystem(this); }

    void DispatchInput(Runtime&) override {
        // These flags last from one input step to the next. A press and release queued together
        // leave both wentDown and wentUp true, with held already false.
        wentDown = wentUp = backDown = false;
        // Events pushed while dispatching (by a handler) wait for the next frame.
        std::deque<Event> now;
        now.swap(queue);
        for (const Event& e : now) {
            // Must come before the switch: Hear reads held as it was before this event. The tap
            // also gets presses and releases that the switch then skips.
            Hear(e);
            switch (e.kind) {
            case Kind::Down:
                if (held) continue; // one pointer only
                // Set before the dispatcher runs, so a handler that polls the input already sees
                // the press.
                held = wentDown = true;
                position = e.position;
                dispatcher.Down(e.position);
                break;
            case Kind::Move:
                position = e.position;
                if (held) dispatcher.Move(e.position);
                break;
            case Kind::Up:
                // With Down, Down, Up, Up queued, the second Down is skipped, the first Up ends
                // the press and the last Up lands here, leaving position untouched.
                if (!held) continue;
                held = false;
                wentUp = true;
                position = e.position;
                dispatcher.Up(e.position);
                break;
            case Kind::Key:
                if (e.key == Key::Back) backDown = true;
                break;
            }
        }
    }

    // The runtime's outside-event tap hears every event as it goes out. A pointer moving while
    // it is not pressed changes nothing but where it hovers (a press sets that anew), so it is left out.
    void Hear(const Event& e) {
        using K = OutsideEvent::Kind;
        switch (e.kind) {
        case Kind::Down: runtime.HearOutside(K::PointerDown, e.position); break;
        case Kind::Move:
            if (held) runtime.HearOutside(K::PointerMove, e.position);
            break;
        case Kind::Up: runtime.HearOutside(K::PointerUp, e.position); break;
        case Kind::Key: runtime.HearOutside(K::Back); break;
        }
    }

    Runtime& runtime;
    PointerDispatcher dispatcher;
    std::deque<Event> queue;
    Vec2 position{960, 540}; // the middle of the reference screen
    bool held = false, wentDown = false, wentUp = false, backDown = false;
    bool multiTouch = true;
};

Input::Input(Runtime& runtime) : impl_(std::make_unique<Impl>(runtime)) {}
Input::~Input() = default;

// Key::Back only fills the field here; key is read for Kind::Key events alone.
void Input::PointerDown(Vec2 screen) { impl_->queue.push_back({Impl::Kind::Down, screen, Key::Back}); }
void Input::PointerMove(Vec2 screen) { impl_->queue.push_back({Impl::Kind::Move, screen, Key::Back}); }
void Input::PointerUp(Vec2 screen) { impl_->queue.push_back({Impl::Kind::Up, screen, Key::Back}); }
void Input::KeyDown(Key key) { impl_->queue.push_back({Impl::Kind::Key, {}, key}); }

Vec2 Input::PointerPosition() const { return impl_->position; }
bool Input::PointerHeld() const { return impl_->held; }
bool Input::PointerWentDown() const { return impl_->wentDown; }
bool Input::PointerWentUp() const { return impl_->wentUp; }
bool Input::GetKeyDown(Key key) const { return key == Key::Back && impl_->backDown; }
void Input::SetMultiTouchEnabled(bool enabled) { impl_->multiTouch = enabled; }
bool Input::MultiTouchEnabled() const { return impl_->multiTouch; }

Input& GetInput() { return Runtime::Current().Service<Input>(); }

} // namespace engine
