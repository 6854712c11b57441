#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include "app/Startup.h"
#include "engine/base/Log.h"

namespace fuzz {

namespace {

// Removed again when the process ends.
struct ScratchDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tidyrooms-fuzz-" + std::to_string(::getpid()));
    ScratchDir() { std::filesystem::create_directories(path); }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
};

} // namespace

const std::filesystem::path& Scratch() {
    static const ScratchDir dir;
    return dir.path;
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
