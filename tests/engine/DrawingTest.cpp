/*
 * Checks drawing from both ends: JSON descriptions are rasterized and probed at chosen pixels, and
 * whole frames are drawn into a back end that only writes down what it is asked. Between them
 * stand checks of label sizes, PNG reading and the mapping between window and reference screen.
 * The frame tests share a fixture whose camera stands at x = 1; with 100 reference pixels to a
 * world unit, world (1, 0) lands at (960, 540). They build objects first, call DrawFrame, then
 * compare the recorded quads, tints and clips, which the next frame replaces.
 */
#include <fstream>
#include <optional>

#include "engine/render/Camera.h"
#include "engine/render/DrawBackend.h"
#include "engine/render/DrawingRaster.h"
#include "engine/frame/FrameDraw.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Pixels.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/EngineTest.h"

namespace tidytest {
namespace {

using engine::Rgba8;
using nlohmann::json;

// For descriptions that must be faultless: a shape error fails the test even though the rest of
// the picture was drawn. A failed drawing gives back empty Pixels, so callers assert the size
// before probing where that matters.
engine::Pixels Rasterize(const char* description) {
    auto drawn = engine::RasterizeDrawing(json::parse(description), "test drawing");
    EXPECT_TRUE(drawn.Ok()) << (drawn.Ok() ? "" : drawn.Message());
    if (!drawn.Ok()) return {};
    for (const auto& e : drawn.Value().errors) ADD_FAILURE() << e;
    return drawn.Value().pixels;
}

// Needs full alpha and an exact colour, so a pixel on an antialiased edge does not pass.
bool Opaque(Rgba8 p, uint8_t r, uint8_t g, uint8_t b) { return p.a == 255 && p.r == r && p.g == g && p.b == b; }

TEST(DrawingRasterTest, ShapesLandWhereTheDescriptionPutsThemWithSoftEdges) {
    engine::Pixels p = Rasterize(R"({"size": [160, 80], "shapes": [
        {"rect": [10, 10, 40, 20], "fill": "#ff0000"},
        {"rect": [60, 10, 40, 30], "radius": 8, "stroke": "#0000ff", "width": 4},
        {"ellipse": [30, 55, 15, 10], "fill": [0, 1, 0, 0.5]},
        {"line": [60, 70, 110, 70], "stroke": "#000000", "width": 6},
        {"poly": [[110, 45], [150, 45], [130, 60]], "fill": "#ffff00"},
        {"text": "Hi", "at": [135, 20], "size": 24, "bold": true, "fill": "#ffffff"}]})");
    ASSERT_EQ(p.width, 160);
    ASSERT_EQ(p.height, 80);
    EXPECT_TRUE(Opaque(p.At(30, 20), 255, 0, 0));
    EXPECT_TRUE(Opaque(p.At(10, 10), 255, 0, 0)) << "edges on whole pixels are sharp";
    EXPECT_EQ(p.At(5, 5).a, 0);
    // Column 9 lies just left of the red box, which starts at x = 10. Its alpha is 0, yet its red
    // must be 255, because filtering mixes in the colour of clear neighbours as well.
    EXPECT_EQ(p.At(9, 20).r, 255) << "transparent neighbours carry the colour, so scaled edges do not darken";

    EXPECT_EQ(p.At(80, 25).a, 0) << "a stroke alone leaves the inside clear";
    // The outline's left side is at x = 60 and the stroke is 4 wide, so it covers x 58 to 62. In
    // the same way its top covers y 8 to 12, which puts the probe at (80, 8) on its outermost row.
    EXPECT_TRUE(Opaque(p.At(60, 25), 0, 0, 255)) << "the stroke straddles the outline";
    EXPECT_TRUE(Opaque(p.At(80, 8), 0, 0, 255));
    EXPECT_EQ(p.At(58, 8).a, 0) << "rounded corner";

    Rgba8 centre = p.At(30, 55);
    // Colour and alpha stay apart: green is still 255 at half alpha, not darkened to 128.
    EXPECT_EQ(centre.g, 255);
    EXPECT_NEAR(centre.a, 128, 2) << "the fill's alpha";
    int soft = 0;
    // Counts only the rim. The ellipse's inside has an alpha near 128, so the upper limit of 120
    // leaves it out, and the lower one leaves out the clear surroundings.
    for (int y = 40; y < 70; ++y)
        for (int x = 10; x < 50; ++x) soft += p.At(x, y).a > 0 && p.At(x, y).a < 120;
    EXPECT_GT(soft, 20) << "the ellipse's edge is antialiased";

    // The line runs along y = 70 and is 6 wide, so it covers y 67 to 73; row 64 is clear of it
    // even with a soft edge.
    EXPECT_TRUE(Opaque(p.At(85, 70), 0, 0, 0));
    EXPECT_EQ(p.At(85, 64).a, 0) << "six pixels wide, no more";
    EXPECT_TRUE(Opaque(p.At(130, 50), 255, 255, 0));
    // The triangle narrows downwards to its tip at (130, 60). In row 58 it is only about 4 pixels
    // wide around x = 130, so x = 113 is outside although it is inside the bounding box.
    EXPECT_EQ(p.At(113, 58).a, 0) << "outside the triangle";

    int label = 0;
    for (int y = 5; y < 35; ++y)
        for (int x = 115; x < 158; ++x) label += Opaque(p.At(x, y), 255, 255, 255);
    EXPECT_GT(label, 40) << "the label's letters";
    EXPECT_EQ(p.At(135, 2).a, 0) << "centred on its point";

    // A label turned a quarter stands upright: its letters spread down, not across.
    engine::Pixels turned = Rasterize(R"({"size": [60, 160], "shapes": [
        {"text": "Rocket", "at": [30, 80], "size": 24, "angle": 90, "fill": "#000000"}]})");
    // The bounds start inside out, so the first solid pixel sets them all. If no letter were
    // drawn, the check below would compare -160 with 2 * -60 and still fail.
    int top = 160, bottom = 0, left = 60, right = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 60; ++x)
            if (turned.At(x, y).a > 128)
                top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x),
                right = std::max(right, x);
    EXPECT_GT(bottom - top, 2 * (right - left)) << left << ".." << right << " x " << top << ".." << bottom;
}

TEST(DrawingRasterTest, BigShapesReachingOutOfThePictureKeepTheirOutline) {
    // A background's hill: an ellipse far wider than the picture, its centre below it.
    engine::Pixels p = Rasterize(R"({"size": [400, 200], "shapes": [
        {"ellipse": [200, 300, 600, 250], "fill": "#00ff00"},
        {"rect": [0, 0, 400, 200], "radius": 100, "stroke": "#0000ff", "width": 2}]})");
    ASSERT_EQ(p.width, 400);
    // The hill's radii are 600 and 250 around (200, 300), so its top is at y = 50. At (10, 190)
    // the ellipse equation gives about 0.1 + 0.19, well under 1, so the point is inside; the rows
    // 60 and 40 below lie on either side of the top.
    EXPECT_EQ(p.At(10, 190).g, 255) << "inside, near the picture's corner";
    EXPECT_EQ(p.At(200, 60).g, 255);
    EXPECT_EQ(p.At(200, 40).a, 0) << "above the top of the hill";
    // The corner's arc has its centre at (100, 100) and radius 100. The pixel (10, 10) is about
    // 127 away from it, beyond the stroke, and also above the hill.
    EXPECT_EQ(p.At(10, 10).a, 0) << "outside the big rounded corner";
    // The arc ends at x = 100 and the straight edge begins there, so this probes the joint between
    // the two.
    EXPECT_EQ(p.At(100, 0).b, 255) << "on the straight edge";
}

TEST(DrawingRasterTest, BoxesRoundedByHalfTheirSideAreWholePills) {
    // A toothbrush's handle: a box whose round ends meet, upright, lying, over-rounded and outlined.
    engine::Pixels p = Rasterize(R"({"size": [100, 90], "shapes": [
        {"rect": [10, 10, 10, 60], "radius": 5, "fill": "#ff0000"},
        {"rect": [30, 10, 50, 10], "radius": 5, "fill": "#ff0000"},
        {"rect": [30, 30, 11, 50], "radius": 40, "fill": "#ff0000"},
        {"rect": [60, 30, 16, 50], "radius": 8, "stroke": "#0000ff", "width": 4}]})");
    // One probe inside a filled pill, with the words that name it in a failure.
    struct Case {
        int x, y;
        const char* where;
    };
    // The over-rounded box is 11 wide, so its radius of 40 is far more than the 5.5 that fits; its
    // middle must be filled all the same.
    for (Case c : {Case{15, 40, "upright, between its ends"}, Case{15, 12, "near a round end"}, Case{55, 15, "lying"},
                   Case{35, 55, "over-rounded"}})
        EXPECT_TRUE(Opaque(p.At(c.x, c.y), 255, 0, 0)) << c.where;
    // The round end has its centre at (15, 15) and radius 5, while this pixel's middle is about
    // 6.4 away from it.
    EXPECT_EQ(p.At(10, 10).a, 0) << "the corner stays round";
    EXPECT_TRUE(Opaque(p.At(60, 55), 0, 0, 255)) << "an outlined pill has its straight sides";
    // The stroke covers x 58 to 62 on the left and 74 to 78 on the right, so x = 68, halfway
    // between, stays clear.
    EXPECT_EQ(p.At(68, 55).a, 0) << "and a clear inside";
}

// Opaque bands meeting inside a pixel (a background drawn at a size where their edge falls between
// rows) leave it opaque, in a colour between theirs; soft edges over nothing stay soft.
TEST(DrawingRasterTest, OpaqueShapesMeetingInsideAPixelLeaveItOpaque) {
    // The two opaque bands cover the picture and meet at y = 10. The half-transparent outline and
    // the white dot lie on top, to show that later blending does not lower the alpha beneath.
    const char* bands = R"({"size": [20, 20], "shapes": [
        {"rect": [0, 0, 20, 10], "fill": "#ff0000"},
        {"rect": [0, 10, 20, 10], "fill": "#0000ff"},
        {"rect": [0, 0, 20, 20], "radius": 6, "stroke": "#00ff0080", "width": 2},
        {"ellipse": [10, 10, 3, 3], "fill": "#ffffff"}]})";
    // At height 20 the bands' edge falls on a whole row. The heights 7, 9, 33 and 5 put it at 3.5,
    // 4.5, 16.5 and 2.5, where a pixel is shared by both bands and neither covers it alone.
    for (auto [w, h] : {std::pair{20, 20}, {20, 7}, {13, 9}, {31, 33}, {7, 5}}) {
        auto drawn = engine::RasterizeDrawing(json::parse(bands), "bands", nullptr, w, h);
        ASSERT_TRUE(drawn.Ok());
        const engine::Pixels& p = drawn.Value().pixels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(p.At(x, y).a, 255) << x << "," << y << " at " << w << "x" << h;
    }
    // 7 rows: the edge at 3.5 splits row 3 between the two colours.
    engine::Pixels seam = engine::RasterizeDrawing(json::parse(bands), "bands", nullptr, 20, 7).Value().pixels;
    // Column 1 lies beside the outline and far from the white dot, so only red and blue mix here.
    // Each covers half the row; 60 leaves room for how they are blended but shows that both count.
    EXPECT_GT(seam.At(1, 3).r, 60);
    EXPECT_GT(seam.At(1, 3).b, 60);

    // Drawn at 13 of 20, the radius of 5.5 becomes 3.575 pixels, so the rim crosses pixels. With
    // nothing behind it, such a pixel must not be forced to full alpha as in the bands above.
    engine::Pixels lone = engine::RasterizeDrawing(json::parse(R"({"size": [20, 20], "shapes": [
        {"ellipse": [10, 10, 5.5, 5.5], "fill": "#00ff00"}]})"),
                                                   "lone", nullptr, 13, 13)
                              .Value()
                              .pixels;
    int partial = 0;
    for (const auto& px : lone.data) partial += px.a > 0 && px.a < 255;
    EXPECT_GT(partial, 4) << "an opaque shape's edge over nothing keeps its soft alpha";
}

TEST(DrawingRasterTest, BadShapesAreNamedAndTheRestIsDrawnButABadSizeIsAnError) {
    auto drawn = engine::RasterizeDrawing(json::parse(R"({"size": [20, 20], "shapes": [
        {"rect": [0, 0, 10, 10], "fill": "#ff0000"},
        {"circle": [1, 2, 3]},
        {"ellipse": [5, 5, 2, 2], "fill": "red"},
        {"poly": [[0, 0], [1, 1]], "fill": "#ffffff"},
        {"rect": [10, 0, 10, 10]},
        {"rect": [10, 10, 10, 10], "fill": "#00ff00"}]})"),
                                          "sprite 'Items/Box'");
    // Faulty shapes do not fail the drawing: they are gathered in errors, in the order of the
    // shapes, and the first and last shapes must still be drawn. Shape numbers start at 0, so the
    // unknown circle is shapes/1.
    ASSERT_TRUE(drawn.Ok());
    const auto& errors = drawn.Value().errors;
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].rfind("sprite 'Items/Box': shapes/1: unknown shape", 0), 0u) << errors[0];
    EXPECT_NE(errors[1].find("shapes/2: fill"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("shapes/3: poly"), std::string::npos) << errors[2];
    // This box has correct coordinates but neither fill nor stroke, which counts as an error
    // because it would draw nothing.
    EXPECT_NE(errors[3].find("shapes/4"), std::string::npos) << errors[3];
    EXPECT_TRUE(Opaque(drawn.Value().pixels.At(5, 5), 255, 0, 0));
    EXPECT_TRUE(Opaque(drawn.Value().pixels.At(15, 15), 0, 255, 0));

    // Coordinates and labels beyond any picture are content errors, not overflows or gigabytes of text.
    auto bounded = engine::RasterizeDrawing(json::parse(R"({"size": [20, 20], "shapes": [
        {"rect": [1e30, 0, 5, 5], "fill": "#ff0000"}, {"line": [0, 0, -1e30, 1e30]},
        {"ellipse": [5, 5, 1e39, 3], "fill": "#ff0000"}, {"rect": [0, 0, 5, 5], "radius": 1e30, "fill": "#ff0000"},
        {"text": "hi", "size": 1e30}, {"text": ")" + std::string(1'000'000, 'W') +
                                                        R"("},
        {"text": ")" + std::string(900, 'W') + R"(", "size": 400}]})"),
                                            "art.json");
    ASSERT_TRUE(bounded.Ok());
    // One error for each shape, with none dropped or reported twice, so the indexes below match
    // the shapes' numbers.
    ASSERT_EQ(bounded.Value().errors.size(), 7u);
    for (const auto& e : bounded.Value().errors) EXPECT_EQ(e.rfind("art.json: shapes/", 0), 0u) << e;
    // The text of a million letters is refused for its length. The one of 900 letters passes that
    // check and is refused for its width at size 400, so both limits are tried.
    EXPECT_NE(bounded.Value().errors[5].find("longer than"), std::string::npos);
    EXPECT_NE(bounded.Value().errors[6].find("wider than"), std::string::npos);

    // Without a usable size there is no picture to draw into, so the whole result is an error,
    // unlike with a bad shape. The cases are no size, one that is not a list, a zero side, a side
    // that is too big and one beyond an integer's range.
    for (const char* bad : {R"({})", R"({"size": "big"})", R"({"size": [0, 10]})", R"({"size": [9000, 10]})",
                            R"({"size": [1e30, 10]})"}) {
        auto result = engine::RasterizeDrawing(json::parse(bad), "art.json");
        ASSERT_FALSE(result.Ok()) << bad;
        EXPECT_EQ(result.Message().rfind("art.json: ", 0), 0u) << result.Message();
    }
}

// What content checks measure labels with: the drawings' own font.
TEST(DrawingRasterTest, ALabelIsMeasuredInTheDrawingsFont) {
    auto one = engine::MeasureLabel("Baby monitor", 20, true);
    auto two = engine::MeasureLabel("Baby\nmonitor", 20, true);
    auto big = engine::MeasureLabel("Baby monitor", 40, true);
    // The measurements are optional values, so they are checked before use; without the font the
    // test stops here with the hint.
    ASSERT_TRUE(one && two && big) << "DejaVu Sans (fonts-dejavu-core) is installed";
    // A label's width is that of its widest line: the broken label is only as wide as "monitor",
    // while its two lines make it twice as high.
    EXPECT_GT(one->width, two->width);
    EXPECT_NEAR(two->height, 2 * one->height, 1);
    EXPECT_NEAR(one->capHeight, 0.73f * 20, 1.5f) << "a capital is about three quarters of the size";
    // Doubling the size doubles the width, up to a few pixels of rounding in the glyphs' measures.
    EXPECT_NEAR(big->width, 2 * one->width, 4);
}

// The reader checks the size in a picture's header before anything is decoded, and a broken
// picture is an error naming it.
TEST(PngTest, SizesComeFromTheHeaderAndBrokenPicturesAreErrors) {
    TempDir dir;
    engine::Pixels square(64, 64);
    for (Rgba8& p : square.data) p = {200, 40, 40, 255};
    const auto file = dir.Path() / "square.png";
    ASSERT_TRUE(engine::WritePng(square, file));
    std::ifstream in(file, std::ios::binary);
    const std::string good{std::istreambuf_iterator<char>(in), {}};
    // Builds a PNG of nothing but its signature and header chunk, 8 + 25 = 33 bytes, with the size
    // replaced. Width and height are big-endian at bytes 16 and 20: 30000 becomes 00 00 75 30. The
    // checksum remains that of the 64 x 64 picture and no rows follow, so the expected messages
    // can only come from looking at the size first.
    auto header = [&](uint32_t w, uint32_t h) {
        std::string bytes = good.substr(0, 33);
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<char>(w >> (24 - 8 * i));
            bytes[20 + i] = static_cast<char>(h >> (24 - 8 * i));
        }
        return bytes;
    };
    std::string badCrc = good;
    // The chunk's name takes 4 bytes, so this changes the third byte of its data. The header stays
    // intact, and the fault shows only once the rows are read.
    badCrc[good.find("IDAT") + 6] ^= 0x55; // inside the compressed rows
    struct Case {
        std::string bytes;
        const char* problem; // nullptr: reads
    };
    // The order of the checks shows in the messages. A width of 2147483648 is one more than PNG
    // allows, 20 bytes end before the height, and "GIF89a" spoils the signature: these are not PNG
    // pictures. Half a file still has a good header, so it fails later, as a picture that cannot
    // be read.
    const Case cases[] = {
        {good, nullptr},
        {header(30000, 30000), "the picture is 30000 x 30000 pixels; at most 8192 on a side"},
        {header(0x80000000u, 64), "not a PNG picture (a size of 2147483648 x 64 pixels)"},
        {header(0, 64), "not a PNG picture"},
        {good.substr(0, 20), "not a PNG picture"},
        {"GIF89a" + good.substr(6), "not a PNG picture"},
        {good.substr(0, good.size() / 2), "cannot be read as a picture"},
        {badCrc, "cannot be read as a picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem ? c.problem : "good");
        auto decoded = engine::DecodePng(c.bytes, "pic.png");
        // Only the good picture has no problem text; it must come back with its size and colour,
        // and the failure checks are skipped.
        if (!c.problem) {
            ASSERT_TRUE(decoded.Ok()) << decoded.Message();
            EXPECT_EQ(decoded.Value().width, 64);
            EXPECT_EQ(decoded.Value().At(10, 10), (Rgba8{200, 40, 40, 255}));
            continue;
        }
        ASSERT_FALSE(decoded.Ok());
        EXPECT_EQ(decoded.Message().rfind("pic.png: ", 0), 0u) << decoded.Message();
        EXPECT_NE(decoded.Message().find(c.problem), std::string::npos) << decoded.Message();
    }
    EXPECT_EQ(engine::ReadPngSize(file).Value(), std::make_pair(64, 64));
}

TEST(LetterboxTest, WindowPixelsMapToTheReferenceScreenThroughTheFittedView) {
    struct Case {
        int w, h;
        float x, y, scale;
    };
    // The smaller of the two ratios fits the whole screen, and the rest is split evenly. For 1280
    // x 1024 the scale is 1280 / 1920 = 2/3, the view is 720 high, and (1024 - 720) / 2 = 152 is
    // the bar above.
    const Case cases[] = {
        {1920, 1080, 0, 0, 1},          {960, 540, 0, 0, 0.5f},                  // same aspect
        {1280, 1024, 0, 152, 2 / 3.0f}, {800, 800, 0, 175, 800 / 1920.0f},       // bars above and below
        {2560, 1080, 320, 0, 1},        {1000, 300, 233.333f, 0, 300 / 1080.0f}, // bars at the sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::Letterbox box = engine::FitReference(c.w, c.h);
        EXPECT_NEAR(box.scale, c.scale, 1e-4);
        EXPECT_NEAR(box.x, c.x, 1e-2);
        EXPECT_NEAR(box.y, c.y, 1e-2);
        auto near = [](engine::Vec2 a, engine::Vec2 b) {
            return std::abs(a.x - b.x) < 0.05f && std::abs(a.y - b.y) < 0.05f;
        };
        // The view's top left window corner is the reference screen's upper left: y points up there.
        EXPECT_TRUE(near(box.ToReference({box.x, box.y}), {0, 1080}));
        EXPECT_TRUE(near(box.ToReference({box.x + box.width, box.y + box.height}), {1920, 0}));
        EXPECT_TRUE(near(box.ToReference({c.w / 2.0f, c.h / 2.0f}), {960, 540}));
        engine::Vec2 p{123.5f, 45.25f};
        // Mapping to the window and back must give the same point, which ties the two directions
        // together at a place that is neither a corner nor the centre.
        EXPECT_TRUE(near(box.ToReference(box.ToWindow(p)), p));
        // Points in a bar are not clamped to the screen. In a 2560 x 1080 window x = 1 maps to 1 -
        // 320 = -319, so a click there cannot land on something at the screen's edge.
        if (c.x > 0) { EXPECT_LT(box.ToReference({1, c.h / 2.0f}).x, 0) << "the bar lies outside the screen"; }
        if (c.y > 0) { EXPECT_GT(box.ToReference({c.w / 2.0f, 1}).y, 1080); }
    }
    // Without a special case a width of 0 would still have to give a usable result; a scale of 0
    // marks it, and callers can test for that.
    EXPECT_EQ(engine::FitReference(0, 100).scale, 0) << "a window without size shows nothing";
}

// Records what a frame asks of a back end.
class RecordingBackend : public engine::DrawBackend {
public:
    // One quad as it was asked for, with the clip that was in force at that moment.
    struct Drawn {
        uint32_t texture;
        engine::Quad quad;
        engine::Color tint;
        std::optional<engine::Rect> clip;
    };
    std::vector<Drawn> drawn;
    engine::Color background;
    engine::TextStyle lastText;

    // Starts the list afresh, so after a second DrawFrame the indexes count from that frame's
    // first quad.
    void BeginFrame(engine::Color bg) override {
        background = bg;
        drawn.clear();
    }
    engine::Texture SpriteTexture(const engine::Sprite& s) override { return {1, s.width, s.height}; }
    // Gives text a size that needs no font: 10 wide for a byte and 20 high, so "Hello" is 50 x 20.
    // The four texture sources have different ids, which lets a test tell what a quad was drawn
    // with.
    engine::Texture TextTexture(const std::string& text, const engine::TextStyle& style) override {
        lastText = style;
        return {2, 10.0f * static_cast<float>(text.size()), 20};
    }
    engine::Texture WhiteTexture() override { return {3, 4, 4}; }
    engine::Texture DotTexture() override { return {4, 32, 32}; }
    void SetClip(const std::optional<engine::Rect>& c) override { clip = c; }
    void DrawQuad(engine::Texture t, const engine::Quad& q, engine::Color tint) override {
        drawn.push_back({t.id, q, tint, clip});
    }
    void EndFrame(bool) override {}
    engine::Result<void> SaveScreenshot(const std::filesystem::path&) override { return engine::Error{"none"}; }
    engine::Rect ShownArea() const override { return shown; }
    // The part of the reference screen's plane that the window shows; a test may widen it to stand
    // for a window with room at the sides.
    engine::Rect shown{0, 0, 1920, 1080};

private:
    std::optional<engine::Rect> clip;
};

// Compares corner by corner in order, not as a set, so a mirrored or turned picture with the same
// outline fails.
void ExpectCorners(const engine::Quad& q, std::array<engine::Vec2, 4> expected) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(q.corner[i].x, expected[static_cast<size_t>(i)].x, 1e-3) << "corner " << i;
        EXPECT_NEAR(q.corner[i].y, expected[static_cast<size_t>(i)].y, 1e-3) << "corner " << i;
    }
}

class FrameDrawTest : public EngineTest {
protected:
    void SetUp() override {
        auto& cam = Make("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({1, 0, -100});
        cam.AddComponent<engine::Camera>()->background = {0.2f, 0.3f, 0.4f, 1};
    }
    // Makes a 200 x 100 picture, which is 2 x 1 world units and so 200 x 100 reference pixels at
    // scale 1. Unequal sides let a quarter turn show.
    engine::SpriteRef BoxSprite() {
        auto s = std::make_shared<engine::Sprite>();
        s->path = "Box";
        s->width = 200;
        s->height = 100;
        return s;
    }
    RecordingBackend backend;
};

TEST_F(FrameDrawTest, SpritesFollowTheirWholeTransformAsTheCameraSeesIt) {
    auto& turned = Make("Turned");
    turned.GetTransform().SetPosition({2, 1, 0});
    turned.GetTransform().SetLocalRotation(90);
    // For the top left corner: (-1, 0.5) is scaled to (1, 1), turned to (-1, 1) and moved to world
    // (1, 2). Seen from the camera at x = 1 that is (960, 540 + 200), the first corner expected
    // below.
    turned.GetTransform().SetLocalScale({-1, 2, 1});
    auto* sr = turned.AddComponent<engine::SpriteRenderer>();
    sr->sprite = BoxSprite();
    sr->color = {1, 0, 0, 0.5f};
    auto& flipped = Make("Flipped");
    auto* fr = flipped.AddComponent<engine::SpriteRenderer>();
    fr->sprite = BoxSprite();
    fr->flipX = true;
    // Sorts this one after the turned picture, so the indexes into the drawn list are fixed.
    fr->sortingOrder = 1;

    engine::DrawFrame(rt(), backend);
    EXPECT_EQ(backend.background, (engine::Color{0.2f, 0.3f, 0.4f, 1}));
    ASSERT_EQ(backend.drawn.size(), 2u);
    // A 2 x 1 unit picture, turned a quarter, mirrored and stretched; the camera stands at x = 1.
    // Corners in the picture's order: top left, top right, bottom right, bottom left.
    ExpectCorners(backend.drawn[0].quad, {{{960, 740}, {960, 540}, {1160, 540}, {1160, 740}}});
    EXPECT_EQ(backend.drawn[0].tint, (engine::Color{1, 0, 0, 0.5f}));
    ExpectCorners(backend.drawn[1].quad, {{{960, 590}, {760, 590}, {760, 490}, {960, 490}}});
}

// A label on a turned and squashed thing reads level: it keeps the thing's place and overall
// size, and neither its turn nor its stretch, through the parents too.
TEST_F(FrameDrawTest, AnUprightSpriteKeepsItsPlaceAndSizeButNotItsTurn) {
    auto& room = Make("Room");
    room.GetTransform().SetLocalScale({1, 0.25f, 1}); // a squash of 1 x 1/4: overall scale 1/2
    auto& thing = Make("Thing");
    thing.GetTransform().SetParent(&room.GetTransform(), false);
    thing.GetTransform().SetLocalPosition({2, 4, 0});
    thing.GetTransform().SetLocalRotation(90);
    // Across both parents the scale covers 2 * 2 * 1/4 = 1 times the area, so the overall scale is
    // 1 and the label keeps its 200 x 100 pixels. The parents' place (2, 4) is squashed to world
    // (2, 1), which centres it at (1060, 640).
    thing.GetTransform().SetLocalScale({2, 2, 1});
    auto& label = Make("Label");
    label.GetTransform().SetParent(&thing.GetTransform(), false);
    auto* sr = label.AddComponent<engine::SpriteRenderer>();
    sr->sprite = BoxSprite();
    sr->upright = true;

    engine::DrawFrame(rt(), backend);
    ASSERT_EQ(backend.drawn.size(), 1u);
    // At world (2, 1), 2 x 1 units at an overall scale of 1: the camera stands at x = 1.
    ExpectCorners(backend.drawn[0].quad, {{{960, 690}, {1160, 690}, {1160, 590}, {960, 590}}});
}

// A label that belongs to its parent's picture goes when that picture is switched off; other
// children stay.
TEST_F(FrameDrawTest, ASpriteWithItsParentsPictureIsHiddenWithIt) {
    auto& thing = Make("Thing");
    auto* picture = thing.AddComponent<engine::SpriteRenderer>();
    picture->sprite = BoxSprite();
    auto child = [&](const char* name, bool withParent) {
        auto& o = Make(name);
        o.GetTransform().SetParent(&thing.GetTransform(), false);
        auto* sr = o.AddComponent<engine::SpriteRenderer>();
        sr->sprite = BoxSprite();
        sr->withParentSprite = withParent;
        sr->sortingOrder = withParent ? 1 : 2;
    };
    child("Label", true);
    child("Other", false);
    engine::DrawFrame(rt(), backend);
    EXPECT_EQ(backend.drawn.size(), 3u);
    // Switches off only the parent's renderer, not its object, so the other child still has a live
    // parent and must be drawn.
    picture->SetEnabled(false);
    engine::DrawFrame(rt(), backend);
    EXPECT_EQ(backend.drawn.size(), 1u) << "only the child that does not go with the picture";
}

TEST_F(FrameDrawTest, ARuntimeIsDrawnThroughItsOwnCameraWhileANewerOneRuns) {
    auto& box = Make("Box");
    box.GetTransform().SetPosition({1, 0, 0});
    box.AddComponent<engine::SpriteRenderer>()->sprite = BoxSprite();
    // It stays alive during the draw. A lookup through the newest runtime would find no camera and
    // no box, so the background and quad below prove that rt() itself was used.
    TestGame newer(Options()); // the newest runtime, with no camera
    engine::DrawFrame(rt(), backend);
    EXPECT_EQ(backend.background, (engine::Color{0.2f, 0.3f, 0.4f, 1}));
    ASSERT_EQ(backend.drawn.size(), 1u);
    ExpectCorners(backend.drawn[0].quad, {{{860, 590}, {1060, 590}, {1060, 490}, {860, 490}}});
}

TEST_F(FrameDrawTest, UiGraphicsFillTheirRectanglesWithTheirGroupsAlphaAndMasksClipWhatIsBelow) {
    auto& canvas = Make("Canvas");
    canvas.GetTransform().SetPosition({1, 0, 0});
    // 100 pixels to a unit times 0.01 makes one canvas unit one reference pixel. With the canvas
    // centred under the camera, the 400 x 200 panel covers x 760 to 1160 and y 440 to 640.
    canvas.GetTransform().SetLocalScale({0.01f, 0.01f, 1});
    canvas.AddComponent<engine::RectTransform>()->sizeDelta = {1920, 1080};
    canvas.AddComponent<engine::Canvas>();
    auto& panel = Make("Panel", &canvas);
    panel.AddComponent<engine::RectTransform>()->sizeDelta = {400, 200};
    panel.AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    panel.AddComponent<engine::Image>();
    panel.AddComponent<engine::Mask>();
    auto& label = Make("Label", &panel);
    auto* rect = label.AddComponent<engine::RectTransform>();
    rect->StretchOverParent();
    auto* text = label.AddComponent<engine::Text>();
    text->text = "Hello";
    text->alignment = engine::TextAlign::UpperLeft;
    text->color = {0, 0, 1, 0.8f};

    engine::DrawFrame(rt(), backend);
    ASSERT_EQ(backend.drawn.size(), 2u);
    const auto& image = backend.drawn[0];
    EXPECT_EQ(image.texture, 3u) << "an image without a sprite is a plain rectangle";
    ExpectCorners(image.quad, {{{760, 640}, {1160, 640}, {1160, 440}, {760, 440}}});
    EXPECT_FLOAT_EQ(image.tint.a, 0.5f);
    EXPECT_FALSE(image.clip) << "a mask clips what lies below it, not itself";

    const auto& words = backend.drawn[1];
    ExpectCorners(words.quad, {{{760, 640}, {810, 640}, {810, 620}, {760, 620}}});
    // The tint carries 0.8 * 0.5 = 0.4, while the text style below keeps the label's own colour
    // with its 0.8: the group's alpha is applied to the quad and not to the text's texture.
    EXPECT_FLOAT_EQ(words.tint.a, 0.4f) << "its own alpha times the group's";
    EXPECT_EQ(backend.lastText.color, text->color);
    EXPECT_EQ(backend.lastText.wrapWidth, 400);
    ASSERT_TRUE(words.clip);
    // The clip is the panel's rectangle given by its lower left corner, as y points up, so its y
    // is 440 and not 640.
    EXPECT_NEAR(words.clip->x, 760, 1e-3);
    EXPECT_NEAR(words.clip->y, 440, 1e-3);
    EXPECT_NEAR(words.clip->width, 400, 1e-3);
    EXPECT_NEAR(words.clip->height, 200, 1e-3);
}

TEST_F(FrameDrawTest, PicturesWhollyOffTheShownScreenAreLeftOutAndOverhangsCoverTheirSeams) {
    auto& canvas = Make("Canvas");
    canvas.GetTransform().SetPosition({1, 0, 0}); // under the camera: reference pixel = canvas pixel
    canvas.GetTransform().SetLocalScale({0.01f, 0.01f, 1});
    canvas.AddComponent<engine::RectTransform>()->sizeDelta = {1920, 1080};
    canvas.AddComponent<engine::Canvas>();
    // Returns the component, so a caller can set the one field in which its picture differs.
    auto image = [&](const char* name, engine::Vec2 size, engine::Vec2 at) -> engine::Image& {
        auto& o = Make(name, &canvas);
        auto* r = o.AddComponent<engine::RectTransform>();
        r->sizeDelta = size;
        r->SetAnchoredPosition(at);
        auto* i = o.AddComponent<engine::Image>();
        i->sprite = BoxSprite(); // 2:1
        return *i;
    };
    image("Beyond", {480, 1080}, {-1200, 0});            // wholly left of the reference screen
    image("Edge", {480, 1080}, {-1200, 0}).overhang = 8; // the same, reaching over its neighbour
    image("Backdrop", {400, 400}, {0, 0}).coverRect = true;

    engine::DrawFrame(rt(), backend);
    // The centre at -1200 puts both left pictures at x -480 to 0. Edge reaches x = 8 with its
    // overhang, but is left out all the same: the choice goes by the rectangle without it.
    ASSERT_EQ(backend.drawn.size(), 1u) << "only the backdrop lies on the 1920 x 1080 screen";
    // To cover a 400 x 400 rectangle without distortion, the 2:1 picture takes its full height and
    // spills over at the sides, from 560 to 1360.
    ExpectCorners(backend.drawn[0].quad, {{{560, 740}, {1360, 740}, {1360, 340}, {560, 340}}}); // 800 x 400

    backend.shown = {-400, 0, 2720, 1080}; // a wider window shows what lies beside the reference screen
    engine::DrawFrame(rt(), backend);
    ASSERT_EQ(backend.drawn.size(), 3u);
    ExpectCorners(backend.drawn[0].quad, {{{-480, 1080}, {0, 1080}, {0, 0}, {-480, 0}}});
    // The overhang of 8 widens the quad on all four sides, from -480 and 0 to -488 and 8, while
    // the plain picture before it keeps its exact rectangle.
    ExpectCorners(backend.drawn[1].quad, {{{-488, 1088}, {8, 1088}, {8, -8}, {-488, -8}}});
}

} // namespace
} // namespace tidytest
