// The window's blended fill is SDL's to the byte: a frame drawn in parts and drawn whole must agree
// whichever of the two made a pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/sdl/BlendFill.h"

namespace tidytest {
namespace {

// Owns its SDL surface and frees it at the end of the scope. Pixels() can be indexed as one run of
// w * h words for a 32-bit format, as a row there takes exactly w * 4 bytes.
struct Surface {
    SDL_Surface* s;
    explicit Surface(Uint32 format, int w, int h) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {}
    ~Surface() { SDL_FreeSurface(s); }
    Uint32* Pixels() const { return static_cast<Uint32*>(s->pixels); }
};

TEST(BlendFillTest, BlendsEveryByteAsSdlsSoftwareRendererDoes) {
    constexpr int W = 37, H = 23; // odd sizes: rows that are not whole blocks
    // The whole picture, a part inside it, one hanging over the left and bottom edges (only x 0 to
    // 7 and y 20 to 22 remain after clipping), and one wholly outside, which must change nothing.
    const SDL_Rect rects[] = {{0, 0, W, H}, {5, 3, 17, 9}, {-4, 20, 12, 10}, {30, 30, 5, 5}};
    const SDL_Color colours[] = {{0x14, 0x0d, 0x1f, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}, {0x80, 0x33, 0xfe, 0}};
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        Surface start(format, W, H), sdl(format, W, H), ours(format, W, H);
        Uint32 seed = 7; // every byte value turns up under every channel
        for (int i = 0; i < W * H; ++i) start.Pixels()[i] = seed = seed * 1664525u + 1013904223u;
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl.s);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (const SDL_Rect& rect : rects)
            for (SDL_Color colour : colours)
                for (int alpha : {0, 1, 47, 128, 254, 255}) {
                    colour.a = static_cast<Uint8>(alpha);
                    // Both surfaces go back to the same start before a blend, so a mismatch
                    // belongs to this rect, colour and alpha alone.
                    std::memcpy(sdl.Pixels(), start.Pixels(), W * H * 4);
                    std::memcpy(ours.Pixels(), start.Pixels(), W * H * 4);
                    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
                    SDL_RenderFillRect(renderer, &rect);
                    // SDL queues render commands; without the flush the comparison could read
                    // pixels that are not filled yet.
                    SDL_RenderFlush(renderer);
                    ASSERT_TRUE(engine::BlendFill(ours.s, rect, colour));
                    for (int i = 0; i < W * H; ++i)
                        ASSERT_EQ(ours.Pixels()[i], sdl.Pixels()[i])
                            << "pixel " << i % W << "," << i / W << " of " << rect.x << "," << rect.y << " " << rect.w
                            << "x" << rect.h << ", alpha " << alpha << ", was " << std::hex << start.Pixels()[i];
                }
        // The renderer draws into the surface of sdl, so it goes before that surface is freed at
        // the end of the loop body.
        SDL_DestroyRenderer(renderer);
    }
    Surface narrow(SDL_PIXELFORMAT_RGB565, 4, 4);
    EXPECT_FALSE(engine::BlendFill(narrow.s, {0, 0, 4, 4}, {1, 2, 3, 4})) << "only 32-bit pixels";
}

} // namespace
} // namespace tidytest
