// The screen of another shape than 16:9: root canvases grow to it with what is anchored to their
// edges, ScreenFit keeps a rectangle clear of a phone's unsafe edges and grows a button to a
// finger's size, and a resize keeps every rectangle's place relative to its anchors.
#include <gtest/gtest.h>

#include "engine/render/Letterbox.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/EngineTest.h"

namespace tidytest {
namespace {

class ScreenTest : public EngineTest {
protected:
    engine::RectTransform& Rect(engine::Object& o, engine::Vec2 size, engine::Vec2 anchor = {0.5f, 0.5f},
                                engine::Vec2 at = {0, 0}) {
        auto* r = o.AddComponent<engine::RectTransform>();
        r->anchorMin = r->anchorMax = anchor;
        r->sizeDelta = size;
        r->SetAnchoredPosition(at);
        return *r;
    }
    // A root canvas at the reference size, as scenes have them.
    engine::Object& MakeCanvas() {
        auto& canvas = Make("Canvas");
        canvas.GetTransform().SetLocalScale({0.01f, 0.01f, 1});
        Rect(canvas, {1920, 1080});
        canvas.AddComponent<engine::Canvas>();
        return canvas;
    }
    static engine::Vec3 Local(engine::Object& o) { return o.GetTransform().LocalPosition(); }
    engine::Screen& Screen() { return rt().Service<engine::Screen>(); }
};

TEST_F(ScreenTest, ARootCanvasGrowsToTheScreenWithWhatIsAnchoredToItsEdges) {
    auto& canvas = MakeCanvas();
    auto& corner = Make("Corner", &canvas);
    Rect(corner, {100, 90}, {1, 1}, {-90, -50});
    auto& middle = Make("Middle", &canvas);
    Rect(middle, {200, 200}, {0.5f, 0.5f}, {-910, 430});
    auto& stretched = Make("Stretched", &canvas);
    stretched.AddComponent<engine::RectTransform>()->StretchOverParent({10, 0}, {-10, 0});
    auto& inner = Make("Inner", &stretched);
    Rect(inner, {50, 50}, {0, 0.5f}, {25, 0});
    EXPECT_NEAR(Local(corner).x, 870, 1e-3);

    Screen().SetWindow(844, 390); // a phone held sideways: 2337 x 1080 reference pixels
    const float wide = 1080.0f * 844 / 390;
    EXPECT_NEAR(canvas.GetComponent<engine::RectTransform>()->Size().x, wide, 0.01);
    EXPECT_NEAR(Local(corner).x, wide / 2 - 90, 0.01) << "kept to the screen's right edge";
    EXPECT_NEAR(Local(corner).y, 490, 0.01);
    EXPECT_NEAR(Local(middle).x, -910, 1e-3) << "the middle stays where it was";
    EXPECT_NEAR(stretched.GetComponent<engine::RectTransform>()->Size().x, wide - 20, 0.01);
    EXPECT_NEAR(Local(inner).x, -(wide - 20) / 2 + 25, 0.01) << "below a stretched one too";

    Screen().SetWindow(1024, 768); // a 4:3 tablet: 1920 x 1440
    EXPECT_NEAR(Local(corner).x, 870, 0.01);
    EXPECT_NEAR(Local(corner).y, 720 - 50, 0.01);
    Screen().SetWindow(1920, 1080);
    EXPECT_NEAR(Local(corner).y, 490, 0.01) << "back where the scene put it";
    EXPECT_NEAR(Local(inner).x, -950 + 25, 0.01);

    Screen().SetWindow(844, 390);
    auto& later = MakeCanvas(); // a scene loaded on a wide screen
    EXPECT_NEAR(later.GetComponent<engine::RectTransform>()->Size().x, wide, 0.01);
}

TEST_F(ScreenTest, ScreenFitKeepsClearOfTheUnsafeEdgesAndGrowsToAFingersSize) {
    auto& canvas = MakeCanvas();
    auto& hud = Make("Hud", &canvas);
    hud.AddComponent<engine::RectTransform>()->StretchOverParent();
    auto& pause = Make("Pause", &hud);
    Rect(pause, {100, 90}, {1, 1}, {-90, -50});
    auto* fit = hud.AddComponent<engine::ScreenFit>();
    fit->minPoints = 44;
    fit->length = 90;
    auto& tools = Make("Tools", &canvas);
    Rect(tools, {170, 170}, {1, 0.5f}, {-90, 230});
    tools.AddComponent<engine::ScreenFit>();
    auto& centred = Make("Centred", &canvas);
    Rect(centred, {170, 170}, {0.5f, 0.5f}, {0, 100});
    centred.AddComponent<engine::ScreenFit>();
    EXPECT_FLOAT_EQ(hud.GetTransform().LocalScale().x, 1) << "a finger's size already";

    // A notch of 47 points at the left, a home bar of 21 below, on a 844 x 390 page.
    Screen().SetWindow(844, 390, {47, 0, 0, 21});
    const float ppp = 390.0f / 1080, wide = 844 / ppp, scale = 44 / (90 * ppp);
    EXPECT_NEAR(hud.GetTransform().LocalScale().x, scale, 1e-4);
    auto* hudRect = hud.GetComponent<engine::RectTransform>();
    // Scaled, the HUD still spans the safe area: its rectangle is smaller by as much.
    EXPECT_NEAR(hudRect->Size().x * scale, wide - 47 / ppp, 0.05);
    EXPECT_NEAR(hudRect->Size().y * scale, 1080 - 21 / ppp, 0.05);
    engine::Vec3 corner = pause.GetTransform().Position();
    EXPECT_NEAR(corner.x * 100, wide / 2 - 90 * scale, 0.05) << "the pause button in the screen's corner";
    EXPECT_NEAR(corner.y * 100, 540 - 50 * scale, 0.05);
    EXPECT_NEAR(Local(tools).x, wide / 2 - 90, 0.01) << "no inset on the right: the tools stay at the edge";
    EXPECT_NEAR(Local(centred).x, 0, 1e-3);

    Screen().SetWindow(844 * 2, 390 * 2, {0, 60, 0, 0}); // a larger phone, its notch on the right
    EXPECT_NEAR(Local(tools).x, Screen().Shown().width / 2 - 90 - 60 / Screen().PointsPerPixel(), 0.01);
    EXPECT_FLOAT_EQ(hud.GetTransform().LocalScale().x, 1);
}

TEST(ScreenShapeMath, TheScreenIsTheFittedViewAndWhatTheWindowShowsAroundIt) {
    struct Case {
        float w, h;
        engine::Rect shown;
    };
    for (Case c : {Case{1920, 1080, {0, 0, 1920, 1080}}, Case{960, 540, {0, 0, 1920, 1080}},
                   Case{844, 390, {-208.62f, 0, 2337.23f, 1080}}, Case{1024, 768, {0, -180, 1920, 1440}}}) {
        engine::Rect s = engine::FitReference(c.w, c.h).Shown();
        EXPECT_NEAR(s.x, c.shown.x, 0.01) << c.w;
        EXPECT_NEAR(s.y, c.shown.y, 0.01) << c.w;
        EXPECT_NEAR(s.width, c.shown.width, 0.01) << c.w;
        EXPECT_NEAR(s.height, c.shown.height, 0.01) << c.w;
    }
}

} // namespace
} // namespace tidytest
