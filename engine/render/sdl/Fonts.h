// The fonts texts and drawing labels use: DejaVu Sans, regular and bold, from Debian's
// fonts-dejavu-core, opened once per pixel size. Back-end internal (SDL_ttf). Threads that share a
// cache hold DrawLock while they use it.
#pragma once

#include <map>
#include <mutex>
#include <utility>

#include <SDL_ttf.h>

namespace engine {

class FontCache {
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Null when the font file is missing (logged once).
    TTF_Font* Get(int pixelSize, bool bold);
    // Held while a cache is used off the main thread: SDL_ttf is not safe on two threads at once.
    static std::mutex& DrawLock();

private:
    bool ready_ = false;
    bool reported_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

} // namespace engine
