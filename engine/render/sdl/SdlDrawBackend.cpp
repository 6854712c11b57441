#include "engine/render/sdl/SdlDrawBackend.h"

#include <algorithm>
#include <numbers>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>

#include "engine/base/Log.h"
#include "engine/render/DrawingRaster.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

// A sprite shown at a new size (a resize, the end of a zoom) or turned is made anew once the size
// or the turn has held for a few frames; until then its old texture is scaled.
constexpr uint64_t SteadyFrames = 3;
constexpr float ReferencePixels = 1920.0f * 1080.0f;

bool Opaque(const Pixels& pixels) {
    return std::all_of(pixels.data.begin(), pixels.data.end(), [](Rgba8 p) { return p.a == 255; });
}

} // namespace

SdlDrawBackend::SdlDrawBackend(SDL_Renderer* renderer, size_t textureBudget)
    : renderer_(renderer), textureBudget_(textureBudget) {
    SDL_RendererInfo info;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    if (!window || SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return;
    softwareWindow_ = window;
    // The software renderer copies a texture of the window's own format with a plain memory copy,
    // and blends one of the same layout with alpha without swapping channels. It keeps the window's
    // pixels from frame to frame, so that only what changed is drawn again.
    switch (SDL_GetWindowPixelFormat(window)) {
    case SDL_PIXELFORMAT_RGB888:
    case SDL_PIXELFORMAT_ARGB8888:
        opaqueFormat_ = SDL_GetWindowPixelFormat(window);
        alphaFormat_ = SDL_PIXELFORMAT_ARGB8888;
        layered_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
        break;
    case SDL_PIXELFORMAT_BGR888:
    case SDL_PIXELFORMAT_ABGR8888:
        opaqueFormat_ = SDL_GetWindowPixelFormat(window);
        alphaFormat_ = SDL_PIXELFORMAT_ABGR8888;
        layered_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
        break;
    default: break;
    }
}

SdlDrawBackend::~SdlDrawBackend() {
    workers_.reset(); // they draw with the fonts
    DropLayer();
    for (const Slot& s : textures_)
        if (s.texture) SDL_DestroyTexture(s.texture);
}

size_t SdlDrawBackend::TextureBudget() const {
    if (textureBudget_ > 0) return textureBudget_;
    const float pixels = static_cast<float>(outputWidth_) * static_cast<float>(outputHeight_);
    return static_cast<size_t>(static_cast<float>(DefaultTextureBudget) * std::max(1.0f, pixels / ReferencePixels));
}

void SdlDrawBackend::SetLayered(bool on) {
    layered_ = on && layered_;
    if (!layered_) {
        DropLayer();
        planner_.Forget();
    }
}

PixelLayout SdlDrawBackend::Layout(bool opaque) const {
    switch (FormatFor(opaque)) {
    case SDL_PIXELFORMAT_RGB888:
    case SDL_PIXELFORMAT_ARGB8888: return PixelLayout::Argb;
    case SDL_PIXELFORMAT_BGR888:
    case SDL_PIXELFORMAT_ABGR8888: return PixelLayout::Abgr;
    default: return PixelLayout::Rgba;
    }
}

Texture SdlDrawBackend::Keep(SDL_Texture* texture, int width, int height, bool opaque, float shownWidth,
                             float shownHeight, const std::string& sprite) {
    if (!texture) return {};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    Slot slot{texture, width, height, opaque, true, frame_, nextSerial_++, sprite};
    uint32_t id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
        textures_[id - 1] = std::move(slot);
    } else {
        textures_.push_back(std::move(slot));
        id = static_cast<uint32_t>(textures_.size());
    }
    textureBytes_ += static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    return {id, shownWidth, shownHeight};
}

void SdlDrawBackend::Release(Texture texture) {
    if (!texture) return;
    if (batchTexture_ == texture.id) Flush();
    Slot& slot = textures_[texture.id - 1];
    textureBytes_ -= static_cast<size_t>(slot.width) * static_cast<size_t>(slot.height) * 4;
    SDL_DestroyTexture(slot.texture);
    slot = Slot{};
    freeIds_.push_back(texture.id);
}

Texture SdlDrawBackend::FromPixels(Pixels& pixels) {
    bool opaque = Opaque(pixels);
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, FormatFor(opaque), SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
    if (!t) return {};
    // Into the texture's format in place (each is four bytes a pixel), without a second copy.
    if (Layout(opaque) != PixelLayout::Rgba) {
        const bool argb = Layout(opaque) == PixelLayout::Argb;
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

// A picture file has one size; it is read when first shown.
Texture SdlDrawBackend::MakePictureFile(const Sprite& sprite, SpriteTextures& entry) {
    Texture made;
    auto pixels = ReadPng(sprite.pngFile);
    if (!pixels) Log::Error("sprite '" + sprite.path + "': " + pixels.Message());
    else made = FromPixels(pixels.Value());
    if (pixels && !made) Log::Error("sprite '" + sprite.path + "': no texture: " + SDL_GetError());
    entry.broken = !made;
    if (made) entry.sizes.push_back({static_cast<int>(made.width), static_cast<int>(made.height), {}, {}, 0, 0, made});
    return made;
}

RasterWorkers& SdlDrawBackend::Workers() {
    if (!workers_) workers_ = std::make_unique<RasterWorkers>(fonts_, RasterWorkers::DefaultThreads());
    return *workers_;
}

static bool HasTag(const nlohmann::json& drawing) {
    if (!drawing.contains("shapes") || !drawing["shapes"].is_array()) return false;
    return std::any_of(drawing["shapes"].begin(), drawing["shapes"].end(), [](const nlohmann::json& s) {
        return s.is_object() && (s.contains("tag") || s.contains("key"));
    });
}

uint64_t SdlDrawBackend::Make(const Sprite& sprite, int width, int height, const std::optional<TurnKey>& turn, Vec2 top,
                              Vec2 left, Vec2 phase) {
    sprites_[sprite.path].tagged = HasTag(*sprite.drawing);
    RasterJob job;
    job.drawing = *sprite.drawing;
    job.where = "sprite '" + sprite.path + "'";
    job.width = width, job.height = height;
    if (turn) job.turn = PictureTurn{top, left, phase};
    job.layout = Layout(false);
    uint64_t ticket = Workers().Submit(std::move(job));
    making_[ticket] = {sprite.path, width, height, turn, phase};
    return ticket;
}

std::optional<uint64_t> SdlDrawBackend::BeingMade(const std::string& sprite, int width, int height,
                                                  const std::optional<TurnKey>& turn) const {
    for (const auto& [ticket, m] : making_)
        if (m.sprite == sprite && m.turn == turn && std::abs(m.width - width) + std::abs(m.height - height) <= 1)
            return ticket;
    return std::nullopt;
}

// Pictures made on the workers become textures (their bytes are in the texture's order already).
void SdlDrawBackend::PutIn(std::vector<RasterResult> results) {
    for (RasterResult& r : results) {
        auto it = making_.find(r.ticket);
        if (it == making_.end()) continue;
        Making m = std::move(it->second);
        making_.erase(it);
        SpriteTextures& entry = sprites_[m.sprite];
        Sized sized{m.width, m.height, m.turn, m.phase, r.left, r.top, {}, m.ahead};
        if (!r.drawn) {
            Log::Error(r.drawn.Message());
            entry.broken = entry.sizes.empty();
            if (!entry.broken) entry.sizes.push_back(sized); // not tried again at that size
            continue;
        }
        Pixels& pixels = r.drawn.Value().pixels;
        // Its errors are the same at every size: logged the first time only.
        if (entry.sizes.empty())
            for (const auto& e : r.drawn.Value().errors) Log::Error(e);
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, FormatFor(r.opaque), SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
        if (t) SDL_UpdateTexture(t, nullptr, pixels.data.data(), pixels.width * 4);
        else Log::Error("sprite '" + m.sprite + "': no texture: " + SDL_GetError());
        // Sized in the reference pixels it is shown at, as texts are.
        const float scale = std::max(box_.scale, 1e-6f);
        sized.texture = Keep(t, pixels.width, pixels.height, r.opaque, static_cast<float>(m.width) / scale,
                             static_cast<float>(m.height) / scale, m.sprite);
        entry.sizes.push_back(sized);
    }
}

void SdlDrawBackend::FinishPictures() {
    if (!workers_ || making_.empty()) return;
    std::vector<uint64_t> tickets;
    for (const auto& [ticket, m] : making_) tickets.push_back(ticket);
    PutIn(workers_->Wait(tickets));
}

bool SdlDrawBackend::WantedLongEnough(SpriteTextures& entry, int width, int height,
                                      const std::optional<TurnKey>& turn) {
    // Made once it has been asked for in each of the last few frames (one sprite may be shown at
    // several sizes at once; a zoom asks for a new one every frame).
    std::erase_if(entry.wanted, [&](const Wanted& x) { return x.last + 1 < frame_; });
    auto it = std::find_if(entry.wanted.begin(), entry.wanted.end(), [&](const Wanted& x) {
        return x.turn == turn && std::abs(x.width - width) + std::abs(x.height - height) <= 1;
    });
    if (it == entry.wanted.end()) {
        entry.wanted.push_back({width, height, turn, frame_, frame_});
        return false;
    }
    it->last = frame_;
    if (frame_ - it->since < SteadyFrames) return false;
    entry.wanted.erase(it);
    return true;
}

const SdlDrawBackend::Sized* SdlDrawBackend::Nearest(const SpriteTextures& entry, int width, int height, bool* tried) {
    const Sized* nearest = nullptr;
    float nearestOff = 0;
    for (const Sized& s : entry.sizes) {
        if (s.turn) continue;
        if (tried && std::abs(s.width - width) + std::abs(s.height - height) <= 1) *tried = true;
        // Nearest in shape as well as size: a pop-up coming in flattened leaves pictures one
        // pixel high behind, which must not stand in for it once it is open.
        const float off = std::abs(std::log(static_cast<float>(s.width) / static_cast<float>(width))) +
                          std::abs(std::log(static_cast<float>(s.height) / static_cast<float>(height)));
        if (s.texture && (!nearest || off < nearestOff)) nearest = &s, nearestOff = off;
    }
    return nearest;
}

void SdlDrawBackend::Want(const Sprite& sprite, Vec2 shown) {
    if (!sprite.drawing || !atShownSize_) return;
    const float scale = box_.scale > 0 ? box_.scale : 1;
    int w = std::clamp(ToPixels(shown.x * scale), 1, 8192), h = std::clamp(ToPixels(shown.y * scale), 1, 8192);
    if (auto it = sprites_.find(sprite.path); it != sprites_.end()) {
        if (it->second.broken) return;
        // Made at about that size already: kept for this frame (a new size of it goes by
        // SpriteTextureAt). One far from it (a room's picture on a card of the map) is made now.
        const Sized* nearest = Nearest(it->second, w, h);
        const double area = static_cast<double>(w) * h;
        if (nearest && static_cast<double>(nearest->width) * nearest->height < 4 * area &&
            4.0 * nearest->width * nearest->height > area) {
            textures_[nearest->texture.id - 1].lastUsed = frame_;
            return;
        }
    }
    for (const Missing& m : missing_)
        if (m.sprite->path == sprite.path && std::abs(m.width - w) + std::abs(m.height - h) <= 1) return;
    missing_.push_back({&sprite, w, h});
}

// A room's pictures come together in its first frames: they are made on the worker threads at once
// (their labels one at a time, with the one font cache), big ones in bands, and the frame waits.
void SdlDrawBackend::MakeWanted() {
    size_t needed = 0;
    for (const Missing& m : missing_) needed += static_cast<size_t>(m.width) * static_cast<size_t>(m.height) * 4;
    if (needed > size_t{1} << 20) {
        // A new scene's pictures: the still layer holds the last scene's and is drawn anew anyway,
        // so it goes before they are made rather than after (a session's peak was here).
        DropLayer();
        MakeRoom(needed);
    }
    std::vector<uint64_t> tickets;
    for (const Missing& m : missing_) {
        auto made = BeingMade(m.sprite->path, m.width, m.height, std::nullopt);
        tickets.push_back(made ? *made : Make(*m.sprite, m.width, m.height));
    }
    missing_.clear();
    if (!tickets.empty()) PutIn(WaitFor(tickets));
}

std::vector<RasterResult> SdlDrawBackend::WaitFor(const std::vector<uint64_t>& tickets) {
    waited_ = true;
    return Workers().Wait(tickets);
}

// Made on the workers now and kept out of the give-back until shown; the last set's pictures not
// shown yet are left to the budget again.
void SdlDrawBackend::Prepare(const std::vector<PictureAhead>& pictures, const std::vector<TextAhead>& texts) {
    for (auto& [path, entry] : sprites_)
        for (Sized& s : entry.sizes) s.ahead = false;
    for (auto& [ticket, m] : making_) m.ahead = false;
    for (auto& [key, text] : texts_) text.ahead = false;
    const float scale = box_.scale > 0 ? box_.scale : 1;
    for (const PictureAhead& p : pictures) {
        const Sprite& sprite = *p.sprite;
        if (!sprite.drawing || !atShownSize_) continue;
        SpriteTextures& entry = sprites_[sprite.path];
        if (entry.broken) continue;
        const int w = std::clamp(ToPixels(p.ownSize ? sprite.width : p.shown.x * scale), 1, 8192);
        const int h = std::clamp(ToPixels(p.ownSize ? sprite.height : p.shown.y * scale), 1, 8192);
        bool kept = false;
        for (Sized& s : entry.sizes)
            if (!s.turn && std::abs(s.width - w) + std::abs(s.height - h) <= 1) s.ahead = kept = true;
        if (kept) continue;
        auto made = BeingMade(sprite.path, w, h, std::nullopt);
        making_[made ? *made : Make(sprite, w, h)].ahead = true;
    }
    // Texts are quick: made here, in the frame that asks (a scene's first).
    for (const TextAhead& t : texts)
        if (TextTexture(t.text, t.style))
            if (auto it = texts_.find(TextKey(t.text, t.style)); it != texts_.end()) it->second.ahead = true;
}

Texture SdlDrawBackend::SpriteTexture(const Sprite& sprite) {
    return SpriteTextureAt(sprite,
                           {sprite.width / std::max(box_.scale, 1e-6f), sprite.height / std::max(box_.scale, 1e-6f)});
}

Texture SdlDrawBackend::SpriteTextureAt(const Sprite& sprite, Vec2 shown) {
    SpriteTextures& entry = sprites_[sprite.path];
    if (entry.broken) return {};
    auto use = [&](Texture t) {
        if (!t) return t;
        textures_[t.id - 1].lastUsed = frame_;
        // Shown: the budget's again.
        for (Sized& s : entry.sizes)
            if (s.texture.id == t.id) s.ahead = false;
        return t;
    };
    if (!sprite.pngFile.empty()) {
        if (entry.sizes.empty()) MakePictureFile(sprite, entry);
        return use(entry.sizes.empty() ? Texture{} : entry.sizes.front().texture);
    }
    if (!sprite.drawing) return {};
    entry.shown = &sprite;
    entry.shownFrame = frame_;
    const float scale = box_.scale > 0 ? box_.scale : 1;
    int w = std::clamp(ToPixels(shown.x * scale), 1, 8192), h = std::clamp(ToPixels(shown.y * scale), 1, 8192);
    if (!atShownSize_) w = ToPixels(sprite.width), h = ToPixels(sprite.height);
    // The size it is shown at, or else the nearest one made.
    bool tried = false; // made, or failed, at that size
    const Sized* nearest = Nearest(entry, w, h, &tried);
    if (nearest && tried) return use(nearest->texture);
    if (!nearest) {
        // Shown for the first time: the frame waits for it (made on the workers).
        auto made = BeingMade(sprite.path, w, h, std::nullopt);
        PutIn(WaitFor({made ? *made : Make(sprite, w, h)}));
        for (const Sized& s : entry.sizes)
            if (!s.turn && s.texture) return use(s.texture);
        return {};
    }
    // Another size: made on the workers once it has held, the nearest one scaled until it is in.
    if (!BeingMade(sprite.path, w, h, std::nullopt) && WantedLongEnough(entry, w, h, std::nullopt)) Make(sprite, w, h);
    return use(nearest->texture);
}

// Made once on the workers, at the size first asked for, and scaled to every size after.
Texture SdlDrawBackend::TurnedSpriteTexture(const Sprite& sprite, int turn, float side) {
    if (!layered_ || !atShownSize_ || !sprite.drawing) return {};
    SpriteTextures& entry = sprites_[sprite.path];
    if (entry.broken) return {};
    const TurnKey key{0, 0, 0, 0, turn};
    for (const Sized& s : entry.sizes) {
        if (!s.turn || !(*s.turn == key)) continue;
        if (!s.texture) return {};
        Slot& made = textures_[s.texture.id - 1];
        made.lastUsed = frame_;
        Texture t = s.texture;
        t.width = static_cast<float>(made.width) / static_cast<float>(s.width);
        t.height = static_cast<float>(made.height) / static_cast<float>(s.height);
        return t;
    }
    for (const auto& [ticket, m] : making_)
        if (m.sprite == sprite.path && m.turn == key) return {};
    const int n = std::clamp(ToPixels(side * box_.scale), 1, 1024);
    const float a = static_cast<float>(turn) * 2 * std::numbers::pi_v<float> / static_cast<float>(TurnSteps);
    // In window pixels, y down: the square's top edge and left edge.
    const float length = static_cast<float>(n);
    Make(sprite, n, n, key, Vec2{std::cos(a), -std::sin(a)} * length, Vec2{std::sin(a), std::cos(a)} * length);
    return {};
}

std::string SdlDrawBackend::TextKey(const std::string& text, const TextStyle& style) const {
    const int column = static_cast<int>(style.alignment) % 3;
    std::string key = text;
    key += '\x1f';
    key += std::to_string(style.pixelSize) + (style.bold ? "b" : "r") + std::to_string(style.wrapWidth) + "/" +
           std::to_string(column) + "/" + std::to_string(textScale_) + "/" + std::to_string(ToByte(style.color.r)) +
           "," + std::to_string(ToByte(style.color.g)) + "," + std::to_string(ToByte(style.color.b));
    return key;
}

Texture SdlDrawBackend::TextTexture(const std::string& text, const TextStyle& style) {
    if (text.empty()) return {};
    const int column = static_cast<int>(style.alignment) % 3;
    const std::string key = TextKey(text, style);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        it->second.ahead = false;
        return it->second.texture;
    }
    Texture made;
    SDL_Surface* surface = nullptr;
    {
        // The workers draw their labels with the same fonts.
        std::lock_guard<std::mutex> hold(FontCache::DrawLock());
        if (TTF_Font* font = fonts_.Get(static_cast<int>(std::lround(static_cast<float>(style.pixelSize) * textScale_)),
                                        style.bold)) {
            TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                          : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                        : TTF_WRAPPED_ALIGN_RIGHT);
            // The colour's alpha is the quad's tint; the picture itself is opaque text.
            SDL_Color color{ToByte(style.color.r), ToByte(style.color.g), ToByte(style.color.b), 255};
            auto wrap = static_cast<Uint32>(std::lround(static_cast<float>(style.wrapWidth) * textScale_));
            surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, wrap);
        }
    }
    if (surface) {
        made = Keep(SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h, false,
                    static_cast<float>(surface->w) / textScale_, static_cast<float>(surface->h) / textScale_);
        SDL_FreeSurface(surface);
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

void SdlDrawBackend::PurgeTexts() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > TextKeepFrames && !it->second.ahead) {
            Release(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

// Sizes of a sprite not drawn lately while another size of it is; then, over the budget, the
// textures drawn longest ago (never the last frame's). Where the frame's own are more than the
// budget, those drawn in the last few seconds still stay within a small allowance above them, so
// that what comes and goes (a glow, the sparkles) is not made again each time.
// Another language: pictures with names are made anew when next shown (and those being made are
// not taken).
void SdlDrawBackend::ForgetTagged() {
    for (auto& [path, entry] : sprites_) {
        if (!entry.tagged) continue;
        for (const Sized& s : entry.sizes) Release(s.texture);
        entry.sizes.clear();
        const std::string& sprite = path;
        std::erase_if(making_, [&](const auto& m) { return m.second.sprite == sprite; });
    }
}

void SdlDrawBackend::PurgeSprites() {
    auto lastUsed = [&](Texture t) { return t ? textures_[t.id - 1].lastUsed : 0; };
    for (auto& [path, entry] : sprites_) {
        if (entry.sizes.size() < 2) continue;
        uint64_t newest = 0;
        for (const Sized& s : entry.sizes) newest = std::max(newest, lastUsed(s.texture));
        std::erase_if(entry.sizes, [&](const Sized& s) {
            if (s.ahead || lastUsed(s.texture) == newest || frame_ - lastUsed(s.texture) <= TextKeepFrames)
                return false;
            Release(s.texture);
            return true;
        });
    }
    const size_t budget = TextureBudget();
    if (textureBytes_ <= budget) return;
    size_t cold = 0;
    for (const auto& [path, entry] : sprites_)
        for (const Sized& s : entry.sizes)
            if (s.texture && !s.ahead && lastUsed(s.texture) + 1 < frame_) cold += Bytes(s.texture);
    const size_t allowance = budget / 4;
    const size_t most = std::max(budget, textureBytes_ - cold + allowance);
    GiveBack(
        [&](uint64_t used) { return used + 1 < frame_ && (textureBytes_ > most || used + TextKeepFrames < frame_); });
}

// Before the pictures of a new scene are made: room for them among what this frame does not draw.
void SdlDrawBackend::MakeRoom(size_t needed) {
    const size_t budget = TextureBudget();
    GiveBack([&](uint64_t used) { return used < frame_ && textureBytes_ + needed > budget; });
}

// Sprite textures, the one drawn longest ago first, while `give(last used)` says so.
void SdlDrawBackend::GiveBack(const std::function<bool(uint64_t)>& give) {
    struct Candidate {
        uint64_t lastUsed;
        std::string path;
        uint32_t id;
    };
    std::vector<Candidate> old;
    for (auto& [path, entry] : sprites_)
        for (const Sized& s : entry.sizes)
            if (s.texture && !s.ahead) old.push_back({textures_[s.texture.id - 1].lastUsed, path, s.texture.id});
    std::sort(old.begin(), old.end(), [](const Candidate& a, const Candidate& b) { return a.lastUsed < b.lastUsed; });
    for (const Candidate& c : old) {
        if (!give(c.lastUsed)) break;
        auto it = sprites_.find(c.path);
        auto& sizes = it->second.sizes;
        std::erase_if(sizes, [&](const Sized& s) {
            if (s.texture.id != c.id) return false;
            Release(s.texture);
            return true;
        });
        if (sizes.empty()) sprites_.erase(it);
    }
}

size_t SdlDrawBackend::Bytes(Texture t) const {
    const Slot& slot = textures_[t.id - 1];
    return static_cast<size_t>(slot.width) * static_cast<size_t>(slot.height) * 4;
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
