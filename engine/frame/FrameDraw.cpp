#include "engine/frame/FrameDraw.h"

#include <algorithm>
#include <cmath>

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
    float pixelsPerUnit = Camera::ScreenSize.y / (2 * 5.4f);
    Vec2 ToScreen(Vec2 world) const {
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
    const float s = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    return {s, 0, 0, s, m.tx, m.ty};
}

Quad SpriteQuad(const View& view, const SpriteRenderer& sr) {
    const Sprite& sprite = *sr.sprite;
    Vec2 size = sprite.SizeInUnits();
    float left = -sprite.pivot.x * size.x, right = left + size.x;
    float bottom = -sprite.pivot.y * size.y, top = bottom + size.y;
    if (sr.flipX) std::swap(left, right);
    if (sr.flipY) std::swap(bottom, top);
    const Affine2 toWorld = sr.GetTransform().LocalToWorld();
    return LocalQuad(view, sr.upright ? Level(toWorld) : toWorld, left, bottom, right, top);
}

void DrawSprite(DrawBackend& backend, const View& view, const SpriteRenderer& sr, float alpha) {
    const Sprite& sprite = *sr.sprite;
    Quad quad = SpriteQuad(view, sr);
    Texture texture = backend.SpriteTextureAt(sprite, ShownSize(quad));
    if (!texture) return;
    backend.DrawQuad(texture, quad, WithAlpha(sr.color, alpha));
}

Quad ImageQuad(const View& view, const Image& image, const RectTransform& rt) {
    Rect r = rt.LocalRect();
    if (image.sprite && image.preserveAspect && image.sprite->height > 0 && r.height > 0) {
        float aspect = image.sprite->width / image.sprite->height;
        if (r.width / r.height > aspect) {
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

void DrawImage(DrawBackend& backend, const View& view, const Image& image, const RectTransform& rt, float alpha,
               Color tint) {
    Quad quad = ImageQuad(view, image, rt);
    Texture texture = image.sprite ? backend.SpriteTextureAt(*image.sprite, ShownSize(quad)) : backend.WhiteTexture();
    if (!texture) return;
    backend.DrawQuad(texture, quad, WithAlpha(Tinted(image.color, tint), alpha));
}

void DrawText(DrawBackend& backend, const View& view, const Text& text, const RectTransform& rt, float alpha,
              Color tint, const Strings& strings) {
    const std::string& shown = strings.Text(text.text);
    if (shown.empty()) return;
    Rect r = rt.LocalRect();
    TextStyle style;
    style.pixelSize = text.fontSize;
    style.bold = text.bold;
    style.color = text.color;
    style.wrapWidth = std::max(0, static_cast<int>(r.width));
    style.alignment = text.alignment;
    Texture texture = backend.TextTexture(shown, style);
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
    Texture texture = ps.sprite ? backend.SpriteTexture(*ps.sprite) : backend.DotTexture();
    if (!texture) return;
    for (const auto& p : ps.Particles()) {
        Vec2 c = ps.WorldPositionOf(p).XY();
        float half = ps.SizeOf(p) / 2;
        Quad q{{view.ToScreen({c.x - half, c.y + half}), view.ToScreen({c.x + half, c.y + half}),
                view.ToScreen({c.x + half, c.y - half}), view.ToScreen({c.x - half, c.y - half})}};
        backend.DrawQuad(texture, q, WithAlpha(ps.ColorOf(p), alpha));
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
    // The pictures first, so that new ones are made together.
    for (const DrawItem& item : items) {
        if (!item.visible) continue;
        if (item.kind == DrawItem::Kind::Sprite) {
            auto& sr = static_cast<const SpriteRenderer&>(*item.component);
            backend.Want(*sr.sprite, ShownSize(SpriteQuad(view, sr)));
        } else if (item.kind == DrawItem::Kind::Image) {
            auto& image = static_cast<const Image&>(*item.component);
            if (image.sprite && image.Rect())
                backend.Want(*image.sprite, ShownSize(ImageQuad(view, image, *image.Rect())));
        }
    }
    backend.MakeWanted();
    std::optional<Rect> clip;
    for (const DrawItem& item : items) {
        if (!item.visible) continue;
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
            DrawSprite(backend, view, static_cast<const SpriteRenderer&>(*item.component), item.alpha);
            break;
        case DrawItem::Kind::Image: {
            auto& image = static_cast<const Image&>(*item.component);
            if (auto* rt = image.Rect()) DrawImage(backend, view, image, *rt, item.alpha, item.tint);
            break;
        }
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

DrawSystem::DrawSystem(Runtime& runtime, DrawBackend& backend) : runtime_(runtime), backend_(backend) {
    runtime_.AddSystem(this);
}

DrawSystem::~DrawSystem() { runtime_.RemoveSystem(this); }

} // namespace engine
