#include "engine/render/sdl/Fonts.h"

#include <algorithm>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr const char* RegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* BoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// FreeType's library is shared: faces are opened and closed one at a time (drawings are
// rasterised on several threads, each with fonts of its own).
std::mutex& FaceLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

FontCache::FontCache() {
    ready_ = TTF_Init() == 0;
    if (!ready_) Log::Error(std::string("fonts: SDL_ttf did not start: ") + TTF_GetError());
}

FontCache::~FontCache() {
    std::lock_guard<std::mutex> hold(FaceLock());
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

std::mutex& FontCache::DrawLock() {
    static std::mutex lock;
    return lock;
}

TTF_Font* FontCache::Get(int pixelSize, bool bold) {
    if (!ready_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 1000);
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const char* file = bold ? BoldFont : RegularFont;
    std::unique_lock<std::mutex> hold(FaceLock());
    TTF_Font* font = TTF_OpenFont(file, pixelSize);
    hold.unlock();
    if (!font && !reported_) {
        reported_ = true;
        Log::Error(std::string("fonts: cannot open ") + file +
                   " (Debian package fonts-dejavu-core): " + TTF_GetError() + "; texts are not drawn");
    }
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_[key] = font;
    return font;
}

} // namespace engine
