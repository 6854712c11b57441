// The least a drawn frame can cost on a display: clear, one full-screen opaque texture in the
// window's own pixel format copied without blending or scaling, present. It is drawn with SDL
// itself, on the renderer the game's window made, so that it is the fastest SDL allows there; the
// drawing and memory figures are read against it, so that they say what the game adds.
#pragma once

#include <SDL.h>

#include <vector>

namespace bench {

// The window the display opened (there is one).
inline SDL_Window* OpenWindow() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

// Sets the window's size, as a player resizing it would (offscreen, it takes any size at once; an
// X window, up to the screen's, once the X server has done it).
inline bool ResizeWindow(int width, int height) {
    SDL_Window* window = OpenWindow();
    SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
    if (!renderer) return false;
    SDL_SetWindowSize(window, width, height);
    for (int tries = 0; tries < 200; ++tries) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w == width && h == height) return true;
        SDL_Delay(10);
    }
    return false;
}

class FloorFrame {
public:
    // Makes the texture at once, at the output's size, so that drawing only draws.
    FloorFrame() {
        SDL_Window* window = OpenWindow();
        renderer_ = window ? SDL_GetRenderer(window) : nullptr;
        if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &width_, &height_) != 0) return;
        texture_ =
            SDL_CreateTexture(renderer_, SDL_GetWindowPixelFormat(window), SDL_TEXTUREACCESS_STATIC, width_, height_);
        if (!texture_) return;
        std::vector<Uint32> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0xff6a4c93);
        SDL_UpdateTexture(texture_, nullptr, pixels.data(), width_ * 4);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    }
    ~FloorFrame() {
        if (texture_) SDL_DestroyTexture(texture_);
    }
    FloorFrame(const FloorFrame&) = delete;
    FloorFrame& operator=(const FloorFrame&) = delete;

    bool Ready() const { return texture_ != nullptr; }

    void Draw() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

private:
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
};

} // namespace bench
