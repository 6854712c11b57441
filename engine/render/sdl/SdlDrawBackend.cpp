#include "engine/render/sdl/SdlDrawBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/DrawingRaster.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

// Texts not drawn for this many frames give their textures back (a countdown makes a new one
// every second).
constexpr uint64_t TextKeepFrames = 120;

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

int ToPixels(float v) { return static_cast<int>(std::lround(v)); }

} // namespace

SdlDrawBackend::SdlDrawBackend(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlDrawBackend::~SdlDrawBackend() {
    for (SDL_Texture* t : textures_)
        if (t) SDL_DestroyTexture(t);
}

Texture SdlDrawBackend::Keep(SDL_Texture* texture, float width, float height) {
    if (!texture) return {};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    uint32_t id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
        textures_[id - 1] = texture;
    } else {
        textures_.push_back(texture);
        id = static_cast<uint32_t>(textures_.size());
    }
    return {id, width, height};
}

void SdlDrawBackend::Release(Texture texture) {
    if (!texture) return;
    if (batchTexture_ == texture.id) Flush();
    SDL_DestroyTexture(textures_[texture.id - 1]);
    textures_[texture.id - 1] = nullptr;
    freeIds_.push_back(texture.id);
}

Texture SdlDrawBackend::FromPixels(const Pixels& pixels) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
    if (!t) return {};
    SDL_UpdateTexture(t, nullptr, pixels.data.data(), pixels.width * 4);
    return Keep(t, static_cast<float>(pixels.width), static_cast<float>(pixels.height));
}

void SdlDrawBackend::BeginFrame(Color background) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    box_ = FitReference(w, h);
    view_ = {ToPixels(box_.x), ToPixels(box_.y), ToPixels(box_.width), ToPixels(box_.height)};
    // Texts are rasterised at the size they are shown (in steps, so a resize does not make many).
    textScale_ = std::clamp(std::round(box_.scale * 8) / 8, 0.25f, 4.0f);

    // The output may have changed size before SDL has seen the window's event: take it as it is now.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, ToByte(background.r), ToByte(background.g), ToByte(background.b), 255);
    SDL_RenderFillRect(renderer_, &view_);
    SDL_RenderSetClipRect(renderer_, &view_);
}

Texture SdlDrawBackend::SpriteTexture(const Sprite& sprite) {
    if (auto it = sprites_.find(sprite.path); it != sprites_.end()) return it->second;
    Texture made;
    if (!sprite.pngFile.empty()) {
        SDL_Surface* surface = IMG_Load(sprite.pngFile.c_str());
        if (!surface) {
            Log::Error("sprite '" + sprite.path + "': " + sprite.pngFile.string() + " cannot be read: " + IMG_GetError());
        } else {
            made = Keep(SDL_CreateTextureFromSurface(renderer_, surface), static_cast<float>(surface->w),
                        static_cast<float>(surface->h));
            SDL_FreeSurface(surface);
            if (!made) Log::Error("sprite '" + sprite.path + "': no texture: " + SDL_GetError());
        }
    } else if (sprite.drawing) {
        auto drawn = RasterizeDrawing(*sprite.drawing, "sprite '" + sprite.path + "'", &fonts_);
        if (!drawn) {
            Log::Error(drawn.Message());
        } else {
            for (const auto& e : drawn.Value().errors) Log::Error(e);
            made = FromPixels(drawn.Value().pixels);
            if (!made) Log::Error("sprite '" + sprite.path + "': no texture: " + SDL_GetError());
        }
    }
    sprites_.emplace(sprite.path, made);
    return made;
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
    if (TTF_Font* font = fonts_.Get(static_cast<int>(std::lround(static_cast<float>(style.pixelSize) * textScale_)), style.bold)) {
        TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                    : TTF_WRAPPED_ALIGN_RIGHT);
        // The colour's alpha is the quad's tint; the picture itself is opaque text.
        SDL_Color color{ToByte(style.color.r), ToByte(style.color.g), ToByte(style.color.b), 255};
        auto wrap = static_cast<Uint32>(std::lround(static_cast<float>(style.wrapWidth) * textScale_));
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, wrap)) {
            made = Keep(SDL_CreateTextureFromSurface(renderer_, surface), static_cast<float>(surface->w) / textScale_,
                        static_cast<float>(surface->h) / textScale_);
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
                float dx = (static_cast<float>(x) + 0.5f) / (Size / 2.0f) - 1, dy = (static_cast<float>(y) + 0.5f) / (Size / 2.0f) - 1;
                float t = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                p.At(x, y) = {255, 255, 255, ToByte(t * t * (3 - 2 * t))};
            }
        dot_ = FromPixels(p);
    }
    return dot_;
}

void SdlDrawBackend::SetClip(const std::optional<Rect>& clip) {
    Flush();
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

void SdlDrawBackend::DrawQuad(Texture texture, const Quad& quad, Color tint) {
    if (!texture || tint.a <= 0.002f) return;
    if (texture.id != batchTexture_) {
        Flush();
        batchTexture_ = texture.id;
    }
    SDL_Color color{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
    static constexpr SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    int first = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) {
        Vec2 p = box_.ToWindow(quad.corner[i]);
        vertices_.push_back({{p.x, p.y}, color, uv[i]});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + i);
}

void SdlDrawBackend::Flush() {
    if (!vertices_.empty() && batchTexture_ && textures_[batchTexture_ - 1])
        SDL_RenderGeometry(renderer_, textures_[batchTexture_ - 1], vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
    batchTexture_ = 0;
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

void SdlDrawBackend::EndFrame(bool present) {
    Flush();
    if (present) SDL_RenderPresent(renderer_);
    ++frame_;
    if (frame_ % TextKeepFrames == 0) PurgeTexts();
}

Result<void> SdlDrawBackend::SaveScreenshot(const std::filesystem::path& file) {
    Flush();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w < 1 || h < 1)
        return Error{file.string() + ": no picture to save: " + SDL_GetError()};
    // No logical size or viewport is set, so a null rectangle is the whole output, bars included.
    Pixels pixels(w, h);
    SDL_RenderSetClipRect(renderer_, nullptr);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data.data(), w * 4);
    SDL_RenderSetClipRect(renderer_, &view_);
    if (rc != 0) return Error{file.string() + ": the frame cannot be read back: " + SDL_GetError()};
    for (Rgba8& p : pixels.data) p.a = 255;
    return WritePng(pixels, file);
}

} // namespace engine
