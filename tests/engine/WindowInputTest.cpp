// The window's events as SDL delivers them, through an offscreen display into the runtime.
#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/window/Display.h"
#include "tests/engine/EngineTest.h"

namespace tidytest {
namespace {

class WindowInputTest : public EngineTest {
protected:
    void SetUp() override {
        engine::Display::OpenError error;
        display = engine::Display::Open({"test", false, true}, error);
        ASSERT_TRUE(display) << error.message;
        Make("Listener").AddComponent<Recorder>()->label = "app";
        Events().clear();
    }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion = {type, 0, 0, which, 0, x, y, 0, 0};
        } else {
            e.button.type = type;
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
    }
    // The window's events of one frame, then the frame.
    void Frame() {
        display->PumpEvents(rt());
        game.StepFrames(1);
    }
    engine::Input& input() { return engine::GetInput(); }
    std::unique_ptr<engine::Display> display;
};

TEST_F(WindowInputTest, MouseAndTheFirstFingerArriveInReferencePixelsWithYUp) {
    // The offscreen window is 1920 x 1080: one window pixel is one reference pixel, y turned over.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 80);
    Frame();
    EXPECT_TRUE(input().PointerWentDown());
    EXPECT_EQ(input().PointerPosition(), (engine::Vec2{100, 1000}));
    Mouse(SDL_MOUSEMOTION, 300, 1080);
    Mouse(SDL_MOUSEBUTTONUP, 300, 1080);
    Frame();
    EXPECT_TRUE(input().PointerWentUp());
    EXPECT_EQ(input().PointerPosition(), (engine::Vec2{300, 0}));

    // A touch: SDL also sends it as mouse events, which are dropped; a second finger is ignored.
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    Mouse(SDL_MOUSEBUTTONDOWN, 960, 270, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
    Frame();
    EXPECT_EQ(input().PointerPosition(), (engine::Vec2{960, 810}));
    Finger(SDL_FINGERMOTION, 8, 0.9f, 0.9f);
    Finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    Mouse(SDL_MOUSEMOTION, 5, 5, SDL_TOUCH_MOUSEID);
    Frame();
    EXPECT_TRUE(input().PointerHeld()) << "the second finger's lift is not the first one's";
    EXPECT_EQ(input().PointerPosition(), (engine::Vec2{960, 810}));
    Finger(SDL_FINGERUP, 7, 0.75f, 0.5f);
    Frame();
    EXPECT_FALSE(input().PointerHeld());
    EXPECT_EQ(input().PointerPosition(), (engine::Vec2{1440, 540}));
}

TEST_F(WindowInputTest, MouseAndFingerNeverHoldThePointerTogether) {
    // A finger on a touch screen while the mouse button is held: the mouse keeps the pointer.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 80);
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    Frame();
    EXPECT_EQ(input().PointerPosition(), (engine::Vec2{100, 1000}));
    Finger(SDL_FINGERMOTION, 7, 0.9f, 0.9f);
    Finger(SDL_FINGERUP, 7, 0.9f, 0.9f);
    Frame();
    EXPECT_TRUE(input().PointerHeld()) << "the ignored finger's lift does not end the mouse's drag";
    Mouse(SDL_MOUSEBUTTONUP, 200, 80);
    Frame();
    EXPECT_FALSE(input().PointerHeld());

    // The other way round: while a finger is down the real mouse neither presses nor moves it.
    Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    Mouse(SDL_MOUSEMOTION, 20, 20);
    Frame();
    EXPECT_EQ(input().PointerPosition(), (engine::Vec2{960, 540}));
    Mouse(SDL_MOUSEBUTTONUP, 20, 20);
    Frame();
    EXPECT_TRUE(input().PointerHeld()) << "the mouse's release is not the finger's";
    Finger(SDL_FINGERUP, 9, 0.5f, 0.5f);
    Frame();
    EXPECT_FALSE(input().PointerHeld());
}

TEST_F(WindowInputTest, EscapeIsTheBackKeyFocusAndMinimisePauseAndClosingQuits) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    Frame();
    EXPECT_TRUE(input().GetKeyDown(engine::Key::Back));
    key.key.repeat = 1; // a held key repeats: still one press
    Push(key);
    Frame();
    EXPECT_FALSE(input().GetKeyDown(engine::Key::Back));

    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Frame();
    EXPECT_TRUE(display->Minimised());
    Window(SDL_WINDOWEVENT_RESTORED);
    Frame();
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    std::vector<std::string> pauses;
    for (const auto& e : Events())
        if (e != "app:Start") pauses.push_back(e);
    EXPECT_EQ(pauses, (std::vector<std::string>{"app:Pause", "app:Resume"})) << "one pause, one resume";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    display->PumpEvents(rt());
    EXPECT_TRUE(rt().QuitRequested());
}

// The browser page's "turn your phone" card covers the game: paused as when hidden, and a tab
// shown again while still covered stays paused until the card goes.
TEST_F(WindowInputTest, ACoveredWindowPausesUntilUncovered) {
    display->SetCovered(true);
    Frame();
    EXPECT_TRUE(display->Minimised());
    Window(SDL_WINDOWEVENT_HIDDEN);
    Frame();
    Window(SDL_WINDOWEVENT_SHOWN);
    Frame();
    EXPECT_TRUE(display->Minimised()) << "shown, but still covered";
    display->SetCovered(false);
    Frame();
    EXPECT_FALSE(display->Minimised());
    std::vector<std::string> pauses;
    for (const auto& e : Events())
        if (e != "app:Start") pauses.push_back(e);
    EXPECT_EQ(pauses, (std::vector<std::string>{"app:Pause", "app:Resume"}));
}

} // namespace
} // namespace tidytest
