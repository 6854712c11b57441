// tidyrooms: the game in a window, or headless for tests, machines without a display and demos.
#include <iostream>

#include "app/Options.h"
#include "app/Run.h"
#include "engine/platform/Platform.h"

int main(int argc, char** argv) {
    // Before anything else: a quit asked for during start-up still ends with the quit save.
    engine::CatchQuitSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParsedOptions parsed = app::ParseOptions(args);
    if (parsed.exitCode) {
        (*parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << "\n";
        return *parsed.exitCode;
    }
    if (parsed.options.checkContent) return app::RunCheckContent(parsed.options);
    return parsed.options.headless ? app::RunHeadless(parsed.options) : app::RunWindowed(parsed.options);
}
