/*
 * Finds a PNG's width and height from its first 24 bytes, without decoding the picture.
 * ReadPngSize fetches those bytes; PngSize checks the signature, the header chunk and both sides
 * before it hands out a size.
 */
#include "engine/render/Pixels.h"

#include <fstream>

namespace engine {

Result<std::pair<int, int>> PngSize(std::string_view start, std::string_view name) {
    // The signature, then the header chunk: length 13, "IHDR", width and height (big-endian).
    constexpr std::string_view Signature("\x89PNG\r\n\x1a\n", 8);
    constexpr std::string_view HeaderChunk("\0\0\0\x0dIHDR", 8);
    // The 24 bytes are the signature (8), the chunk's length and name (8), width (4) and height
    // (4). Testing the length first keeps the reads below inside `start`.
    if (start.size() < 24 || start.substr(0, 8) != Signature || start.substr(8, 8) != HeaderChunk)
        return Error{std::string(name) + ": not a PNG picture"};
    auto be32 = [&](size_t at) {
        auto byte = [&](size_t i) { return uint32_t{static_cast<unsigned char>(start[at + i])}; };
        return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
    };
    uint32_t width = be32(16), height = be32(20);
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu)
        return Error{std::string(name) + ": not a PNG picture (a size of " + std::to_string(width) + " x " +
                     std::to_string(height) + " pixels)"};
    if (width > MaxPictureSide || height > MaxPictureSide)
        return Error{std::string(name) + ": the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels; at most " + std::to_string(MaxPictureSide) + " on a side"};
    return std::make_pair(static_cast<int>(width), static_cast<int>(height));
}

Result<std::pair<int, int>> ReadPngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char start[24] = {};
    in.read(start, sizeof start);
    // The count really read, not 24: a short file, or one that did not open, gives a shorter view
    // and so PngSize's error.
    return PngSize(std::string_view(start, static_cast<size_t>(in.gcount())), file.string());
}

} // namespace engine
