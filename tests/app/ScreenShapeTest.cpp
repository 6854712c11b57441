// Screens of other shapes than 16:9, drawn through SDL's software renderer on the offscreen display:
// a phone held sideways, a 4:3 tablet and the reference screen, the desktop window resized from
// one to the next. The play area keeps its 16:9 place in the middle, the room's walls and the
// scenes' backdrops fill the rest (no bar of the screen's own colour), the HUD keeps to the
// screen's edges and its buttons to a finger's size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/frame/FrameDraw.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Pixels.h"
#include "engine/render/sdl/SdlDrawBackend.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/window/Display.h"
#include "game/Game.h"
#include "tests/support/SdlDisplay.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

struct Shape {
    int width, height;
};
constexpr Shape Shapes[] = {{844, 390}, {1024, 768}, {1920, 1080}};

class ScreenShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Display::OpenError error;
        display = engine::Display::Open({"test", false, true}, error);
        ASSERT_TRUE(display) << error.message;
        display->ShapeScreen(game.Runtime());
    }
    void TearDown() override { Resize({1920, 1080}); }

    // The window resized, as a player drags its corner: the game hears it with the next events.
    void Resize(Shape s) {
        SDL_Window* window = SDL_GetWindowFromID(1);
        for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
        if (window) SDL_SetWindowSize(window, s.width, s.height);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        if (display) display->ShapeScreen(game.Runtime());
    }

    engine::Pixels Shot() {
        engine::SdlDrawBackend backend(DisplayRenderer());
        for (int i = 0; i < 3; ++i) engine::DrawFrame(game.Runtime(), backend, false);
        auto file = dir.Path() / ("shot" + std::to_string(++shots) + ".png");
        EXPECT_TRUE(backend.SaveScreenshot(file));
        auto pixels = engine::ReadPng(file);
        return pixels ? pixels.Value() : engine::Pixels{};
    }

    // Pixels of the window's outer rows and columns that show the screen's own colour (the
    // camera's) or black: a bar where the scene does not reach.
    int BarPixels(const engine::Pixels& shot) {
        engine::Color c = engine::Camera::Main(game.Runtime())->background;
        auto byte = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
        auto bar = [&](engine::Rgba8 p) {
            auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
            return (p.r == 0 && p.g == 0 && p.b == 0) ||
                   (near(p.r, byte(c.r)) && near(p.g, byte(c.g)) && near(p.b, byte(c.b)));
        };
        int bars = 0;
        for (int x = 0; x < shot.width; ++x) bars += bar(shot.At(x, 0)) + bar(shot.At(x, shot.height - 1));
        for (int y = 0; y < shot.height; ++y) bars += bar(shot.At(0, y)) + bar(shot.At(shot.width - 1, y));
        return bars;
    }

    // An object's rectangle in window points (left, top, right, bottom; y down).
    engine::Rect Points(const std::string& path) {
        auto* rect = game.Get(path).GetComponent<engine::RectTransform>();
        engine::Vec3 corners[4];
        rect->WorldCorners(corners);
        engine::Camera& cam = *engine::Camera::Main(game.Runtime());
        auto& screen = game.Runtime().Service<engine::Screen>();
        engine::Rect shown = screen.Shown();
        float s = screen.PointsPerPixel();
        auto at = [&](engine::Vec3 w) {
            engine::Vec3 p = cam.WorldToScreenPoint(w);
            return engine::Vec2{(p.x - shown.x) * s, (shown.y + shown.height - p.y) * s};
        };
        engine::Vec2 a = at(corners[1]), b = at(corners[3]); // upper left, lower right
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }

    std::unique_ptr<engine::Display> display;
    TestGame game{[] {
        TestGameOptions o;
        o.tutorialDone = true; // the tutorial's hand would cover the room
        return o;
    }()};
    TempDir dir;
    int shots = 0;
};

TEST_F(ScreenShapeTest, TheRoomFillsEveryShapeAroundItsPlayAreaAndTheHudKeepsToTheEdges) {
    ASSERT_TRUE(game::Boot(game.Runtime(), 1));
    game.StepSeconds(2.5);
    for (Shape shape : Shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        Resize(shape);
        game.StepFrames(2);
        // The play area: the 16:9 reference view, as large as fits, in the middle.
        engine::Letterbox view =
            engine::FitReference(static_cast<float>(shape.width), static_cast<float>(shape.height));
        engine::Rect shown = game.Runtime().Service<engine::Screen>().Shown();
        EXPECT_NEAR(shown.x, -view.x / view.scale, 0.01);
        EXPECT_NEAR(shown.width, shape.width / view.scale, 0.01);
        EXPECT_NEAR(shown.height, shape.height / view.scale, 0.01);
        engine::Rect border = Points("TopLeftBorder");
        EXPECT_NEAR(border.x + border.width / 2, view.x + 50 * view.scale, 0.5) << "items lie where they always lay";
        EXPECT_NEAR(border.y + border.height / 2, view.y + 110 * view.scale, 0.5);

        engine::Pixels shot = Shot();
        ASSERT_EQ(shot.width, shape.width);
        EXPECT_EQ(BarPixels(shot), 0) << "the room's walls and floor reach every edge";

        // The top bar's buttons at the window's upper right corner, a finger's size at least.
        engine::Rect pause = Points("Canvas/HUD/BtnPause"), menu = Points("Canvas/HUD/BtnMenu");
        EXPECT_NEAR(pause.x + pause.width, shape.width - 40 * pause.height / 90, 1.5) << "at the right edge";
        EXPECT_NEAR(pause.y, 5 * pause.height / 90, 1.5) << "at the top edge";
        EXPECT_GE(std::min(pause.width, pause.height), 44 - 0.01f);
        EXPECT_GE(pause.x - (menu.x + menu.width), 8 - 0.01f) << "apart by a finger's room";
        engine::Rect tools = Points("Canvas/ToolsPanel");
        EXPECT_NEAR(tools.x + tools.width, shape.width + 10 * view.scale, 1) << "the tools keep to the right edge";
    }
}

TEST_F(ScreenShapeTest, HomeAndMapBackdropsCoverEveryShape) {
    ASSERT_TRUE(game::Boot(game.Runtime()));
    for (const char* scene : {"Home", "Map"}) {
        ASSERT_TRUE(game.Runtime().LoadScene(scene));
        game.StepSeconds(1);
        for (Shape shape : Shapes) {
            SCOPED_TRACE(std::string(scene) + " " + std::to_string(shape.width) + "x" + std::to_string(shape.height));
            Resize(shape);
            game.StepFrames(1);
            EXPECT_EQ(BarPixels(Shot()), 0);
        }
    }
}

} // namespace
} // namespace tidytest
