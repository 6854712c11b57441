/*
 * Opens the two font files when a size is first asked for and keeps each handle, by pixel size and
 * weight, until its cache is destroyed. Caches and the start-up style check in FontProblems take
 * the folder from one process-wide path, and their opening and closing of faces goes through one
 * process-wide lock.
 */
#include "engine/render/sdl/Fonts.h"

#include <algorithm>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/render/DrawingRaster.h"

namespace engine {
namespace {

constexpr const char* RegularFont = "DejaVuSans.ttf";
constexpr const char* BoldFont = "DejaVuSans-Bold.ttf";

std::filesystem::path& Folder() {
    static std::filesystem::path folder = "/usr/share/fonts/truetype/dejavu";
    return folder;
}

// FreeType's library is shared: faces are opened and closed one at a time (drawings are
// rasterised on several threads, each with fonts of its own).
std::mutex& FaceLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

FontCache::FontCache() {
    // SDL_ttf counts its starts, so several caches can each start and quit it; only the last quit
    // shuts it down.
    ready_ = TTF_Init() == 0;
    if (!ready_) Log::Error(std::string("fonts: SDL_ttf did not start: ") + TTF_GetError());
}

FontCache::~FontCache() {
    std::lock_guard<std::mutex> hold(FaceLock());
    // Fonts go before TTF_Quit, which may take down the library they belong to.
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
    // Clamped before the key is made, so 0 and 1 share one entry, as do 1000 and 1500.
    pixelSize = std::clamp(pixelSize, 1, 1000);
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::string file = (Folder() / (bold ? BoldFont : RegularFont)).string();
    std::unique_lock<std::mutex> hold(FaceLock());
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    hold.unlock();
    if (!font && !reported_) {
        reported_ = true;
        Log::Error("fonts: cannot open " + file + " (Debian package fonts-dejavu-core): " + TTF_GetError() +
                   "; texts are not drawn");
    }
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // A null is kept too: a size that failed is not tried again by this cache, even if the file
    // appears later.
    fonts_[key] = font;
    return font;
}

// Fonts a cache has already opened stay as they are; the new folder counts for later opens.
void SetFontFolder(std::filesystem::path folder) { Folder() = std::move(folder); }
const std::filesystem::path& FontFolder() { return Folder(); }

std::vector<std::string> FontProblems() {
    std::vector<std::string> problems;
    if (TTF_Init() != 0) return {std::string("fonts: SDL_ttf did not start: ") + TTF_GetError()};
    for (const char* name : {RegularFont, BoldFont}) {
        const std::string file = (Folder() / name).string();
        std::unique_lock<std::mutex> hold(FaceLock());
        TTF_Font* font = TTF_OpenFont(file.c_str(), 20);
        if (font) TTF_CloseFont(font);
        else
            problems.push_back("fonts: cannot open " + file + " (Debian package fonts-dejavu-core): " + TTF_GetError() +
                               "; labels and texts are not drawn");
    }
    TTF_Quit();
    return problems;
}

} // namespace engine
