// Pictures in memory: 8-bit RGBA pixels with straight alpha, rows from the top. What drawings are
// rasterised into before they become textures, and what screenshots and tools read back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(Rgba8, Rgba8) = default;
};

struct Pixels {
    int width = 0, height = 0;
    std::vector<Rgba8> data; // width * height, row by row from the top

    Pixels() = default;
    Pixels(int w, int h) : width(w), height(h), data(static_cast<size_t>(w) * static_cast<size_t>(h)) {}
    Rgba8& At(int x, int y) {
        return data[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    const Rgba8& At(int x, int y) const {
        return data[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// PNG files through SDL_image. Errors name the file.
Result<Pixels> ReadPng(const std::filesystem::path& file);
Result<void> WritePng(const Pixels& pixels, const std::filesystem::path& file);

} // namespace engine
