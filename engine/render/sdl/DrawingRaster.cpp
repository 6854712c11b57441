#include "engine/render/DrawingRaster.h"

#include <SDL.h>
#include <SDL2_gfxPrimitives.h>
#include <SDL2_rotozoom.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <mutex>
#include <optional>

#include "engine/base/Math.h"
#include "engine/core/FieldCodec.h"
#include "engine/data/Strings.h"
#include "engine/render/sdl/Fonts.h"

// SDL2_gfx's polygon fill with a buffer of the caller's: exported by the library (its plain
// filledPolygonRGBA calls it with one buffer for the whole program) but left out of its header.
extern "C" int filledPolygonRGBAMT(SDL_Renderer* renderer, const Sint16* vx, const Sint16* vy, int n, Uint8 r, Uint8 g,
                                   Uint8 b, Uint8 a, int** polyInts, int* polyAllocated);

namespace engine {
namespace {

constexpr int MaxSide = MaxPictureSide;
// SDL2_gfx fills are not antialiased, so each shape is drawn as a white mask at several times the
// resolution and averaged down; big shapes use a smaller factor to bound the mask's memory.
constexpr long MaxMaskPixels = 4'000'000;
// In the drawing's own pixels, before scaling.
constexpr float DefaultStrokeWidth = 2;
// Far beyond any picture; keeps the rasteriser's integer arithmetic in range.
constexpr float MaxCoordinate = 100'000;
// Counts UTF-8 bytes, so a text with accents reaches it with fewer characters.
constexpr int MaxLabelBytes = 1000;
constexpr float MaxLabelSize = 400;

// The picture being built, premultiplied, so that shapes compose exactly; 16 bits a channel keep
// a full-screen picture's working memory small.
// It may hold a band of the picture's rows only, from `top`, so that bands are made on threads of their own.
struct Accumulator {
    // Which of a 4 x 4 grid of points in each pixel opaque shapes have covered: where together
    // they cover them all, the pixel is opaque, even where each only covers part of it (two bands
    // of a background meeting inside a pixel would otherwise leave it a little see-through).
    static constexpr uint16_t Sealed = 0xffff;
    int width, height;
    int top, pictureHeight;
    std::vector<uint16_t> rgba;
    std::vector<uint16_t> opaqueCover;
    Accumulator(int w, int h, int firstRow, int fullHeight)
        : width(w), height(h), top(firstRow), pictureHeight(fullHeight),
          rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0),
          opaqueCover(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {}

    void CoverOpaque(int x, int y, uint16_t points) {
        opaqueCover[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] |= points;
    }

    // Lays a colour over what is there: new = colour * a + old * (1 - a). `y` is a row of the
    // band, not of the picture, and nothing is checked here, so callers clip first.
    // Half-transparent red over opaque white keeps red at 65535, brings green and blue to 32768
    // and leaves alpha at 65535.
    void Over(int x, int y, Color c, float coverage) {
        float a = c.a * coverage;
        if (a <= 0) return;
        uint16_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        float keep = 1 - a;
        auto mix = [&](uint16_t& v, float value) {
            // The half for rounding is added after the clamp: 65535.5 still cuts down to 65535 and
            // fits 16 bits.
            v = static_cast<uint16_t>(std::clamp(value * a * 65535.0f + static_cast<float>(v) * keep, 0.0f, 65535.0f) +
                                      0.5f);
        };
        mix(p[0], c.r);
        mix(p[1], c.g);
        mix(p[2], c.b);
        // Alpha follows the same formula with a value of 1, giving a + old * (1 - a).
        mix(p[3], 1.0f);
    }

    Pixels ToPixels() const {
        Pixels out(width, height);
        for (size_t i = 0; i < out.data.size(); ++i) {
            const uint16_t* p = &rgba[i * 4];
            if (p[3] == 0) continue;
            float alpha = static_cast<float>(p[3]);
            auto to8 = [&](uint16_t v) {
                return static_cast<uint8_t>(std::clamp(static_cast<float>(v) / alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            const uint8_t a8 = opaqueCover[i] == Sealed ? 255 : static_cast<uint8_t>(alpha / 257.0f + 0.5f);
            out.data[i] = {to8(p[0]), to8(p[1]), to8(p[2]), a8};
        }
        // Transparent pixels next to a shape take its colour, so that filtering a scaled texture
        // does not pull in black at the edges. Only pixels that were shape before count.
        std::vector<bool> shape(out.data.size());
        for (size_t i = 0; i < out.data.size(); ++i) shape[i] = out.data[i].a != 0;
        auto isShape = [&](int x, int y) {
            return shape[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (isShape(x, y)) continue;
                const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
                for (int k = 0; k < 4; ++k) {
                    int nx = x + dx[k], ny = y + dy[k];
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height || !isShape(nx, ny)) continue;
                    Rgba8 n = out.At(nx, ny);
                    out.At(x, y) = {n.r, n.g, n.b, 0};
                    break;
                }
            }
        return out;
    }
};

// Pixel bounds [x0, x1) x [y0, y1) of a shape inside the rows being made (picture rows), and its
// area in the whole picture, which sets the mask's resolution the same in every band.
struct Bounds {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    long pictureArea = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// Grows the box by a pixel on each side for rounding, then clips it. With x and y both from 10 to
// 20 it becomes 9 to 21, an area of 12 x 12 = 144.
Bounds BoundsOf(float minX, float minY, float maxX, float maxY, const Accumulator& acc) {
    Bounds b{static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1,
             static_cast<int>(std::ceil(maxX)) + 1, static_cast<int>(std::ceil(maxY)) + 1};
    b.x0 = std::max(b.x0, 0);
    b.x1 = std::min(b.x1, acc.width);
    // Taken before y is clipped to the band. Computed afterwards, it would differ from band to
    // band, and so could the mask's factor, and edges would change at the seams.
    b.pictureArea = static_cast<long>(std::max(0, b.x1 - b.x0)) *
                    std::max(0, std::min(b.y1, acc.pictureHeight) - std::max(b.y0, 0));
    b.y0 = std::max(b.y0, acc.top);
    b.y1 = std::min(b.y1, acc.top + acc.height);
    return b;
}

// A white-on-black mask of one shape's bounds at `factor` times the picture's resolution, drawn
// with SDL2_gfx on a software renderer. Opaque colours make SDL2_gfx write without blending, so
// drawing black cuts holes (the inside of a stroke).
class Mask {
public:
    Mask(Bounds b) : bounds_(b) {
        long area = b.pictureArea;
        if (b.Empty()) return;
        while (factor_ > 1 && area * factor_ * factor_ > MaxMaskPixels) --factor_;
        // One byte a sample in a packed format, so that white is 255 and black 0 with no palette
        // to look colours up in (SDL would search one for every line the fills draw).
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, (b.x1 - b.x0) * factor_, (b.y1 - b.y0) * factor_, 8,
                                                  SDL_PIXELFORMAT_RGB332);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    ~Mask() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    Mask(const Mask&) = delete;
    Mask& operator=(const Mask&) = delete;

    bool Ok() const { return renderer_ != nullptr; }
    // Needed before each use: the same mask serves the fill and then the stroke, and leftovers of
    // the fill would be composed again in the stroke's colour.
    void Clear() {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }

    // Picture coordinates (pixels, continuous) to mask pixels: an edge, and the pixel whose
    // centre lies nearest.
    int EdgeX(float x) const {
        // With x0 = 9 and factor 4, x = 10 is mask edge 4 and x = 20 is edge 44.
        return static_cast<int>(std::lround((x - static_cast<float>(bounds_.x0)) * static_cast<float>(factor_)));
    }
    int EdgeY(float y) const {
        return static_cast<int>(std::lround((y - static_cast<float>(bounds_.y0)) * static_cast<float>(factor_)));
    }
    Sint16 CentreX(float x) const {
        // Sample k has its centre at k + 0.5, hence the half taken off: with x0 = 9 and factor 4,
        // x = 10.1 gives 4.4 - 0.5 = 3.9, so sample 4.
        return Clamp16(std::lround((x - static_cast<float>(bounds_.x0)) * static_cast<float>(factor_) - 0.5f));
    }
    Sint16 CentreY(float y) const {
        return Clamp16(std::lround((y - static_cast<float>(bounds_.y0)) * static_cast<float>(factor_) - 0.5f));
    }
    // A distance, so the bounds' origin is not subtracted.
    Sint16 Length(float v) const { return Clamp16(std::lround(v * static_cast<float>(factor_))); }

    void Rect(float x, float y, float w, float h, float radius, bool on) {
        if (w <= 0 || h <= 0) return;
        int ix0 = EdgeX(x), iy0 = EdgeY(y), ix1 = EdgeX(x + w) - 1, iy1 = EdgeY(y + h) - 1;
        if (ix1 < ix0 || iy1 < iy0) return;
        Uint8 v = on ? 255 : 0;
        Sint16 rad = Length(std::min({radius, w / 2, h / 2}));
        if (rad < 1) {
            boxRGBA(renderer_, Clamp16(ix0), Clamp16(iy0), Clamp16(ix1), Clamp16(iy1), v, v, v, 255);
            return;
        }
        roundedBoxRGBA(renderer_, Clamp16(ix0), Clamp16(iy0), Clamp16(ix1), Clamp16(iy1), rad, v, v, v, 255);
        // SDL2_gfx leaves out the straight middle of a box rounded by half its side (a handle, a
        // pill: only the two round ends came out), so the cross between the corners is filled
        // here; it lies inside any rounded box.
        if (iy0 + rad <= iy1 - rad)
            boxRGBA(renderer_, Clamp16(ix0), Clamp16(iy0 + rad), Clamp16(ix1), Clamp16(iy1 - rad), v, v, v, 255);
        if (ix0 + rad <= ix1 - rad)
            boxRGBA(renderer_, Clamp16(ix0 + rad), Clamp16(iy0), Clamp16(ix1 - rad), Clamp16(iy1), v, v, v, 255);
    }

    // As a fine polygon: SDL2_gfx's own ellipse overflows its fixed-point arithmetic for radii of
    // a few hundred mask pixels (a background's big hill came out as a narrow bell).
    void Ellipse(float cx, float cy, float rx, float ry, bool on) {
        // Too thin for one sample, or negative, as the hole of a stroke wider than the ellipse is;
        // that hole is then left out.
        if (Length(rx) < 1 || Length(ry) < 1) return;
        // The circumference, in mask samples, of a circle with the larger radius.
        float around = 2 * std::numbers::pi_v<float> * std::max(rx, ry) * static_cast<float>(factor_);
        // One corner for about 3 samples: radius 50 at factor 4 gives 1256 / 3, so 418 corners.
        int steps = std::clamp(static_cast<int>(around / 3), 24, 2048);
        std::vector<Vec2> points;
        points.reserve(static_cast<size_t>(steps));
        for (int i = 0; i < steps; ++i) {
            float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(steps);
            points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
        }
        Polygon(points, on);
    }

    void Polygon(const std::vector<Vec2>& points, bool on) {
        std::vector<Sint16> xs, ys;
        for (Vec2 p : points) {
            // Corners go to the sample whose centre is nearest, unlike Rect, which works with
            // edges.
            xs.push_back(CentreX(p.x));
            ys.push_back(CentreY(p.y));
        }
        Uint8 v = on ? 255 : 0;
        // SDL2_gfx's own polygon buffer is one for the program; drawings are made on several threads.
        struct Buffer {
            // Allocated and enlarged by the library through the two pointers passed below, kept
            // from one polygon to the next and freed when the thread ends.
            int* ints = nullptr;
            int allocated = 0;
            ~Buffer() { std::free(ints); }
        };
        thread_local Buffer buffer;
        filledPolygonRGBAMT(renderer_, xs.data(), ys.data(), static_cast<int>(points.size()), v, v, v, 255,
                            &buffer.ints, &buffer.allocated);
    }

    // A segment of the given width with round ends.
    void Segment(Vec2 a, Vec2 b, float width) {
        float half = width / 2;
        Vec2 d = b - a;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Two equal end points have no direction; the quad is left out and the circles below make
        // a dot.
        if (len > 0) {
            // Perpendicular to the segment and half the width long, so the quad lies evenly on
            // both sides.
            Vec2 n{-d.y / len * half, d.x / len * half};
            Polygon({a + n, b + n, b - n, a - n}, true);
        }
        // The circles round the ends, and where a polygon's outline is stroked they fill the gaps
        // at its corners. Below one sample they are left out.
        Sint16 r = Length(half);
        if (r >= 1) {
            filledCircleRGBA(renderer_, CentreX(a.x), CentreY(a.y), r, 255, 255, 255, 255);
            filledCircleRGBA(renderer_, CentreX(b.x), CentreY(b.y), r, 255, 255, 255, 255);
        }
    }

    // Adds the mask, averaged down, onto the picture in that colour.
    void ComposeInto(Accumulator& acc, Color color) {
        SDL_RenderFlush(renderer_);
        SDL_LockSurface(surface_);
        const auto* base = static_cast<const uint8_t*>(surface_->pixels);
        const float norm = 1.0f / (255.0f * static_cast<float>(factor_ * factor_));
        const bool opaque = color.a >= 1.0f;
        const int full = 255 * factor_ * factor_;
        auto sample = [&](int x, int y, int sx, int sy) {
            return base[static_cast<size_t>((y - bounds_.y0) * factor_ + sy) * static_cast<size_t>(surface_->pitch) +
                        static_cast<size_t>((x - bounds_.x0) * factor_ + sx)];
        };
        for (int y = bounds_.y0; y < bounds_.y1; ++y)
            for (int x = bounds_.x0; x < bounds_.x1; ++x) {
                int sum = 0;
                for (int sy = 0; sy < factor_; ++sy)
                    for (int sx = 0; sx < factor_; ++sx) sum += sample(x, y, sx, sy);
                if (!sum) continue;
                acc.Over(x, y - acc.top, color, static_cast<float>(sum) * norm);
                if (!opaque) continue;
                uint16_t points = Accumulator::Sealed;
                if (sum != full) {
                    // Only at the shape's edges: which of the pixel's points it covers.
                    const auto cells = GridCells(factor_);
                    points = 0;
                    for (int sy = 0; sy < factor_; ++sy)
                        for (int sx = 0; sx < factor_; ++sx)
                            if (sample(x, y, sx, sy) == 255)
                                points |= Spread(cells[static_cast<size_t>(sy)], cells[static_cast<size_t>(sx)]);
                }
                acc.CoverOpaque(x, y - acc.top, points);
            }
        SDL_UnlockSurface(surface_);
    }

private:
    // SDL2_gfx takes 16-bit coordinates. A plain cast would wrap a distant point round to the
    // opposite side; this pins it far out on its own side.
    static Sint16 Clamp16(long v) { return static_cast<Sint16>(std::clamp(v, -32000L, 32000L)); }

    // For each of a factor's samples along a side, the points of the 4-point grid whose centres it
    // holds, as bits.
    static std::array<uint8_t, 4> GridCells(int factor) {
        std::array<uint8_t, 4> cells{};
        for (int k = 0; k < 4; ++k)
            cells[static_cast<size_t>((2 * k + 1) * factor / 8)] |= static_cast<uint8_t>(1 << k);
        return cells;
    }
    // The grid points in the given rows and columns, as the 16 bits of CoverOpaque.
    static uint16_t Spread(uint8_t rows, uint8_t columns) {
        uint16_t points = 0;
        for (int k = 0; k < 4; ++k)
            if (rows & (1 << k)) points |= static_cast<uint16_t>(columns << (4 * k));
        return points;
    }

    Bounds bounds_;
    // The most it can be; the constructor lowers it for large shapes.
    int factor_ = 4;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Negative values pass, since a shape may begin outside the picture.
bool IsCoordinate(const nlohmann::json& j) { return j.is_number() && std::fabs(j.get<double>()) <= MaxCoordinate; }

// Demands exactly `count` numbers. On failure `out` may be partly written, so callers return
// without using it.
bool ReadNumbers(const nlohmann::json& j, size_t count, float* out) {
    if (!j.is_array() || j.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!IsCoordinate(j[i])) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

class Painter {
public:
    // The drawing's pixels are scaled by (sx, sy) into the picture's.
    Painter(Accumulator& acc, FontCache& fonts, float sx, float sy) : acc_(acc), fonts_(fonts), sx_(sx), sy_(sy) {}

    // Draws one shape; the error when it cannot.
    std::optional<std::string> Draw(const nlohmann::json& shape) {
        if (!shape.is_object()) return "a shape is an object such as {\"rect\": [x, y, w, h], \"fill\": \"#rrggbb\"}";
        if (shape.contains("tag")) return Tag(shape);
        std::optional<Color> fill, stroke;
        if (shape.contains("fill")) {
            Color c;
            std::string error;
            if (!ParseColor(shape["fill"], c, error)) return "fill: " + error;
            fill = c;
        }
        if (shape.contains("stroke")) {
            Color c;
            std::string error;
            if (!ParseColor(shape["stroke"], c, error)) return "stroke: " + error;
            stroke = c;
        }
        float width = DefaultStrokeWidth;
        if (shape.contains("width")) {
            if (!IsCoordinate(shape["width"]) || shape["width"].get<float>() < 0)
                return "width: expected a number of pixels";
            width = shape["width"].get<float>();
        }
        width *= (sx_ + sy_) / 2;

        if (shape.contains("rect")) {
            float r[4];
            if (!ReadNumbers(shape["rect"], 4, r)) return "rect: expected [x, y, width, height]";
            float radius = 0;
            if (shape.contains("radius")) {
                if (!IsCoordinate(shape["radius"])) return "radius: expected a number of pixels";
                radius = std::max(0.0f, shape["radius"].get<float>()) * std::min(sx_, sy_);
            }
            r[0] *= sx_, r[1] *= sy_, r[2] *= sx_, r[3] *= sy_;
            if (!fill && !stroke) return "a rect needs a fill or a stroke";
            float h = stroke ? width / 2 : 0;
            Mask mask(BoundsOf(r[0] - h, r[1] - h, r[0] + r[2] + h, r[1] + r[3] + h, acc_));
            if (!mask.Ok()) return std::nullopt;
            if (fill) {
                mask.Clear();
                mask.Rect(r[0], r[1], r[2], r[3], radius, true);
                mask.ComposeInto(acc_, *fill);
            }
            if (stroke) {
                mask.Clear();
                mask.Rect(r[0] - h, r[1] - h, r[2] + 2 * h, r[3] + 2 * h, radius > 0 ? radius + h : 0, true);
                mask.Rect(r[0] + h, r[1] + h, r[2] - 2 * h, r[3] - 2 * h, std::max(0.0f, radius - h), false);
                mask.ComposeInto(acc_, *stroke);
            }
            return std::nullopt;
        }
        if (shape.contains("ellipse")) {
            float e[4];
            if (!ReadNumbers(shape["ellipse"], 4, e))
                return "ellipse: expected [centre x, centre y, radius x, radius y]";
            e[0] *= sx_, e[1] *= sy_, e[2] *= sx_, e[3] *= sy_;
            if (!fill && !stroke) return "an ellipse needs a fill or a stroke";
            float h = stroke ? width / 2 : 0;
            Mask mask(BoundsOf(e[0] - e[2] - h, e[1] - e[3] - h, e[0] + e[2] + h, e[1] + e[3] + h, acc_));
            if (!mask.Ok()) return std::nullopt;
            if (fill) {
                mask.Clear();
                mask.Ellipse(e[0], e[1], e[2], e[3], true);
                mask.ComposeInto(acc_, *fill);
            }
            if (stroke) {
                mask.Clear();
                mask.Ellipse(e[0], e[1], e[2] + h, e[3] + h, true);
                mask.Ellipse(e[0], e[1], e[2] - h, e[3] - h, false);
                mask.ComposeInto(acc_, *stroke);
            }
            return std::nullopt;
        }
        if (shape.contains("line")) {
            float l[4];
            if (!ReadNumbers(shape["line"], 4, l)) return "line: expected [x1, y1, x2, y2]";
            l[0] *= sx_, l[1] *= sy_, l[2] *= sx_, l[3] *= sy_;
            Color color = stroke ? *stroke : fill ? *fill : Color{0, 0, 0, 1};
            float h = width / 2;
            Mask mask(BoundsOf(std::min(l[0], l[2]) - h, std::min(l[1], l[3]) - h, std::max(l[0], l[2]) + h,
                               std::max(l[1], l[3]) + h, acc_));
            if (!mask.Ok()) return std::nullopt;
            mask.Clear();
            mask.Segment({l[0], l[1]}, {l[2], l[3]}, width);
            mask.ComposeInto(acc_, color);
            return std::nullopt;
        }
        if (shape.contains("poly")) {
            const auto& list = shape["poly"];
            std::vector<Vec2> points;
            if (list.is_array())
                for (const auto& p : list) {
                    float xy[2];
                    if (!ReadNumbers(p, 2, xy)) return "poly: expected a list of [x, y] points";
                    points.push_back({xy[0] * sx_, xy[1] * sy_});
                }
            if (points.size() < 3) return "poly: expected at least three [x, y] points";
            if (!fill && !stroke) return "a poly needs a fill or a stroke";
            float h = stroke ? width / 2 : 0;
            Vec2 mn = points[0], mx = points[0];
            for (Vec2 p : points) {
                mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
                mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
            }
            Mask mask(BoundsOf(mn.x - h, mn.y - h, mx.x + h, mx.y + h, acc_));
            if (!mask.Ok()) return std::nullopt;
            if (fill) {
                mask.Clear();
                mask.Polygon(points, true);
                mask.ComposeInto(acc_, *fill);
            }
            if (stroke) {
                mask.Clear();
                for (size_t i = 0; i < points.size(); ++i)
                    mask.Segment(points[i], points[(i + 1) % points.size()], width);
                mask.ComposeInto(acc_, *stroke);
            }
            return std::nullopt;
        }
        if (shape.contains("text")) return Label(shape, fill.value_or(Color{0, 0, 0, 1}));
        return "unknown shape (rect, ellipse, line, poly or text)";
    }

private:
    // The plate, then the name on it, as a rect and a text shape.
    std::optional<std::string> Tag(const nlohmann::json& shape) {
        auto laid = LayOutTag(shape, TagText(shape), &fonts_);
        if (!laid) return laid.Message();
        const TagLayout& t = laid.Value();
        nlohmann::json plate = {{"rect", {t.plate.x, t.plate.y, t.plate.width, t.plate.height}}};
        for (const char* key : {"fill", "stroke", "width", "radius"})
            if (shape.contains(key)) plate[key] = shape[key];
        if (auto error = Draw(plate)) return error;
        nlohmann::json label = {
            {"text", t.text}, {"at", {t.centre.x, t.centre.y}}, {"size", shape["size"]}, {"bold", true}};
        if (shape.contains("ink")) label["fill"] = shape["ink"];
        return Draw(label);
    }

    std::optional<std::string> Label(const nlohmann::json& shape, Color color) {
        if (!shape["text"].is_string()) return "text: expected a text";
        std::string text = shape["text"].get<std::string>();
        // Lettering by key is in the player's language.
        if (shape.contains("key") && shape["key"].is_string())
            if (auto shown = LookUpText(shape["key"].get<std::string>())) text = *shown;
        if (text.size() > MaxLabelBytes) return "text: longer than " + std::to_string(MaxLabelBytes) + " bytes";
        float at[2] = {static_cast<float>(acc_.width) / 2, static_cast<float>(acc_.pictureHeight) / 2};
        if (shape.contains("at")) {
            if (!ReadNumbers(shape["at"], 2, at)) return "at: expected [x, y], the label's centre";
            at[0] *= sx_, at[1] *= sy_;
        }
        float wanted = 20;
        if (shape.contains("size")) {
            if (!shape["size"].is_number() || shape["size"].get<double>() < 1 ||
                shape["size"].get<double>() > MaxLabelSize)
                return "size: expected a pixel size of 1 to " + std::to_string(static_cast<int>(MaxLabelSize));
            wanted = shape["size"].get<float>();
        }
        // Drawn at the picture's height scale; a picture squashed one way squashes its labels with it.
        int size = std::max(1, static_cast<int>(std::lround(wanted * sy_)));
        double stretch = std::abs(sx_ - sy_) > 0.01f ? static_cast<double>(sx_ / sy_) : 1.0;
        bool bold = shape.contains("bold") && shape["bold"].is_boolean() && shape["bold"].get<bool>();
        float angle = 0;
        if (shape.contains("angle")) {
            if (!IsCoordinate(shape["angle"])) return "angle: expected degrees";
            angle = shape["angle"].get<float>();
        }
        float fit = 0;
        if (shape.contains("fit")) {
            if (!IsCoordinate(shape["fit"])) return "fit: expected the widest it may be, in pixels";
            fit = shape["fit"].get<float>() * sx_;
        }
        if (text.empty()) return std::nullopt;
        SDL_Surface* rendered = nullptr;
        {
            // Drawings may be made on several threads sharing one font cache.
            std::lock_guard<std::mutex> hold(FontCache::DrawLock());
            TTF_Font* font = fonts_.Get(size, bold);
            if (!font) return std::nullopt; // reported once by the font cache
            int textWidth = 0, textHeight = 0;
            if (TTF_SizeUTF8(font, text.c_str(), &textWidth, &textHeight) == 0 && textWidth > 2 * MaxSide)
                return "text: wider than " + std::to_string(2 * MaxSide) + " pixels";
            // A longer word (another language's) is made smaller to fit.
            if (fit > 0 && textWidth > fit) {
                size = std::max(1, static_cast<int>(static_cast<float>(size) * fit / static_cast<float>(textWidth)));
                font = fonts_.Get(size, bold);
                if (!font) return std::nullopt;
            }
            TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
            rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
        }
        if (!rendered) return std::string("text: cannot be drawn: ") + TTF_GetError();
        if (std::fmod(angle, 360.0f) != 0 || stretch != 1.0) {
            // Labels of pictures stored turned are turned back with them.
            SDL_Surface* turned = rotozoomSurfaceXY(rendered, angle, stretch, 1.0, SMOOTHING_ON);
            SDL_FreeSurface(rendered);
            if (!turned) return std::string("text: cannot be turned: ") + SDL_GetError();
            rendered = turned;
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!rgba) return std::nullopt;
        int left = static_cast<int>(std::lround(at[0] - static_cast<float>(rgba->w) / 2));
        int top = static_cast<int>(std::lround(at[1] - static_cast<float>(rgba->h) / 2));
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            int py = top + y - acc_.top;
            if (py < 0 || py >= acc_.height) continue;
            const auto* row =
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
            for (int x = 0; x < rgba->w; ++x) {
                int px = left + x;
                if (px < 0 || px >= acc_.width) continue;
                uint8_t a = row[x * 4 + 3];
                if (a) acc_.Over(px, py, color, static_cast<float>(a) / 255.0f);
            }
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        return std::nullopt;
    }

    Accumulator& acc_;
    FontCache& fonts_;
    float sx_, sy_;
};

} // namespace

Result<RasterizedDrawing> RasterizeDrawing(const nlohmann::json& drawing, std::string_view where, FontCache* fonts,
                                           int width, int height) {
    // Minus one row means down to the bottom.
    return RasterizeDrawingRows(drawing, where, fonts, width, height, 0, -1);
}

Result<RasterizedDrawing> RasterizeDrawingRows(const nlohmann::json& drawing, std::string_view where, FontCache* fonts,
                                               int width, int height, int firstRow, int rows) {
    std::string place(where);
    float size[2];
    if (!drawing.is_object() || !drawing.contains("size") || !ReadNumbers(drawing["size"], 2, size))
        return Error{place + ": a drawing needs \"size\": [width, height]"};
    // The drawing's own size has to be in range even when another size is asked for.
    int w = static_cast<int>(std::lround(size[0])), h = static_cast<int>(std::lround(size[1]));
    if (w < 1 || h < 1 || w > MaxSide || h > MaxSide)
        return Error{place + ": size: each side must be 1 to " + std::to_string(MaxSide) + " pixels"};
    float sx = 1, sy = 1;
    // Both must be given; with one of them 0 the drawing keeps its own size.
    if (width > 0 && height > 0) {
        width = std::min(width, MaxSide), height = std::min(height, MaxSide);
        // Divides by the size as written, not as rounded. A drawing of 100 x 50 at 200 x 200 gets
        // scales 2 and 4.
        sx = static_cast<float>(width) / size[0], sy = static_cast<float>(height) / size[1];
        w = width, h = height;
    }

    // Holds the fonts for this one call when the caller has none to share, and must outlive the
    // painter.
    std::unique_ptr<FontCache> own;
    if (!fonts) {
        own = std::make_unique<FontCache>();
        fonts = own.get();
    }
    // Rows are cut to the picture: with h = 100, a first row of 90 and 20 rows give 10. A band
    // wholly below the picture has no rows and yields empty pixels.
    firstRow = std::clamp(firstRow, 0, h);
    rows = rows < 0 ? h - firstRow : std::clamp(rows, 0, h - firstRow);
    Accumulator acc(w, rows, firstRow, h);
    RasterizedDrawing out;
    if (drawing.contains("shapes")) {
        const auto& shapes = drawing["shapes"];
        if (!shapes.is_array()) {
            out.errors.push_back(place + ": shapes: expected a list of shapes");
        } else {
            Painter painter(acc, *fonts, sx, sy);
            // The index goes into the message, so an error such as "shapes/3" leads to the entry
            // in the data.
            for (size_t i = 0; i < shapes.size(); ++i)
                if (auto error = painter.Draw(shapes[i]))
                    out.errors.push_back(place + ": shapes/" + std::to_string(i) + ": " + *error);
        }
    }
    out.pixels = acc.ToPixels();
    return out;
}

std::shared_ptr<FontCache> MakeFontCache() { return std::make_shared<FontCache>(); }

std::optional<LabelExtent> MeasureLabel(std::string_view text, float pixelSize, bool bold, FontCache* fonts) {
    std::unique_ptr<FontCache> own;
    if (!fonts) {
        own = std::make_unique<FontCache>();
        fonts = own.get();
    }
    // Held to the end, as the font is used down to the last measurement.
    std::lock_guard<std::mutex> hold(FontCache::DrawLock());
    TTF_Font* font = fonts->Get(std::max(1, static_cast<int>(std::lround(pixelSize))), bold);
    if (!font) return std::nullopt;
    LabelExtent extent;
    int lines = 0;
    // `<=` counts the line after a final newline: "a" with a newline is two lines, and an empty
    // text is one.
    for (size_t start = 0; start <= text.size(); ++lines) {
        // Without a further newline, find gives npos and the minimum turns it into the end of the
        // text.
        size_t end = std::min(text.find('\n', start), text.size());
        std::string line(text.substr(start, end - start));
        int w = 0, h = 0;
        // Empty lines add no width but do count in the height.
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0)
            extent.width = std::max(extent.width, static_cast<float>(w));
        start = end + 1;
    }
    extent.height = static_cast<float>(lines * TTF_FontLineSkip(font));
    // `maxY` is the top of the letter above the baseline, so for an H it is the height of the
    // capitals.
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, 'H', &minX, &maxX, &minY, &maxY, &advance) == 0)
        extent.capHeight = static_cast<float>(maxY);
    return extent;
}

std::optional<WrappedExtent> MeasureWrapped(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                            FontCache* fonts) {
    std::unique_ptr<FontCache> own;
    if (!fonts) {
        own = std::make_unique<FontCache>();
        fonts = own.get();
    }
    std::lock_guard<std::mutex> hold(FontCache::DrawLock());
    TTF_Font* font = fonts->Get(std::max(1, pixelSize), bold);
    if (!font) return std::nullopt;
    auto widthOf = [&](const std::string& s) {
        int w = 0, h = 0;
        return s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0 ? 0.0f : static_cast<float>(w);
    };
    // Words go onto a line while it stays within the width, as the canvas's text pictures wrap.
    WrappedExtent extent;
    int lines = 0;
    for (size_t start = 0; start <= text.size(); ++lines) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string line;
        for (size_t w = start; w < end;) {
            const size_t stop = std::min(text.find(' ', w), end);
            const std::string word = text.substr(w, stop - w);
            extent.widestWord = std::max(extent.widestWord, widthOf(word));
            const std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && wrapWidth > 0 && widthOf(longer) > static_cast<float>(wrapWidth)) {
                extent.width = std::max(extent.width, widthOf(line));
                ++lines;
                line = word;
            } else {
                line = longer;
            }
            w = stop + 1;
        }
        extent.width = std::max(extent.width, widthOf(line));
        start = end + 1;
    }
    extent.height = static_cast<float>((lines - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font));
    extent.lineHeight = static_cast<float>(TTF_FontHeight(font));
    return extent;
}

std::vector<std::string> MissingCharacters(const std::string& text, bool bold, FontCache* fonts) {
    std::unique_ptr<FontCache> own;
    if (!fonts) {
        own = std::make_unique<FontCache>();
        fonts = own.get();
    }
    std::lock_guard<std::mutex> hold(FontCache::DrawLock());
    TTF_Font* font = fonts->Get(20, bold);
    std::vector<std::string> missing;
    if (!font) return missing;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        uint32_t code = length == 1 ? lead : lead & (0x3f >> (length - 1));
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        const std::string character = text.substr(i, length);
        if (code >= 0x20 && !TTF_GlyphIsProvided32(font, code) &&
            std::find(missing.begin(), missing.end(), character) == missing.end())
            missing.push_back(character);
        i += length;
    }
    return missing;
}

std::string TagText(const nlohmann::json& tag) {
    if (tag.contains("tag") && tag["tag"].is_string())
        if (auto text = LookUpText(tag["tag"].get<std::string>())) return *text;
    return tag.contains("text") && tag["text"].is_string() ? tag["text"].get<std::string>() : "";
}

Result<TagLayout> LayOutTag(const nlohmann::json& tag, const std::string& text, FontCache* fonts) {
    if (!tag.contains("tag") || !tag["tag"].is_string()) return Error{"tag: expected the key of its text"};
    if (text.size() > MaxLabelBytes) return Error{"tag: longer than " + std::to_string(MaxLabelBytes) + " bytes"};
    float at[2], pad[2] = {16, 7};
    if (!tag.contains("at") || !ReadNumbers(tag["at"], 2, at))
        return Error{"at: expected [x, top], the plate's top centre"};
    if (tag.contains("pad") && !ReadNumbers(tag["pad"], 2, pad)) return Error{"pad: expected [across, down] in pixels"};
    if (!tag.contains("size") || !tag["size"].is_number() || tag["size"].get<double>() < 1 ||
        tag["size"].get<double>() > MaxLabelSize)
        return Error{"size: expected a pixel size of 1 to " + std::to_string(static_cast<int>(MaxLabelSize))};
    const float size = tag["size"].get<float>();
    const float wrap = tag.contains("wrap") && IsCoordinate(tag["wrap"]) ? tag["wrap"].get<float>() : 0;
    TagLayout t;
    t.text = text;
    auto extent = MeasureLabel(text, size, true, fonts);
    if (!extent) return Error{"tag: the drawings' font does not open"};
    if (wrap > 0 && extent->width * size / std::max(1L, std::lround(size)) > wrap &&
        text.find('\n') == std::string::npos) {
        // The space nearest the middle, counted in letters (not bytes): the first of two as near.
        auto letters = [&](size_t bytes) {
            return static_cast<double>(std::count_if(text.begin(), text.begin() + static_cast<long>(bytes), [](char c) {
                return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
            }));
        };
        const double middle = letters(text.size()) / 2;
        size_t cut = std::string::npos;
        for (size_t i = text.find(' '); i != std::string::npos; i = text.find(' ', i + 1))
            if (cut == std::string::npos || std::abs(letters(i) - middle) < std::abs(letters(cut) - middle)) cut = i;
        if (cut != std::string::npos) {
            t.text[cut] = '\n';
            extent = MeasureLabel(t.text, size, true, fonts);
            if (!extent) return Error{"tag: the drawings' font does not open"};
        }
    }
    // Measured at a whole pixel size: scaled back to the size the name is drawn at.
    const float rounded = static_cast<float>(std::max(1L, std::lround(size)));
    t.extent = {extent->width * size / rounded, extent->height * size / rounded, extent->capHeight * size / rounded};
    extent = t.extent;
    t.plate = {at[0] - (extent->width + pad[0]) / 2, at[1], extent->width + pad[0], extent->height + pad[1]};
    t.centre = {at[0], at[1] + t.plate.height / 2};
    return t;
}

std::vector<std::string> DrawingProblems(const std::vector<NamedDrawing>& drawings) {
    // Shared by the drawings in the list, so a font is not opened again for each one.
    FontCache fonts;
    std::vector<std::string> problems;
    for (const NamedDrawing& d : drawings) {
        // At its own size, so that labels are measured as drawn, but one row of it only: every shape is
        // still read and checked, and little is drawn.
        auto drawn = RasterizeDrawingRows(*d.drawing, d.where, &fonts, 0, 0, 0, 1);
        // An unusable size gives one message; otherwise the errors of the single shapes are
        // collected, which may be none.
        if (!drawn) problems.push_back(drawn.Message());
        else problems.insert(problems.end(), drawn.Value().errors.begin(), drawn.Value().errors.end());
    }
    return problems;
}

} // namespace engine
