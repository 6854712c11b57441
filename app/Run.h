// Runs the game: the start-up scene, then the frame loop until the run's limit or a quit.
#pragma once

#include "app/Options.h"

namespace app {

int RunHeadless(const Options& options);
int RunCheckContent(const Options& options);

} // namespace app
