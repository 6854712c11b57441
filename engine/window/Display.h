// The desktop window: where frames are shown and where the pointer, the back key and the
// window's own events (focus, minimise, close) come from. SDL2 behind it; headless runs have none.
#pragma once

#include <memory>
#include <string>

#include "engine/render/DrawBackend.h"

namespace engine {

class Runtime;

// How frames are drawn: by the graphics card, or by SDL's software renderer on the CPU. Auto takes
// the card unless OpenGL there is itself a rasteriser on the CPU (Mesa's llvmpipe, softpipe or
// swrast), which is slower than the software renderer drawing into the window's own pixels.
enum class RendererChoice { Auto, Software, Accelerated };

struct DisplayOptions {
    std::string title;
    bool fullscreen = false;
    // SDL's offscreen video driver with the software renderer, at the reference size: frames are
    // drawn (and can be saved) but never shown. Needs no display.
    bool offscreen = false;
    // The window's size in pixels; 0 x 0: the reference view, shrunk to fit the screen.
    int width = 0, height = 0;
    RendererChoice renderer = RendererChoice::Auto;
};

class Display {
public:
    enum class Failure { NoDisplay, Other };
    struct OpenError {
        Failure failure = Failure::Other;
        std::string message;
    };
    // Null, with the reason, when no window can be opened.
    static std::unique_ptr<Display> Open(const DisplayOptions& options, OpenError& error);

    virtual ~Display() = default;

    // The window's events since the last call: mouse and first finger as pointer events in
    // reference-screen pixels (whichever pressed first holds the pointer until it lets go) and the escape or back key
    // into the runtime's input; focus loss or minimise as application pause (regained: resume); closing the window as a
    // quit request.
    virtual void PumpEvents(Runtime& runtime) = 0;
    // Tells the runtime's screen the window's shape and safe area (PumpEvents does it each time).
    virtual void ShapeScreen(Runtime& runtime) = 0;
    // Minimised, hidden or covered: nothing of the game can be seen.
    virtual bool Minimised() const = 0;
    // The platform shows something of its own over the whole window (a browser page asking to turn
    // the phone): the game pauses as when minimised until it is uncovered.
    virtual void SetCovered(bool covered) = 0;
    // Off while a replay plays: the player's pointer, keys and focus reach nothing (the recording
    // brings its own); closing the window still quits.
    virtual void SetPlayerInput(bool on) = 0;
    // Sleeps until an event arrives or the time is up.
    virtual void WaitForEvents(int maxMillis) = 0;
    // Whether presenting a frame waits for the screen; without it the caller paces the frames.
    virtual bool Vsync() const = 0;
    virtual DrawBackend& Drawing() = 0;
};

} // namespace engine
