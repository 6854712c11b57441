// The SDL back end's frames: drawn as asked on an accelerated renderer; on the software renderer
// recorded, compared with the last frame, and drawn again only where they changed.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/sdl/SdlDrawBackend.h"

#include "engine/data/Strings.h"
#include "engine/render/sdl/BlendFill.h"

namespace engine {
namespace {

bool Near(float a, float b) { return std::abs(a - b) < 0.5f; }

// A quad upright and within a pixel of its texture's size is put on whole pixels at exactly that
// size, which the software renderer copies without scaling. Whether it is upright.
bool PutOnPixels(Vec2 p[4], int width, int height) {
    bool upright = Near(p[0].y, p[1].y) && Near(p[2].y, p[3].y) && Near(p[0].x, p[3].x) && Near(p[1].x, p[2].x);
    if (upright && std::abs(std::abs(p[1].x - p[0].x) - static_cast<float>(width)) <= 1.01f &&
        std::abs(std::abs(p[3].y - p[0].y) - static_cast<float>(height)) <= 1.01f) {
        float left = std::round(std::min(p[0].x, p[1].x)), top = std::round(std::min(p[0].y, p[3].y));
        float right = left + static_cast<float>(width), bottom = top + static_cast<float>(height);
        bool mirrorX = p[1].x < p[0].x, mirrorY = p[3].y < p[0].y;
        float x0 = mirrorX ? right : left, x1 = mirrorX ? left : right;
        float y0 = mirrorY ? bottom : top, y1 = mirrorY ? top : bottom;
        p[0] = {x0, y0}, p[1] = {x1, y0}, p[2] = {x1, y1}, p[3] = {x0, y1};
    }
    return upright;
}

bool Whole(float v) { return v == std::floor(v); }

// Exactly upright: a plain colour over it is filled.
bool UprightRect(const Vec2 corner[4]) {
    return corner[0].y == corner[1].y && corner[2].y == corner[3].y && corner[0].x == corner[3].x &&
           corner[1].x == corner[2].x;
}

// Far beyond any window: keeps the pixel arithmetic in range.
int PixelOf(float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); }

SDL_Rect ToSdl(const PixelRect& r) { return {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0}; }

PixelRect FromSdl(const SDL_Rect& r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }

} // namespace

void SdlDrawBackend::Measure() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    box_ = FitReference(static_cast<float>(w), static_cast<float>(h));
    // The whole output is the screen: the reference view and what a window of another shape shows
    // beside it.
    view_ = {0, 0, w, h};
    // Texts are rasterised at the size they are shown, so that they are copied unscaled (a resize
    // makes them anew; the old ones go after a while).
    textScale_ = std::clamp(std::round(box_.scale * 1000) / 1000, 0.25f, 4.0f);
    if (w != outputWidth_ || h != outputHeight_) {
        whole_ = true;
        planner_.LoseLayer();
    }
    outputWidth_ = w, outputHeight_ = h;
}

void SdlDrawBackend::BeginFrame(Color background) {
    // The pictures finished on the workers since the last frame come in.
    if (workers_) PutIn(workers_->Collect());
    if (waitForPictures_) FinishPictures();
    if (const uint64_t now = TextsGeneration(); now != textsGeneration_) {
        textsGeneration_ = now;
        ForgetTagged();
    }
    if (!layered_) return DoBeginFrame(background);
    Measure();
    background_ = {ToByte(background.r), ToByte(background.g), ToByte(background.b), 255};
    quads_.clear();
    recorded_.clear();
    recordClip_ = FromSdl(view_);
}

void SdlDrawBackend::SetClip(const std::optional<Rect>& clip) {
    if (!layered_) return DoSetClip(clip);
    recordClip_ = FromSdl(view_);
    if (!clip) return;
    Vec2 topLeft = box_.ToWindow({clip->x, clip->y + clip->height});
    Vec2 bottomRight = box_.ToWindow({clip->x + clip->width, clip->y});
    recordClip_ = recordClip_.Intersection(
        {ToPixels(topLeft.x), ToPixels(topLeft.y), ToPixels(bottomRight.x), ToPixels(bottomRight.y)});
}

void SdlDrawBackend::DrawQuad(Texture texture, const Quad& quad, Color tint) {
    if (!texture || tint.a <= 0.002f) return;
    if (!layered_) return DoDrawQuad(texture, quad, tint);
    Record(texture, quad, tint);
}

void SdlDrawBackend::EndFrame(bool present) {
    if (layered_) DrawPlanned();
    else counts_ = {};
    counts_.waited = std::exchange(waited_, false);
    Flush();
    FillPending();
    if (present) Present();
    ++frame_;
    if (frame_ % TextKeepFrames == 0) PurgeTexts();
    if (frame_ % 30 == 0 || textureBytes_ > TextureBudget()) PurgeSprites();
}

// --- Drawn as asked -----------------------------------------------------------------------------

void SdlDrawBackend::DoBeginFrame(Color background) {
    Measure();
    // The output may have changed size before SDL has seen the window's event: take it as it is now.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    clipped_ = false;
    // The fill is left to the first quad, which may cover the screen.
    fill_ = {ToByte(background.r), ToByte(background.g), ToByte(background.b), 255};
    fillPending_ = true;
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
    bool upright = PutOnPixels(p, slot.width, slot.height);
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
    Batch(texture.id, blends, p, color);
}

void SdlDrawBackend::Batch(uint32_t texture, bool blends, const Vec2 corner[4], SDL_Color color) {
    if (texture == white_.id && FillUpright(blends, corner, color)) return;
    if (texture != batchTexture_ || blends != batchBlends_) {
        Flush();
        batchTexture_ = texture;
        batchBlends_ = blends;
    }
    static constexpr SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    int first = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({{corner[i].x, corner[i].y}, color, uv[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + i);
}

// A plain colour over an upright rectangle (a pop-up's dimming of the screen) is filled: SDL's
// software renderer blends a fill many times faster than a stretched picture.
bool SdlDrawBackend::FillUpright(bool blends, const Vec2 corner[4], SDL_Color color) {
    if (!UprightRect(corner)) return false;
    // The pixels whose centres it covers, as a triangle covers them.
    const int x0 = ToPixels(std::min(corner[0].x, corner[1].x)), x1 = ToPixels(std::max(corner[0].x, corner[1].x));
    const int y0 = ToPixels(std::min(corner[0].y, corner[3].y)), y1 = ToPixels(std::max(corner[0].y, corner[3].y));
    Flush();
    if (x1 <= x0 || y1 <= y0) return true;
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    if (blends && softwareWindow_ && !SDL_GetRenderTarget(renderer_)) {
        // Straight into the window's pixels, once what SDL holds back is drawn.
        SDL_Rect drawn = rect, clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        if (SDL_RenderIsClipEnabled(renderer_) && !SDL_IntersectRect(&rect, &clip, &drawn)) return true;
        SDL_RenderFlush(renderer_);
        SDL_Surface* surface = SDL_GetWindowSurface(softwareWindow_);
        if (surface && !SDL_MUSTLOCK(surface) && BlendFill(surface, drawn, color)) return true;
    }
    SDL_SetRenderDrawBlendMode(renderer_, blends ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer_, &rect);
    return true;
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

// --- Recorded, drawn again where it changed ---------------------------------------------------------

void SdlDrawBackend::Record(Texture texture, const Quad& quad, Color tint) {
    if (recordClip_.Empty()) return;
    uint32_t id = texture.id;
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = box_.ToWindow(quad.corner[i]);
    bool upright = PutOnPixels(p, textures_[id - 1].width, textures_[id - 1].height);
    bool plain = upright && p[1].x > p[0].x && p[3].y > p[0].y;
    // Turned or mirrored: drawn from a picture made as it is shown, once there is one.
    if (!plain && atShownSize_ && TurnedPicture(id, p)) plain = true;
    const Slot& slot = textures_[id - 1];
    SDL_Color color{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
    FrameQuad q;
    q.texture = slot.serial;
    std::copy(p, p + 4, q.corner);
    q.color = Uint32{color.r} << 24 | Uint32{color.g} << 16 | Uint32{color.b} << 8 | color.a;
    q.clip = recordClip_;
    q.blends = !slot.opaque || color.a != 255;
    q.exact = plain && std::all_of(p, p + 4, [](Vec2 c) { return Whole(c.x) && Whole(c.y); }) &&
              p[1].x - p[0].x == static_cast<float>(slot.width) && p[3].y - p[0].y == static_cast<float>(slot.height);
    if (q.exact) {
        q.bounds = {PixelOf(p[0].x), PixelOf(p[0].y), PixelOf(p[2].x), PixelOf(p[2].y)};
    } else if (id == white_.id && UprightRect(p)) {
        // A plain colour over an upright rectangle is a fill (see FillUpright): the pixels whose
        // centres it covers, the same however it is clipped.
        q.exact = true;
        q.bounds = {ToPixels(std::min(p[0].x, p[1].x)), ToPixels(std::min(p[0].y, p[3].y)),
                    ToPixels(std::max(p[0].x, p[1].x)), ToPixels(std::max(p[0].y, p[3].y))};
    } else {
        // SDL rounds a scaled copy's corners toward zero and a triangle covers pixel centres: a
        // pixel's margin holds either.
        float minX = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), maxX = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
        float minY = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), maxY = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
        q.bounds = {PixelOf(std::floor(minX)) - 1, PixelOf(std::floor(minY)) - 1, PixelOf(std::ceil(maxX)) + 1,
                    PixelOf(std::ceil(maxY)) + 1};
    }
    q.bounds = q.bounds.Intersection(recordClip_);
    if (q.bounds.Empty()) return;
    quads_.push_back(q);
    recorded_.push_back({id, color});
}

// A quad's texture turned (or mirrored) as the quad shows it, made on the workers once the turn
// has held for a few frames; then the quad is that picture, upright and unscaled.
bool SdlDrawBackend::TurnedPicture(uint32_t& texture, Vec2 corner[4]) {
    const Slot& slot = textures_[texture - 1];
    if (slot.sprite.empty()) return false;
    auto it = sprites_.find(slot.sprite);
    if (it == sprites_.end() || it->second.broken) return false;
    SpriteTextures& entry = it->second;
    const Vec2 top = corner[1] - corner[0], left = corner[3] - corner[0];
    const TurnKey key{ToPixels(top.x * 8), ToPixels(top.y * 8), ToPixels(left.x * 8), ToPixels(left.y * 8)};
    const int w = std::clamp(ToPixels(std::sqrt(top.x * top.x + top.y * top.y)), 1, 8192);
    const int h = std::clamp(ToPixels(std::sqrt(left.x * left.x + left.y * left.y)), 1, 8192);
    for (const Sized& s : entry.sizes) {
        if (!s.turn || !(*s.turn == key) || s.width != w || s.height != h) continue;
        if (!s.texture) return false;
        Slot& made = textures_[s.texture.id - 1];
        made.lastUsed = frame_;
        const float x0 = std::round(corner[0].x - s.phase.x) + static_cast<float>(s.left);
        const float y0 = std::round(corner[0].y - s.phase.y) + static_cast<float>(s.top);
        const float x1 = x0 + static_cast<float>(made.width), y1 = y0 + static_cast<float>(made.height);
        corner[0] = {x0, y0}, corner[1] = {x1, y0}, corner[2] = {x1, y1}, corner[3] = {x0, y1};
        texture = s.texture.id;
        return true;
    }
    if (entry.shown && entry.shownFrame == frame_ && !BeingMade(slot.sprite, w, h, key) &&
        WantedLongEnough(entry, w, h, key)) {
        const Vec2 phase{corner[0].x - std::floor(corner[0].x), corner[0].y - std::floor(corner[0].y)};
        Make(*entry.shown, w, h, key, top, left, phase);
    }
    return false;
}

bool SdlDrawBackend::MakeLayer(int width, int height) {
    if (layer_ && layerWidth_ == width && layerHeight_ == height) return true;
    DropLayer();
    layer_ = SDL_CreateTexture(renderer_, opaqueFormat_, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!layer_) return false;
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    layerWidth_ = width, layerHeight_ = height;
    // Counted in the budget: sprites not drawn lately make room for it.
    textureBytes_ += static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    return true;
}

void SdlDrawBackend::DropLayer() {
    if (layer_) {
        SDL_DestroyTexture(layer_);
        textureBytes_ -= static_cast<size_t>(layerWidth_) * static_cast<size_t>(layerHeight_) * 4;
    }
    layer_ = nullptr;
    planner_.LoseLayer();
}

void SdlDrawBackend::DrawPlanned() {
    const bool newBackground = background_.r != lastBackground_.r || background_.g != lastBackground_.g ||
                               background_.b != lastBackground_.b || background_.a != lastBackground_.a;
    if (newBackground) {
        whole_ = true;
        planner_.LoseLayer();
    }
    lastBackground_ = background_;
    const PixelRect view = FromSdl(view_).Intersection({0, 0, outputWidth_, outputHeight_});
    FramePlan plan = planner_.Plan(quads_, view, whole_ || redrawAll_, !redrawAll_ && layerPossible_);
    whole_ = false;
    if (plan.useLayer && !MakeLayer(outputWidth_, outputHeight_)) {
        // No room for a layer: every part is drawn from nothing from now on.
        layerPossible_ = false;
        planner_.Forget();
        plan = planner_.Plan(quads_, view, true, false);
    }
    counts_ = {quads_.size(), 0, 0, 0};
    SDL_RenderSetViewport(renderer_, nullptr);
    if (plan.useLayer && !plan.layer.empty()) {
        SDL_SetRenderTarget(renderer_, layer_);
        for (const PixelRect& part : plan.layer) DrawPart(part, plan.inLayer, false);
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    std::vector<char> over(quads_.size(), 1);
    if (plan.useLayer)
        for (size_t i = 0; i < over.size(); ++i) over[i] = !plan.inLayer[i];
    for (const PixelRect& part : plan.screen) DrawPart(part, over, plan.useLayer);
    SDL_RenderSetClipRect(renderer_, &view_);
    shownWhole_ = plan.whole;
    shownParts_.clear();
    for (const PixelRect& part : plan.screen) shownParts_.push_back(ToSdl(part));
}

// The window's pixels go to the screen where they changed only (the rest is there from the last
// frame): a desktop without a graphics card copies far less each frame.
void SdlDrawBackend::Present() {
    SDL_Window* window = layered_ && !shownWhole_ ? SDL_RenderGetWindow(renderer_) : nullptr;
    if (!window || shownParts_.size() > MaxShownParts) {
        SDL_RenderPresent(renderer_);
        return;
    }
    SDL_RenderFlush(renderer_);
    if (!shownParts_.empty())
        SDL_UpdateWindowSurfaceRects(window, shownParts_.data(), static_cast<int>(shownParts_.size()));
}

// One part of the frame, whole: from the layer (or the background) and the quads over it there,
// clipped to the part.
void SdlDrawBackend::DrawPart(const PixelRect& part, const std::vector<char>& drawn, bool fromLayer) {
    SDL_Rect rect = ToSdl(part);
    SDL_RenderSetClipRect(renderer_, &rect);
    ++counts_.parts;
    counts_.pixels += part.Area();
    size_t first = 0;
    while (first < quads_.size() && !(drawn[first] && quads_[first].bounds.Intersects(part))) ++first;
    if (fromLayer) {
        SDL_RenderCopy(renderer_, layer_, &rect, &rect);
    } else if (first == quads_.size() || !quads_[first].exact || quads_[first].blends ||
               !quads_[first].bounds.Contains(part)) {
        // Unless the first picture there is opaque and covers it.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, background_.r, background_.g, background_.b, 255);
        SDL_RenderFillRect(renderer_, &rect);
    }
    PixelRect clip = part;
    for (size_t i = first; i < quads_.size(); ++i) {
        const FrameQuad& q = quads_[i];
        if (!drawn[i] || !q.bounds.Intersects(part)) continue;
        PixelRect mine = q.clip.Intersection(part);
        if (!(mine == clip)) {
            Flush();
            clip = mine;
            SDL_Rect r = ToSdl(clip);
            SDL_RenderSetClipRect(renderer_, &r);
        }
        Batch(recorded_[i].id, q.blends, q.corner, recorded_[i].color);
        ++counts_.drawn;
    }
    Flush();
}

} // namespace engine
