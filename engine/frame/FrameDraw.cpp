#include "engine/frame/FrameDraw.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "engine/data/Strings.h"
#include "engine/render/Camera.h"
#include "engine/frame/DrawList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

// World to reference-screen pixels, as the main camera (or, without one, the default view) sees it.
struct View {
    Vec2 at{0, 0};
    // The default view is 10.8 world units high, which on a screen 1080 pixels high makes 100
    // pixels per unit.
    float pixelsPerUnit = Camera::ScreenSize.y / (2 * 5.4f);
    Vec2 ToScreen(Vec2 world) const {
        // The view's centre lands in the middle of the screen, and y keeps its direction, growing
        // upwards as in the world.
        return {(world.x - at.x) * pixelsPerUnit + Camera::ScreenSize.x / 2,
                (world.y - at.y) * pixelsPerUnit + Camera::ScreenSize.y / 2};
    }
};

Color WithAlpha(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

Color Tinted(Color c, Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

// A rectangle of an object's own space (left, bottom, right, top) as a screen quad.
Quad LocalQuad(const View& view, const Affine2& toWorld, float left, float bottom, float right, float top) {
    // Corners run top left, top right, bottom right, bottom left. ShownSize relies on this order
    // to find the top and right edges.
    return {{view.ToScreen(toWorld.Apply({left, top})), view.ToScreen(toWorld.Apply({right, top})),
             view.ToScreen(toWorld.Apply({right, bottom})), view.ToScreen(toWorld.Apply({left, bottom}))}};
}

// The size a quad is shown at: its top edge and its right edge, in reference pixels.
Vec2 ShownSize(const Quad& q) {
    Vec2 top = q.corner[1] - q.corner[0], side = q.corner[2] - q.corner[1];
    return {std::sqrt(top.x * top.x + top.y * top.y), std::sqrt(side.x * side.x + side.y * side.y)};
}

// The object's place and overall size, without its turn or stretch.
Affine2 Level(const Affine2& m) {
    // The root of the determinant is the overall scale: a stretch of 4 by 1 gives 2. The absolute
    // value keeps a mirrored object, whose determinant is negative, from yielding NaN.
    const float s = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    return {s, 0, 0, s, m.tx, m.ty};
}

// Needs a sprite, which the draw list ensures by leaving out renderers without one. The pivot is a
// fraction of the size: 0.25 on a width of 4 spans -1 to 3.
Quad SpriteQuad(const View& view, const SpriteRenderer& sr) {
    const Sprite& sprite = *sr.sprite;
    Vec2 size = sprite.SizeInUnits();
    float left = -sprite.pivot.x * size.x, right = left + size.x;
    float bottom = -sprite.pivot.y * size.y, top = bottom + size.y;
    // Swapping the edges mirrors the picture within the same area, so an off-centre pivot does not
    // move it to the other side.
    if (sr.flipX) std::swap(left, right);
    if (sr.flipY) std::swap(bottom, top);
    const Affine2 toWorld = sr.GetTransform().LocalToWorld();
    return LocalQuad(view, sr.upright ? Level(toWorld) : toWorld, left, bottom, right, top);
}

void DrawSprite(DrawBackend& backend, const Quad& quad, const SpriteRenderer& sr, float alpha) {
    const Sprite& sprite = *sr.sprite;
    Texture texture = backend.SpriteTextureAt(sprite, ShownSize(quad));
    if (!texture) return;
    backend.DrawQuad(texture, quad, WithAlpha(sr.color, alpha));
}

Quad ImageQuad(const View& view, const Image& image, const RectTransform& rt, float overhang = 0) {
    Rect r = rt.LocalRect();
    r = {r.x - overhang, r.y - overhang, r.width + 2 * overhang, r.height + 2 * overhang};
    if (image.sprite && (image.preserveAspect || image.coverRect) && image.sprite->height > 0 && r.height > 0) {
        float aspect = image.sprite->width / image.sprite->height;
        // Fitted inside, the picture takes the rectangle's narrower way; covering it, the wider one.
        if ((r.width / r.height > aspect) != image.coverRect) {
            float w = r.height * aspect;
            r.x += (r.width - w) / 2;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) / 2;
            r.height = h;
        }
    }
    return LocalQuad(view, rt.GetTransform().LocalToWorld(), r.x, r.y, r.x + r.width, r.y + r.height);
}

void DrawImage(DrawBackend& backend, const Quad& quad, const Image& image, float alpha, Color tint) {
    Texture texture = image.sprite ? backend.SpriteTextureAt(*image.sprite, ShownSize(quad)) : backend.WhiteTexture();
    if (!texture) return;
    backend.DrawQuad(texture, quad, WithAlpha(Tinted(image.color, tint), alpha));
}

TextStyle StyleOf(const Text& text, const Rect& r) {
    TextStyle style;
    style.pixelSize = text.fontSize;
    style.bold = text.bold;
    style.color = text.color;
    style.wrapWidth = std::max(0, static_cast<int>(r.width));
    style.alignment = text.alignment;
    return style;
}

void DrawText(DrawBackend& backend, const View& view, const Text& text, const RectTransform& rt, float alpha,
              Color tint, const Strings& strings) {
    const std::string& shown = strings.Text(text.text);
    if (shown.empty()) return;
    Rect r = rt.LocalRect();
    Texture texture = backend.TextTexture(shown, StyleOf(text, r));
    if (!texture) return;
    // Texts are sized in the canvas's reference pixels, which are the rectangle's own units.
    const float w = texture.width, h = texture.height;
    auto column = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
    float left = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
    float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + h) / 2 : r.y + h;
    // The picture is drawn in the text's colour already; only its alpha is left to apply.
    backend.DrawQuad(texture, LocalQuad(view, rt.GetTransform().LocalToWorld(), left, top - h, left + w, top),
                     Color{tint.r, tint.g, tint.b, text.color.a * tint.a * alpha});
}

void DrawParticles(DrawBackend& backend, const View& view, const ParticleSystem& ps, float alpha) {
    if (ps.Particles().empty()) return;
    // The upright picture only where a piece has no turned one (so none is made, or waited for,
    // while every piece has).
    std::optional<Texture> plain;
    auto upright = [&] {
        if (!plain) plain = ps.sprite ? backend.SpriteTexture(*ps.sprite) : backend.DotTexture();
        return *plain;
    };
    constexpr int steps = DrawBackend::TurnSteps;
    for (const auto& p : ps.Particles()) {
        Vec2 c = ps.WorldPositionOf(p).XY();
        float half = ps.SizeOf(p) / 2;
        if (ps.sprite && ps.spinDeg != 0) {
            // Drawn upright from a picture made at the nearest of a few turns, where the back
            // end has one: a turned quad is far slower to draw, and there are hundreds.
            const int turn = ((static_cast<int>(std::lround(p.angle * steps / 360)) % steps) + steps) % steps;
            if (Texture turned = backend.TurnedSpriteTexture(*ps.sprite, turn, 2 * half * view.pixelsPerUnit)) {
                const Vec2 box{half * turned.width, half * turned.height};
                backend.DrawQuad(turned,
                                 {{view.ToScreen(c + Vec2{-box.x, box.y}), view.ToScreen(c + box),
                                   view.ToScreen(c + Vec2{box.x, -box.y}), view.ToScreen(c - box)}},
                                 WithAlpha(ps.ColorOf(p), alpha));
                continue;
            }
        }
        const Texture texture = upright();
        if (!texture) return;
        // Its corners turned by its angle (top left, top right, bottom right, bottom left).
        const float a = p.angle * std::numbers::pi_v<float> / 180;
        const Vec2 across{half * std::cos(a), half * std::sin(a)}, up{-across.y, across.x};
        Quad q{{view.ToScreen(c - across + up), view.ToScreen(c + across + up), view.ToScreen(c + across - up),
                view.ToScreen(c - across - up)}};
        backend.DrawQuad(texture, q, WithAlpha(ps.ColorOf(p), alpha));
    }
}

// Whether any of a quad lies on the part of the screen that is shown.
bool OnScreen(const Quad& q, const Rect& shown) {
    float left = q.corner[0].x, right = left, bottom = q.corner[0].y, top = bottom;
    for (const Vec2& c : q.corner) {
        left = std::min(left, c.x), right = std::max(right, c.x);
        bottom = std::min(bottom, c.y), top = std::max(top, c.y);
    }
    return right > shown.x && left < shown.x + shown.width && top > shown.y && bottom < shown.y + shown.height;
}

// The picture's quad, or none when it lies wholly off the screen (a backdrop's part beyond a
// window of the reference shape: its picture is never made).
std::optional<Quad> PictureQuad(const View& view, const DrawItem& item, const Rect& shown) {
    if (item.kind == DrawItem::Kind::Sprite) {
        Quad quad = SpriteQuad(view, static_cast<const SpriteRenderer&>(*item.component));
        return OnScreen(quad, shown) ? std::optional(quad) : std::nullopt;
    }
    if (item.kind != DrawItem::Kind::Image) return std::nullopt;
    auto& image = static_cast<const Image&>(*item.component);
    if (!image.Rect() || !OnScreen(ImageQuad(view, image, *image.Rect()), shown)) return std::nullopt;
    return ImageQuad(view, image, *image.Rect(), image.overhang);
}

// The pictures and texts below `root`, shown or not, as the frame would draw them.
void CollectAhead(const View& view, const Strings& strings, Object& root,
                  std::vector<DrawBackend::PictureAhead>& pictures, std::vector<DrawBackend::TextAhead>& texts) {
    std::vector<Image*> images;
    root.GetComponentsInChildren(images, true);
    for (const Image* image : images)
        if (image->sprite && image->Rect())
            pictures.push_back({image->sprite.get(), ShownSize(ImageQuad(view, *image, *image->Rect()))});
    std::vector<SpriteRenderer*> sprites;
    root.GetComponentsInChildren(sprites, true);
    for (const SpriteRenderer* sr : sprites)
        if (sr->sprite) pictures.push_back({sr->sprite.get(), ShownSize(SpriteQuad(view, *sr))});
    std::vector<ParticleSystem*> bursts;
    root.GetComponentsInChildren(bursts, true);
    for (const ParticleSystem* ps : bursts)
        if (ps->sprite) pictures.push_back({ps->sprite.get(), {}, true});
    std::vector<Text*> labels;
    root.GetComponentsInChildren(labels, true);
    for (const Text* text : labels) {
        const std::string& shown = strings.Text(text->text);
        if (!shown.empty() && text->Rect()) texts.push_back({shown, StyleOf(*text, text->Rect()->LocalRect())});
    }
}

} // namespace

void DrawFrame(Runtime& runtime, DrawBackend& backend, bool present, const FrameOverlay& overlay) {
    View view;
    Color background{0, 0, 0, 1};
    if (Camera* camera = Camera::Main(runtime)) {
        view.at = camera->GetTransform().Position().XY();
        view.pixelsPerUnit = camera->PixelsPerUnit();
        background = camera->background;
    }
    backend.BeginFrame(background);
    const std::vector<DrawItem> items = CollectDrawList(runtime);
    const Rect shown = backend.ShownArea();
    // The pictures first, so that new ones are made together.
    std::vector<std::optional<Quad>> quads(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.visible || !(quads[i] = PictureQuad(view, item, shown))) continue;
        if (item.kind == DrawItem::Kind::Sprite)
            backend.Want(*static_cast<const SpriteRenderer&>(*item.component).sprite, ShownSize(*quads[i]));
        else if (const auto& image = static_cast<const Image&>(*item.component); image.sprite)
            backend.Want(*image.sprite, ShownSize(*quads[i]));
    }
    backend.MakeWanted();
    if (auto& ahead = runtime.Service<PicturesAhead>(); ahead.DueFor(backend)) {
        std::vector<DrawBackend::PictureAhead> pictures;
        std::vector<DrawBackend::TextAhead> texts;
        for (const Ref<Object>& root : ahead.Roots())
            if (root) CollectAhead(view, runtime.Texts(), *root, pictures, texts);
        for (const PicturesAhead::Swap& swap : ahead.Swaps())
            if (swap.image && swap.sprite && swap.image->Rect())
                pictures.push_back({swap.sprite.get(), ShownSize(ImageQuad(view, *swap.image, *swap.image->Rect()))});
        backend.Prepare(pictures, texts);
    }
    std::optional<Rect> clip;
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.visible) continue;
        const bool picture = item.kind == DrawItem::Kind::Sprite || item.kind == DrawItem::Kind::Image;
        if (picture && !quads[i]) continue;
        std::optional<Rect> want;
        if (item.clipped) {
            Vec2 a = view.ToScreen(item.clipMin), b = view.ToScreen(item.clipMax);
            want = Rect{a.x, a.y, b.x - a.x, b.y - a.y};
        }
        bool same = want.has_value() == clip.has_value() &&
                    (!want || (want->x == clip->x && want->y == clip->y && want->width == clip->width &&
                               want->height == clip->height));
        if (!same) {
            clip = want;
            backend.SetClip(clip);
        }
        switch (item.kind) {
        case DrawItem::Kind::Sprite:
            DrawSprite(backend, *quads[i], static_cast<const SpriteRenderer&>(*item.component), item.alpha);
            break;
        case DrawItem::Kind::Image:
            DrawImage(backend, *quads[i], static_cast<const Image&>(*item.component), item.alpha, item.tint);
            break;
        case DrawItem::Kind::Text: {
            auto& text = static_cast<const Text&>(*item.component);
            if (auto* rt = text.Rect()) DrawText(backend, view, text, *rt, item.alpha, item.tint, runtime.Texts());
            break;
        }
        case DrawItem::Kind::Particles:
            DrawParticles(backend, view, static_cast<const ParticleSystem&>(*item.component), item.alpha);
            break;
        }
    }
    if (clip) backend.SetClip(std::nullopt);
    if (overlay) overlay(backend);
    backend.EndFrame(present);
}

// Both references are kept, so the runtime and the back end must outlive this object; the
// destructor still calls the runtime.
DrawSystem::DrawSystem(Runtime& runtime, DrawBackend& backend) : runtime_(runtime), backend_(backend) {
    runtime_.AddSystem(this);
}

DrawSystem::~DrawSystem() { runtime_.RemoveSystem(this); }

} // namespace engine
