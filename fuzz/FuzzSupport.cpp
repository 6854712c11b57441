#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include "app/Startup.h"
#include "engine/core/Log.h"

namespace fuzz {

const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("tidyrooms-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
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
