// The browser build's side of the main loop: saves copied to the browser's storage after every
// change, and the hooks the page and the browser test call.
#pragma once

namespace engine {
class Display;
class Runtime;
} // namespace engine

namespace app {

class Recorder;

// `frame` runs one frame of the loop, for the page to call while hidden; `recorder` keeps the run's
// recording, which the page saves as a replay.
void WebStarted(engine::Runtime& runtime, engine::Display& display, Recorder* recorder, void (*frame)());
// After each frame: settings written this frame go on to the browser's storage.
void WebFrameDone(engine::Runtime& runtime);
void WebStopped(int exitCode);

} // namespace app
