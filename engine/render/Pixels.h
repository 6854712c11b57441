// Pictures in memory: 8-bit RGBA pixels with straight alpha, rows from the top. What drawings are
// rasterised into before they become textures, and what screenshots and tools read back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>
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

// The longest side of a picture the game reads or draws: far beyond any screen, and a bound on the
// memory one picture takes (256 MB at 8192 x 8192).
inline constexpr int MaxPictureSide = 8192;

// Width and height from the start of a PNG file (its signature and header chunk), within
// MaxPictureSide; the error names `name` and says what is wrong.
Result<std::pair<int, int>> PngSize(std::string_view start, std::string_view name);
// The same, reading only the file's first bytes.
Result<std::pair<int, int>> ReadPngSize(const std::filesystem::path& file);

// PNG files through SDL_image, their size checked before they are decoded. Errors name the file.
Result<Pixels> ReadPng(const std::filesystem::path& file);
Result<Pixels> DecodePng(std::string_view bytes, std::string_view name);
// Written by atomic replace: never through a link, never over anything but a plain file.
Result<void> WritePng(const Pixels& pixels, const std::filesystem::path& file);

} // namespace engine
