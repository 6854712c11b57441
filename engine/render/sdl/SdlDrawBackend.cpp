#include "engine/render/sdl/SdlDrawBackend.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <atomic>
#include <cstring>
#include <optional>
#include <thread>

#include "engine/base/Log.h"
#include "engine/data/Strings.h"
#include "engine/render/DrawingRaster.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

// Texts not drawn for this many frames give their textures back (a countdown makes a new one
// every second); so do the sizes of a sprite it is no longer shown at.
constexpr uint64_t TextKeepFrames = 120;
// A sprite shown at a new size (a resize, the end of a zoom) is rasterised anew once the size has
// held for a few frames, at most this long per frame; until then its old texture is scaled.
constexpr uint64_t SteadyFrames = 3;
constexpr double ResizeMillisPerFrame = 6;

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

int ToPixels(float v) { return static_cast<int>(std::lround(v)); }

bool Opaque(const Pixels& pixels) {
    return std::all_of(pixels.data.begin(), pixels.data.end(), [](Rgba8 p) { return p.a == 255; });
}

bool Near(float a, float b) { return std::abs(a - b) < 0.5f; }

} // namespace

SdlDrawBackend::SdlDrawBackend(SDL_Renderer* renderer, size_t textureBudget)
    : renderer_(renderer), textureBudget_(textureBudget) {
    SDL_RendererInfo info;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    if (!window || SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return;
    layered_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    // The software renderer copies a texture of the window's own format with a plain memory copy,
    // and blends one of the same layout with alpha without swapping channels.
    switch (SDL_GetWindowPixelFormat(window)) {
    case SDL_PIXELFORMAT_RGB888:
    case SDL_PIXELFORMAT_ARGB8888:
        opaqueFormat_ = SDL_GetWindowPixelFormat(window);
        alphaFormat_ = SDL_PIXELFORMAT_ARGB8888;
        break;
    case SDL_PIXELFORMAT_BGR888:
    case SDL_PIXELFORMAT_ABGR8888:
        opaqueFormat_ = SDL_GetWindowPixelFormat(window);
        alphaFormat_ = SDL_PIXELFORMAT_ABGR8888;
        break;
    default: break;
    }
}

SdlDrawBackend::~SdlDrawBackend() {
    DropLayer();
    for (const Slot& s : textures_)
        if (s.texture) SDL_DestroyTexture(s.texture);
}

Texture SdlDrawBackend::Keep(SDL_Texture* texture, int width, int height, bool opaque, float shownWidth,
                             float shownHeight) {
    if (!texture) return {};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    Slot slot{texture, width, height, opaque, true, frame_};
    uint32_t id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
        textures_[id - 1] = slot;
    } else {
        textures_.push_back(slot);
        id = static_cast<uint32_t>(textures_.size());
    }
    textureBytes_ += static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    return {id, shownWidth, shownHeight};
}

void SdlDrawBackend::Release(Texture texture) {
    if (!texture) return;
    if (batchTexture_ == texture.id) Flush();
    ForgetLayer(); // it may hold the texture, whose id comes back for another
    Slot& slot = textures_[texture.id - 1];
    textureBytes_ -= static_cast<size_t>(slot.width) * static_cast<size_t>(slot.height) * 4;
    SDL_DestroyTexture(slot.texture);
    slot = Slot{};
    freeIds_.push_back(texture.id);
}

Texture SdlDrawBackend::FromPixels(Pixels& pixels) {
    bool opaque = Opaque(pixels);
    Uint32 format = opaque ? opaqueFormat_ : alphaFormat_;
    SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
    if (!t) return {};
    // Into the texture's format in place (each is four bytes a pixel), without a second copy.
    if (format != SDL_PIXELFORMAT_RGBA32) {
        const bool argb = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
        for (Rgba8& p : pixels.data) {
            Uint32 v = argb ? (Uint32{p.a} << 24) | (Uint32{p.r} << 16) | (Uint32{p.g} << 8) | Uint32{p.b}
                            : (Uint32{p.a} << 24) | (Uint32{p.b} << 16) | (Uint32{p.g} << 8) | Uint32{p.r};
            std::memcpy(static_cast<void*>(&p), &v, sizeof v);
        }
    }
    SDL_UpdateTexture(t, nullptr, pixels.data.data(), pixels.width * 4);
    return Keep(t, pixels.width, pixels.height, opaque, static_cast<float>(pixels.width),
                static_cast<float>(pixels.height));
}

void SdlDrawBackend::DoBeginFrame(Color background, bool draw) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    box_ = FitReference(static_cast<float>(w), static_cast<float>(h));
    // The whole output is the screen: the reference view and what a window of another shape shows
    // beside it.
    view_ = {0, 0, w, h};
    // Texts are rasterised at the size they are shown, so that they are copied unscaled (a resize
    // makes them anew; the old ones go after a while).
    textScale_ = std::clamp(std::round(box_.scale * 1000) / 1000, 0.25f, 4.0f);
    resizeSpent_ = 0;

    // The output may have changed size before SDL has seen the window's event: take it as it is now.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    clipped_ = false;
    if (!draw) return;
    // The fill is left to the first quad, which may cover the screen.
    fill_ = {ToByte(background.r), ToByte(background.g), ToByte(background.b), 255};
    fillPending_ = true;
    clipped_ = false;
    SDL_RenderSetClipRect(renderer_, &view_);
}

void SdlDrawBackend::FillPending() {
    if (!fillPending_) return;
    fillPending_ = false;
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_RenderSetClipRect(renderer_, &view_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, fill_.r, fill_.g, fill_.b, 255);
    SDL_RenderFillRect(renderer_, &view_);
    if (clipped_) SDL_RenderSetClipRect(renderer_, &clip);
}

static bool HasTag(const nlohmann::json& drawing) {
    if (!drawing.contains("shapes") || !drawing["shapes"].is_array()) return false;
    return std::any_of(drawing["shapes"].begin(), drawing["shapes"].end(), [](const nlohmann::json& s) {
        return s.is_object() && (s.contains("tag") || s.contains("key"));
    });
}

Texture SdlDrawBackend::MakeSprite(const Sprite& sprite, int width, int height, SpriteTextures& entry) {
    Texture made;
    if (!sprite.pngFile.empty()) {
        auto pixels = ReadPng(sprite.pngFile);
        if (!pixels) Log::Error("sprite '" + sprite.path + "': " + pixels.Message());
        else made = FromPixels(pixels.Value());
        if (pixels && !made) Log::Error("sprite '" + sprite.path + "': no texture: " + SDL_GetError());
        // A picture file has one size.
        entry.broken = !made;
    } else if (sprite.drawing) {
        entry.tagged = HasTag(*sprite.drawing);
        auto drawn = RasterizeDrawing(*sprite.drawing, "sprite '" + sprite.path + "'", &fonts_, width, height);
        if (!drawn) {
            Log::Error(drawn.Message());
            entry.broken = true;
        } else {
            // Its errors are the same at every size: logged the first time only.
            if (entry.sizes.empty())
                for (const auto& e : drawn.Value().errors) Log::Error(e);
            made = FromPixels(drawn.Value().pixels);
            if (!made) Log::Error("sprite '" + sprite.path + "': no texture: " + SDL_GetError());
        }
    }
    entry.sizes.push_back({width, height, made});
    // Sized in the reference pixels it is shown at, as texts are.
    if (made && !sprite.drawing) return made;
    made.width = static_cast<float>(width) / std::max(box_.scale, 1e-6f);
    made.height = static_cast<float>(height) / std::max(box_.scale, 1e-6f);
    entry.sizes.back().texture = made;
    return made;
}

void SdlDrawBackend::Want(const Sprite& sprite, Vec2 shown) {
    if (!sprite.drawing || !atShownSize_) return;
    if (auto it = sprites_.find(sprite.path); it != sprites_.end() && (it->second.broken || !it->second.sizes.empty()))
        return; // made already: a new size of it goes by SpriteTextureAt, a few a frame
    const float scale = box_.scale > 0 ? box_.scale : 1;
    int w = std::clamp(ToPixels(shown.x * scale), 1, 8192), h = std::clamp(ToPixels(shown.y * scale), 1, 8192);
    for (const Missing& m : missing_)
        if (m.sprite->path == sprite.path && std::abs(m.width - w) + std::abs(m.height - h) <= 1) return;
    missing_.push_back({&sprite, w, h});
}

// The browser build has no threads: its pictures are made on the one there is. TIDY_RASTER_THREADS
// sets the number for a test run (the thread-sanitizer run uses several on any machine).
static size_t RasterThreads() {
#if defined(__EMSCRIPTEN__)
    return 1;
#else
    if (const char* wanted = std::getenv("TIDY_RASTER_THREADS"); wanted && std::atoi(wanted) > 0)
        return std::clamp<size_t>(static_cast<size_t>(std::atoi(wanted)), 1, 8);
    return std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
#endif
}

// A room's pictures come together in its first frames: they are rasterised on a few threads at
// once (their labels one at a time, with the one font cache) and made into textures here.
void SdlDrawBackend::MakeWanted() {
    if (missing_.size() < 2) {
        missing_.clear();
        return;
    }
    std::sort(missing_.begin(), missing_.end(), [](const Missing& a, const Missing& b) {
        return static_cast<long>(a.width) * a.height > static_cast<long>(b.width) * b.height;
    });
    const size_t threads = RasterThreads();
    // Big pictures (a room's background) in bands of rows, one job each.
    struct Job {
        size_t picture;
        int firstRow, rows;
    };
    std::vector<Job> jobs;
    for (size_t i = 0; i < missing_.size(); ++i) {
        const Missing& m = missing_[i];
        int bands = static_cast<long>(m.width) * m.height > 400'000 ? static_cast<int>(threads) * 2 : 1;
        int step = (m.height + bands - 1) / bands;
        for (int row = 0; row < m.height; row += step) jobs.push_back({i, row, std::min(step, m.height - row)});
    }
    std::vector<std::optional<Result<RasterizedDrawing>>> bands(jobs.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t j; (j = next++) < jobs.size();) {
            const Missing& m = missing_[jobs[j].picture];
            bands[j] = RasterizeDrawingRows(*m.sprite->drawing, "sprite '" + m.sprite->path + "'", &fonts_, m.width,
                                            m.height, jobs[j].firstRow, jobs[j].rows);
        }
    };
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();

    // The bands put together; a picture's errors are those of its first band.
    std::vector<std::optional<Result<RasterizedDrawing>>> drawn(missing_.size());
    for (size_t j = 0; j < jobs.size(); ++j) {
        auto& whole = drawn[jobs[j].picture];
        const Missing& m = missing_[jobs[j].picture];
        if (!whole) {
            whole = std::move(bands[j]);
            if (*whole && jobs[j].rows != m.height) {
                Pixels first = std::move(whole->Value().pixels);
                whole->Value().pixels = Pixels(m.width, m.height);
                std::copy(first.data.begin(), first.data.end(), whole->Value().pixels.data.begin());
            }
        } else if (*whole && *bands[j]) {
            const Pixels& band = bands[j]->Value().pixels;
            std::copy(band.data.begin(), band.data.end(),
                      whole->Value().pixels.data.begin() + static_cast<long>(jobs[j].firstRow) * m.width);
        }
    }

    for (size_t i = 0; i < missing_.size(); ++i) {
        const Sprite& sprite = *missing_[i].sprite;
        SpriteTextures& entry = sprites_[sprite.path];
        entry.tagged = HasTag(*sprite.drawing);
        Texture made;
        if (!*drawn[i]) {
            Log::Error(drawn[i]->Message());
            entry.broken = true;
        } else {
            for (const auto& e : drawn[i]->Value().errors) Log::Error(e);
            made = FromPixels(drawn[i]->Value().pixels);
            if (!made) Log::Error("sprite '" + sprite.path + "': no texture: " + SDL_GetError());
        }
        if (made) {
            made.width = static_cast<float>(missing_[i].width) / std::max(box_.scale, 1e-6f);
            made.height = static_cast<float>(missing_[i].height) / std::max(box_.scale, 1e-6f);
        }
        entry.sizes.push_back({missing_[i].width, missing_[i].height, made});
    }
    missing_.clear();
#if defined(__GLIBC__)
    // The threads' working memory goes back to the system, not kept in their heaps.
    malloc_trim(0);
#endif
}

Texture SdlDrawBackend::SpriteTexture(const Sprite& sprite) {
    return SpriteTextureAt(sprite,
                           {sprite.width / std::max(box_.scale, 1e-6f), sprite.height / std::max(box_.scale, 1e-6f)});
}

Texture SdlDrawBackend::SpriteTextureAt(const Sprite& sprite, Vec2 shown) {
    SpriteTextures& entry = sprites_[sprite.path];
    if (entry.broken) return {};
    const float scale = box_.scale > 0 ? box_.scale : 1;
    int w = std::clamp(ToPixels(shown.x * scale), 1, 8192), h = std::clamp(ToPixels(shown.y * scale), 1, 8192);
    if (!atShownSize_) w = ToPixels(sprite.width), h = ToPixels(sprite.height);
    if (!sprite.pngFile.empty() && !entry.sizes.empty()) {
        w = entry.sizes.front().width;
        h = entry.sizes.front().height;
    }
    // The size it is shown at, or else the nearest one made.
    const Sized* nearest = nullptr;
    int nearestOff = 0;
    for (const Sized& s : entry.sizes) {
        int off = std::abs(s.width - w) + std::abs(s.height - h);
        if (!nearest || off < nearestOff) nearest = &s, nearestOff = off;
    }
    auto use = [&](Texture t) {
        if (t) textures_[t.id - 1].lastUsed = frame_;
        return t;
    };
    if (nearest && nearestOff <= 1) return use(nearest->texture);
    if (nearest) {
        // Made once it has been asked for in each of the last few frames (one sprite may be shown
        // at several sizes at once; a zoom asks for a new one every frame).
        std::erase_if(entry.wanted, [&](const Wanted& x) { return x.last + 1 < frame_; });
        auto it = std::find_if(entry.wanted.begin(), entry.wanted.end(),
                               [&](const Wanted& x) { return std::abs(x.width - w) + std::abs(x.height - h) <= 1; });
        if (it == entry.wanted.end()) {
            entry.wanted.push_back({w, h, frame_, frame_});
            return use(nearest->texture);
        }
        it->last = frame_;
        const double budget = ResizeMillisPerFrame / 1000.0 * static_cast<double>(SDL_GetPerformanceFrequency());
        if (frame_ - it->since < SteadyFrames || static_cast<double>(resizeSpent_) > budget)
            return use(nearest->texture);
        entry.wanted.erase(it);
    }
    Uint64 started = SDL_GetPerformanceCounter();
    Texture made = MakeSprite(sprite, w, h, entry);
    if (nearest) resizeSpent_ += SDL_GetPerformanceCounter() - started;
    if (!made && !entry.broken && entry.sizes.size() > 1) return use(entry.sizes.front().texture);
    return use(made);
}

Texture SdlDrawBackend::TextTexture(const std::string& text, const TextStyle& style) {
    if (text.empty()) return {};
    int column = static_cast<int>(style.alignment) % 3;
    std::string key = text;
    key += '\x1f';
    key += std::to_string(style.pixelSize) + (style.bold ? "b" : "r") + std::to_string(style.wrapWidth) + "/" +
           std::to_string(column) + "/" + std::to_string(textScale_) + "/" + std::to_string(ToByte(style.color.r)) +
           "," + std::to_string(ToByte(style.color.g)) + "," + std::to_string(ToByte(style.color.b));
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    Texture made;
    if (TTF_Font* font =
            fonts_.Get(static_cast<int>(std::lround(static_cast<float>(style.pixelSize) * textScale_)), style.bold)) {
        TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                    : TTF_WRAPPED_ALIGN_RIGHT);
        // The colour's alpha is the quad's tint; the picture itself is opaque text.
        SDL_Color color{ToByte(style.color.r), ToByte(style.color.g), ToByte(style.color.b), 255};
        auto wrap = static_cast<Uint32>(std::lround(static_cast<float>(style.wrapWidth) * textScale_));
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, wrap)) {
            made = Keep(SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h, false,
                        static_cast<float>(surface->w) / textScale_, static_cast<float>(surface->h) / textScale_);
            SDL_FreeSurface(surface);
        }
    }
    // A text that cannot be drawn is remembered too, so that it is not tried every frame.
    texts_[key] = {made, frame_};
    return made;
}

Texture SdlDrawBackend::WhiteTexture() {
    if (!white_) {
        Pixels p(4, 4);
        std::fill(p.data.begin(), p.data.end(), Rgba8{255, 255, 255, 255});
        white_ = FromPixels(p);
    }
    return white_;
}

Texture SdlDrawBackend::DotTexture() {
    if (!dot_) {
        constexpr int Size = 32;
        Pixels p(Size, Size);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / (Size / 2.0f) - 1,
                      dy = (static_cast<float>(y) + 0.5f) / (Size / 2.0f) - 1;
                float t = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                p.At(x, y) = {255, 255, 255, ToByte(t * t * (3 - 2 * t))};
            }
        dot_ = FromPixels(p);
    }
    return dot_;
}

void SdlDrawBackend::DoSetClip(const std::optional<Rect>& clip) {
    Flush();
    FillPending();
    clipped_ = clip.has_value();
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, &view_);
        return;
    }
    Vec2 topLeft = box_.ToWindow({clip->x, clip->y + clip->height});
    Vec2 bottomRight = box_.ToWindow({clip->x + clip->width, clip->y});
    SDL_Rect r{ToPixels(topLeft.x), ToPixels(topLeft.y), ToPixels(bottomRight.x) - ToPixels(topLeft.x),
               ToPixels(bottomRight.y) - ToPixels(topLeft.y)};
    SDL_Rect inside;
    if (!SDL_IntersectRect(&r, &view_, &inside)) inside = {view_.x, view_.y, 0, 0};
    // An empty clip rectangle would mean "no clipping" to SDL: clip to one pixel off the view instead.
    if (inside.w <= 0 || inside.h <= 0) inside = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &inside);
}

void SdlDrawBackend::DoDrawQuad(Texture texture, const Quad& quad, Color tint) {
    Slot& slot = textures_[texture.id - 1];
    SDL_Color color{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = box_.ToWindow(quad.corner[i]);
    // A quad upright and within a pixel of its texture's size is put on whole pixels at exactly that
    // size, which the software renderer copies without scaling.
    bool upright = Near(p[0].y, p[1].y) && Near(p[2].y, p[3].y) && Near(p[0].x, p[3].x) && Near(p[1].x, p[2].x);
    if (upright && std::abs(std::abs(p[1].x - p[0].x) - static_cast<float>(slot.width)) <= 1.01f &&
        std::abs(std::abs(p[3].y - p[0].y) - static_cast<float>(slot.height)) <= 1.01f) {
        float left = std::round(std::min(p[0].x, p[1].x)), top = std::round(std::min(p[0].y, p[3].y));
        float right = left + static_cast<float>(slot.width), bottom = top + static_cast<float>(slot.height);
        bool mirrorX = p[1].x < p[0].x, mirrorY = p[3].y < p[0].y;
        float x0 = mirrorX ? right : left, x1 = mirrorX ? left : right;
        float y0 = mirrorY ? bottom : top, y1 = mirrorY ? top : bottom;
        p[0] = {x0, y0}, p[1] = {x1, y0}, p[2] = {x1, y1}, p[3] = {x0, y1};
    }
    bool blends = !slot.opaque || color.a != 255;
    if (fillPending_) {
        // The first picture of the frame, opaque and over the whole view, makes the fill needless.
        float left = std::min(p[0].x, p[1].x), right = std::max(p[0].x, p[1].x);
        float top = std::min(p[0].y, p[3].y), bottom = std::max(p[0].y, p[3].y);
        bool covers = upright && !blends && !clipped_ && left <= static_cast<float>(view_.x) &&
                      top <= static_cast<float>(view_.y) && right >= static_cast<float>(view_.x + view_.w) &&
                      bottom >= static_cast<float>(view_.y + view_.h);
        if (covers) fillPending_ = false;
        else FillPending();
    }
    if (texture.id != batchTexture_) {
        Flush();
        batchTexture_ = texture.id;
    }
    batchBlends_ = batchBlends_ || blends;
    static constexpr SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    int first = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({{p[i].x, p[i].y}, color, uv[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + i);
}

void SdlDrawBackend::Flush() {
    if (!vertices_.empty() && batchTexture_ && textures_[batchTexture_ - 1].texture) {
        Slot& slot = textures_[batchTexture_ - 1];
        if (slot.blending != batchBlends_) {
            SDL_SetTextureBlendMode(slot.texture, batchBlends_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            slot.blending = batchBlends_;
        }
        SDL_RenderGeometry(renderer_, slot.texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
    batchTexture_ = 0;
    batchBlends_ = false;
}

void SdlDrawBackend::PurgeTexts() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > TextKeepFrames) {
            Release(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

// Sizes of a sprite not drawn lately while another size of it is, then, over the budget, the
// textures drawn longest ago (never this frame's).
// Another language: pictures with tags are made anew when next shown.
void SdlDrawBackend::ForgetTagged() {
    for (auto& [path, entry] : sprites_) {
        if (!entry.tagged) continue;
        for (const Sized& s : entry.sizes) Release(s.texture);
        entry.sizes.clear();
    }
}

void SdlDrawBackend::PurgeSprites() {
    auto lastUsed = [&](Texture t) { return t ? textures_[t.id - 1].lastUsed : 0; };
    for (auto& [path, entry] : sprites_) {
        if (entry.sizes.size() < 2) continue;
        uint64_t newest = 0;
        for (const Sized& s : entry.sizes) newest = std::max(newest, lastUsed(s.texture));
        std::erase_if(entry.sizes, [&](const Sized& s) {
            if (lastUsed(s.texture) == newest || frame_ - lastUsed(s.texture) <= TextKeepFrames) return false;
            Release(s.texture);
            return true;
        });
    }
    if (textureBytes_ <= textureBudget_) return;
    struct Candidate {
        uint64_t lastUsed;
        std::string path;
        int width, height;
    };
    std::vector<Candidate> old;
    for (auto& [path, entry] : sprites_)
        for (const Sized& s : entry.sizes)
            if (s.texture && lastUsed(s.texture) + 1 < frame_)
                old.push_back({lastUsed(s.texture), path, s.width, s.height});
    std::sort(old.begin(), old.end(), [](const Candidate& a, const Candidate& b) { return a.lastUsed < b.lastUsed; });
    for (const Candidate& c : old) {
        if (textureBytes_ <= textureBudget_) break;
        auto& sizes = sprites_[c.path].sizes;
        std::erase_if(sizes, [&](const Sized& s) {
            if (s.width != c.width || s.height != c.height) return false;
            Release(s.texture);
            return true;
        });
        if (sizes.empty()) sprites_.erase(c.path);
    }
}

void SdlDrawBackend::BeginFrame(Color background) {
    if (const uint64_t now = TextsGeneration(); now != textsGeneration_) {
        textsGeneration_ = now;
        ForgetTagged();
    }
    if (!layered_) return DoBeginFrame(background);
    frame_cmds_.clear();
    frame_cmds_.push_back({Command::Kind::Begin, {}, {}, background, {}});
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Texture sizes are chosen by it before the frame is drawn.
    box_ = FitReference(static_cast<float>(w), static_cast<float>(h));
    textScale_ = std::clamp(std::round(box_.scale * 1000) / 1000, 0.25f, 4.0f);
    resizeSpent_ = 0;
}

void SdlDrawBackend::SetClip(const std::optional<Rect>& clip) {
    if (!layered_) return DoSetClip(clip);
    frame_cmds_.push_back({Command::Kind::Clip, {}, {}, {}, clip});
}

void SdlDrawBackend::DrawQuad(Texture texture, const Quad& quad, Color tint) {
    if (!texture || tint.a <= 0.002f) return;
    if (!layered_) return DoDrawQuad(texture, quad, tint);
    frame_cmds_.push_back({Command::Kind::Quad, texture, quad, tint, {}});
}

bool SdlDrawBackend::Command::operator==(const Command& o) const {
    if (kind != o.kind) return false;
    auto same = [](Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    switch (kind) {
    case Kind::Begin: return same(color, o.color);
    case Kind::Clip:
        return clip.has_value() == o.clip.has_value() &&
               (!clip || (clip->x == o.clip->x && clip->y == o.clip->y && clip->width == o.clip->width &&
                          clip->height == o.clip->height));
    case Kind::Quad:
        for (int i = 0; i < 4; ++i)
            if (quad.corner[i].x != o.quad.corner[i].x || quad.corner[i].y != o.quad.corner[i].y) return false;
        return texture.id == o.texture.id && same(color, o.color);
    }
    return false;
}

void SdlDrawBackend::Replay(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        const Command& c = frame_cmds_[i];
        switch (c.kind) {
        case Command::Kind::Begin: DoBeginFrame(c.color); break;
        case Command::Kind::Clip: DoSetClip(c.clip); break;
        case Command::Kind::Quad: DoDrawQuad(c.texture, c.quad, c.color); break;
        }
    }
}

// The frame's longest start that has stayed the same for a few frames (the background, the things
// at rest, what does not move) is drawn once into a layer, and from then on copied in one go.
void SdlDrawBackend::DrawRecorded() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (layer_ && (layerWidth_ != w || layerHeight_ != h)) DropLayer();
    size_t same = 0;
    while (same < frame_cmds_.size() && same < last_cmds_.size() && frame_cmds_[same] == last_cmds_[same]) ++same;
    steady_ = same == lastSame_ ? steady_ + 1 : 0;
    lastSame_ = same;
    bool fits =
        layerValid_ && layerLength_ <= frame_cmds_.size() &&
        std::equal(frame_cmds_.begin(), frame_cmds_.begin() + static_cast<long>(layerLength_), last_layer_.begin());
    if (steady_ >= 2 && same >= 4 && (!fits || same > layerLength_)) {
        if (!layer_) {
            layer_ = SDL_CreateTexture(renderer_, opaqueFormat_, SDL_TEXTUREACCESS_TARGET, w, h);
            layerWidth_ = w, layerHeight_ = h;
            // Counted in the budget: sprites not drawn lately make room for it.
            if (layer_) textureBytes_ += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        }
        if (layer_ && SDL_SetRenderTarget(renderer_, layer_) == 0) {
            Replay(0, same);
            Flush();
            FillPending();
            SDL_SetRenderTarget(renderer_, nullptr);
            last_layer_.assign(frame_cmds_.begin(), frame_cmds_.begin() + static_cast<long>(same));
            layerLength_ = same;
            layerValid_ = fits = true;
        }
    }
    if (!fits) {
        Replay(0, frame_cmds_.size());
        return;
    }
    // The layer holds the fill and the first part of the frame; the clip it ended with
    // applies to what follows.
    DoBeginFrame(frame_cmds_.front().color, false);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
    fillPending_ = false;
    std::optional<Rect> clip;
    for (size_t i = 0; i < layerLength_; ++i)
        if (frame_cmds_[i].kind == Command::Kind::Clip) clip = frame_cmds_[i].clip;
    DoSetClip(clip);
    Replay(layerLength_, frame_cmds_.size());
}

void SdlDrawBackend::ForgetLayer() {
    layerValid_ = false;
    layerLength_ = 0;
    last_layer_.clear();
}

void SdlDrawBackend::DropLayer() {
    ForgetLayer();
    if (layer_) {
        SDL_DestroyTexture(layer_);
        textureBytes_ -= static_cast<size_t>(layerWidth_) * static_cast<size_t>(layerHeight_) * 4;
    }
    layer_ = nullptr;
}

void SdlDrawBackend::EndFrame(bool present) {
    if (layered_ && !frame_cmds_.empty()) {
        DrawRecorded();
        last_cmds_.swap(frame_cmds_);
        frame_cmds_.clear();
    }
    Flush();
    FillPending();
    if (present) SDL_RenderPresent(renderer_);
    ++frame_;
    if (frame_ % TextKeepFrames == 0) PurgeTexts();
    if (frame_ % 30 == 0 || textureBytes_ > textureBudget_) PurgeSprites();
}

Result<void> SdlDrawBackend::SaveScreenshot(const std::filesystem::path& file) {
    Flush();
    FillPending();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w < 1 || h < 1)
        return Error{file.string() + ": no picture to save: " + SDL_GetError()};
    // No logical size or viewport is set, so a null rectangle is the whole output.
    Pixels pixels(w, h);
    SDL_RenderSetClipRect(renderer_, nullptr);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data.data(), w * 4);
    SDL_RenderSetClipRect(renderer_, &view_);
    if (rc != 0) return Error{file.string() + ": the frame cannot be read back: " + SDL_GetError()};
    for (Rgba8& p : pixels.data) p.a = 255;
    return WritePng(pixels, file);
}

} // namespace engine
