#include "fuzz/FuzzSupport.h"

#include <cstdlib>

#include "app/Startup.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"

namespace fuzz {

const std::filesystem::path& Scratch() {
    // Made fresh (mkdtemp), removed again when the process ends.
    static const auto dir = engine::ScratchFolder::Make("tidyrooms-fuzz");
    if (!dir) std::abort();
    return dir.Value()->Path();
}

engine::Runtime& GameRuntime() {
    static engine::Runtime* runtime = [] {
        engine::Log::SetConsoleEnabled(false);
        engine::RuntimeOptions ro;
        ro.assetsDir = TIDY_DEFAULT_ASSETS;
        ro.saveDir = Scratch() / "save";
        ro.seed = 1;
        return new engine::Runtime(ro, app::MakeRegistry()); // lives as long as the process
    }();
    return *runtime;
}

} // namespace fuzz
