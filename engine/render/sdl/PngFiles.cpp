/*
 * Turns PNG files or bytes into RGBA pixels and pixels into PNG files, with failures returned as
 * an Error. Both readers check the size in the header first, then pass an SDL stream to one shared
 * decoder. Writing encodes the whole picture into memory before the file is touched, so a failed
 * encoding leaves the disk as it was.
 */
#include "engine/render/Pixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/platform/Files.h"

namespace engine {
namespace {

// Decodes a stream known to start with a PNG header of a bounded size; frees the stream.
Result<Pixels> Decode(SDL_RWops* stream, std::string_view name) {
    SDL_Surface* loaded = IMG_LoadTyped_RW(stream, 1, "PNG");
    if (!loaded) return Error{std::string(name) + ": cannot be read as a picture: " + IMG_GetError()};
    // Palette, grey and RGB pictures all become four bytes a pixel, in the order r, g, b, a in
    // memory.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return Error{std::string(name) + ": " + SDL_GetError()};
    Pixels out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Row by row, since a surface's rows may be padded: with a width of 100 and a pitch of 416,
    // row 2 starts at byte 832 and 400 bytes are copied.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.At(0, y),
                    static_cast<const uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

// An SDL stream that appends what is written to a string (the encoded picture, before it goes to disk).
SDL_RWops* StringWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // Only a pointer is held, so the string must outlive the stream.
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // The result counts items, not bytes; fewer than asked for would mean a failed write.
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

} // namespace

Result<Pixels> ReadPng(const std::filesystem::path& file) {
    if (auto size = ReadPngSize(file); !size) return Error{size.Message()};
    SDL_RWops* stream = SDL_RWFromFile(file.c_str(), "rb");
    if (!stream) return Error{file.string() + ": cannot be read: " + SDL_GetError()};
    return Decode(stream, file.string());
}

Result<Pixels> DecodePng(std::string_view bytes, std::string_view name) {
    if (auto size = PngSize(bytes, name); !size) return Error{size.Message()};
    // The stream reads the caller's bytes in place; they are needed only until Decode returns.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return Error{std::string(name) + ": " + SDL_GetError()};
    return Decode(stream, name);
}

Result<void> WritePng(const Pixels& pixels, const std::filesystem::path& file) {
    if (pixels.width < 1 || pixels.height < 1) return Error{file.string() + ": nothing to write (an empty picture)"};
    // The surface borrows the pixels without copying them, and freeing it leaves them alone. The
    // const_cast is there because SDL takes a non-const pointer; saving only reads.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba8*>(pixels.data.data()), pixels.width, pixels.height, 32,
                                           pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return Error{file.string() + ": " + SDL_GetError()};
    std::string encoded;
    SDL_RWops* stream = StringWriter(encoded);
    // The 1 has the stream closed by the save, whether or not it succeeds; a stream that could not
    // be made takes the same error path.
    int rc = stream ? IMG_SavePNG_RW(surface, stream, 1) : -1;
    SDL_FreeSurface(surface);
    if (rc != 0) return Error{file.string() + ": cannot be written: " + IMG_GetError()};
    if (std::string error = WriteFileAtomically(file, encoded); !error.empty())
        return Error{"cannot be written: " + error};
    return {};
}

} // namespace engine
