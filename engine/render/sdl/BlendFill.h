// A plain colour blended over a rectangle of a 32-bit surface, to the byte as SDL's software
// renderer blends a fill, but in whole rows that the compiler can make wide: SDL's goes pixel by
// pixel, and a pop-up dimming a large window paid most of its frame for it.
#pragma once

#include <SDL.h>

namespace engine {

// False (and nothing drawn) for a surface that is not 32 bits a pixel.
bool BlendFill(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color);

} // namespace engine
