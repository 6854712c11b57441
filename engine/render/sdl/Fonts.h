// The fonts texts and drawing labels use: DejaVu Sans, regular and bold, from Debian's
// fonts-dejavu-core, opened once per pixel size. Back-end internal (SDL_ttf). A cache is used by
// one thread at a time; caches may live on different threads (made and ended on the main one).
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
    // Held while texts are drawn off the main thread: SDL_ttf's drawing is not safe on two at once.
    static std::mutex& DrawLock();

private:
    bool ready_ = false;
    bool reported_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

} // namespace engine
