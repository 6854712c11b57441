// What the fuzz targets share: one quiet runtime on the game's content, made on first use, and a
// scratch folder of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/core/Runtime.h"

namespace fuzz {

engine::Runtime& GameRuntime();
const std::filesystem::path& Scratch();
inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

} // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
