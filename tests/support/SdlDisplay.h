#pragma once

#include <SDL.h>

namespace tidytest {

// The renderer of the window the display opened (tests that draw through SDL itself).
inline SDL_Renderer* DisplayRenderer() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return SDL_GetRenderer(w);
    return nullptr;
}

} // namespace tidytest
