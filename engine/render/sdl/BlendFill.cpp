#include "engine/render/sdl/BlendFill.h"

#include <cstdint>

namespace engine {
namespace {

// SDL's own product of two bytes in a blend.
constexpr uint32_t Mul(uint32_t a, uint32_t b) { return a * b / 255; }

uint32_t Shift(uint32_t mask) {
    uint32_t shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return shift;
}

} // namespace

bool BlendFill(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color) {
    if (!surface || surface->format->BytesPerPixel != 4) return false;
    SDL_Rect inside;
    const SDL_Rect bounds{0, 0, surface->w, surface->h};
    if (!SDL_IntersectRect(&rect, &bounds, &inside)) return true;
    const SDL_PixelFormat& f = *surface->format;
    // The colour is taken at its alpha once; each channel keeps (255 - alpha) / 255 of what is there.
    // A pixel's bytes outside its channels end as SDL leaves them, zero.
    const uint32_t keep = 255u - color.a;
    uint32_t add = 0, channels = 0;
    auto channel = [&](uint32_t mask, uint32_t value) {
        if (!mask) return;
        add |= value << Shift(mask);
        channels |= mask;
    };
    channel(f.Rmask, Mul(color.r, color.a));
    channel(f.Gmask, Mul(color.g, color.a));
    channel(f.Bmask, Mul(color.b, color.a));
    channel(f.Amask, color.a);
    // Two channels a word, each 16-bit lane at most 255 * 255 + 255 + 1, so nothing carries
    // between them; (x + 1 + (x >> 8)) >> 8 is x / 255 for every such x.
    auto blend = [keep, add, channels](uint32_t v) {
        uint32_t even = (v & 0x00ff00ffu) * keep, odd = ((v >> 8) & 0x00ff00ffu) * keep;
        even = ((even + 0x00010001u + ((even >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
        odd = ((odd + 0x00010001u + ((odd >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
        return ((even | (odd << 8)) & channels) + add;
    };
    // Held apart from the rectangle, which SDL saw: the stores cannot change the row's length.
    const int left = inside.x, width = inside.w, height = inside.h, pitch = surface->pitch;
    auto* row = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(inside.y) * pitch;
    for (int y = 0; y < height; ++y, row += pitch) {
        uint32_t* p = reinterpret_cast<uint32_t*>(row) + left;
        for (int x = 0; x < width; ++x) p[x] = blend(p[x]);
    }
    return true;
}

} // namespace engine
