#include "engine/render/Pixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <system_error>

namespace engine {

Result<Pixels> ReadPng(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return Error{file.string() + ": cannot be read as a picture: " + IMG_GetError()};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return Error{file.string() + ": " + SDL_GetError()};
    Pixels out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.At(0, y),
                    static_cast<const uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

Result<void> WritePng(const Pixels& pixels, const std::filesystem::path& file) {
    if (pixels.width < 1 || pixels.height < 1) return Error{file.string() + ": nothing to write (an empty picture)"};
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba8*>(pixels.data.data()), pixels.width, pixels.height, 32,
                                           pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return Error{file.string() + ": " + SDL_GetError()};
    // Written beside and renamed over, so that a reader never sees half a picture.
    std::filesystem::path partial = file;
    partial += ".partial";
    int rc = IMG_SavePNG(surface, partial.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        std::error_code ec;
        std::filesystem::remove(partial, ec);
        return Error{file.string() + ": cannot be written: " + IMG_GetError()};
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return Error{file.string() + ": cannot be written: " + ec.message()};
    }
    return {};
}

} // namespace engine
