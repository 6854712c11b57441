// draw_floor N [WxH]: opens the offscreen display the game draws on (at that size; the game's
// own by default) and draws N floor frames (clear, one full-screen texture, present), then exits.
// Its peak memory is the floor that make bench reads the game's against.
// With TIDY_BENCH_WINDOW=1 it is a real window on the X display it runs on.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "bench/DrawFloor.h"
#include "engine/base/Log.h"
#include "engine/window/Display.h"

int main(int argc, char** argv) {
    char* end = nullptr;
    long frames = argc == 2 || argc == 3 ? std::strtol(argv[1], &end, 10) : -1;
    int width = 0, height = 0;
    bool sized = argc == 3 && std::sscanf(argv[2], "%dx%d", &width, &height) == 2 && width >= 320 && height >= 180;
    if ((argc != 2 && !sized) || *end != '\0' || frames < 1) {
        std::cerr << "usage: draw_floor FRAMES [WIDTHxHEIGHT] (a whole number of frames, 1 or more)\n";
        return 2;
    }
    engine::Log::SetConsoleEnabled(false);
    engine::Display::OpenError error;
    // TIDY_BENCH_WINDOW=1: a real window on the X display it runs on, its renderer chosen as the game's.
    const char* inWindow = std::getenv("TIDY_BENCH_WINDOW");
    auto display = engine::Display::Open({"draw_floor", false, !(inWindow && *inWindow == '1')}, error);
    if (!display) {
        std::cerr << "draw_floor: no display: " << error.message << "\n";
        return 1;
    }
    if (sized && !bench::ResizeWindow(width, height)) {
        std::cerr << "draw_floor: the window cannot take " << argv[2] << "\n";
        return 1;
    }
    bench::FloorFrame floor;
    if (!floor.Ready()) {
        std::cerr << "draw_floor: the full-screen texture cannot be made\n";
        return 1;
    }
    for (long i = 0; i < frames; ++i) floor.Draw();
    return 0;
}
