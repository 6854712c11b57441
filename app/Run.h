// Runs the game: the start-up scene, then the frame loop until the run's limit or a quit.
// Headless: simulated time at a fixed step, no window, no sound. In a window: real time, the
// SDL front end's drawing, input and sound.
#pragma once

#include "app/Options.h"

namespace app {

int RunHeadless(const Options& options);
int RunCheckContent(const Options& options);
int RunWindowed(const Options& options);

// Exit code when the run itself failed (a window that cannot draw, a screenshot not written).
inline constexpr int ExitFailure = 1;

} // namespace app
