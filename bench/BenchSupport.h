// What the benchmark programs share: a quiet runtime on the engine's fixture content (or another folder).
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>
#include <unistd.h>

#include "app/Startup.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"

namespace bench {

inline std::unique_ptr<engine::Runtime> MakeEngineRuntime(const std::filesystem::path& assets = TIDY_BENCH_FIXTURES) {
    engine::Log::SetConsoleEnabled(false);
    engine::RuntimeOptions o;
    o.assetsDir = assets;
    o.saveDir = std::filesystem::temp_directory_path() / ("tidyrooms-bench-" + std::to_string(::getpid()));
    o.seed = 1;
    o.fixedStepMicros = 20'000;
    return std::make_unique<engine::Runtime>(o, app::MakeEngineRegistry());
}

// The value below which a share p of the samples lie (the nearest sample).
inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

} // namespace bench
