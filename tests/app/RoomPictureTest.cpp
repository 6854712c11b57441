// Room 8 drawn through SDL's software renderer on the offscreen display. Its pictures are made at
// the size they are shown at; they must look as the same pictures made at their own size and
// scaled by the renderer, at any window size and after a resize.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "engine/window/Display.h"
#include "engine/platform/SettingsStore.h"
#include "engine/frame/FrameDraw.h"
#include "engine/render/DrawingRaster.h"
#include "engine/render/Pixels.h"
#include "engine/render/sdl/SdlDrawBackend.h"
#include "tests/support/SdlDisplay.h"
#include "engine/input/Input.h"
#include "game/Game.h"
#include "engine/core/Registry.h"
#include "game/room/Item.h"
#include "game/state/GameData.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

void Resize(int width, int height) {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) SDL_SetWindowSize(w, width, height);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
}

// Mean difference per channel (0 to 255) of two pictures seen in blocks of 4 x 4 pixels (a
// crisper edge is no difference, a picture missing, moved or squashed is), and the share of
// blocks off by more than an eighth.
struct Difference {
    double mean = 0, farShare = 0;
};
Difference Compare(const engine::Pixels& a, const engine::Pixels& b) {
    if (a.width != b.width || a.height != b.height || a.width < 4 || a.height < 4) return {255, 1};
    constexpr int Block = 4;
    Difference d;
    long blocks = 0, far = 0;
    for (int by = 0; by + Block <= a.height; by += Block)
        for (int bx = 0; bx + Block <= a.width; bx += Block) {
            int sum[3] = {0, 0, 0};
            for (int y = by; y < by + Block; ++y)
                for (int x = bx; x < bx + Block; ++x) {
                    sum[0] += a.At(x, y).r - b.At(x, y).r;
                    sum[1] += a.At(x, y).g - b.At(x, y).g;
                    sum[2] += a.At(x, y).b - b.At(x, y).b;
                }
            double worst = 0;
            for (int c : sum) {
                double off = std::abs(c) / double{Block * Block};
                d.mean += off;
                worst = std::max(worst, off);
            }
            ++blocks;
            if (worst > 32) ++far;
        }
    d.mean /= 3.0 * static_cast<double>(blocks);
    d.farShare = static_cast<double>(far) / static_cast<double>(blocks);
    return d;
}

class RoomPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Display::OpenError error;
        display = engine::Display::Open({"test", false, true}, error);
        ASSERT_TRUE(display) << error.message;
        ASSERT_TRUE(game::Boot(game.Runtime(), 8));
        game.StepFrames(40);
    }
    void TearDown() override { Resize(1920, 1080); }

    // What a back end shows after some frames.
    engine::Pixels Shot(engine::SdlDrawBackend& backend, int frames = 4) {
        for (int i = 0; i < frames; ++i) engine::DrawFrame(game.Runtime(), backend, false);
        auto file = dir.Path() / ("shot" + std::to_string(++shots) + ".png");
        EXPECT_TRUE(backend.SaveScreenshot(file));
        auto pixels = engine::ReadPng(file);
        return pixels ? pixels.Value() : engine::Pixels{};
    }

    // What a back end shows once its pictures are in: each size, and each turn of a turned
    // picture, is asked for once it has held a few frames and made on the worker threads.
    engine::Pixels Settled(engine::SdlDrawBackend& backend) {
        for (int i = 0; i < 2; ++i) {
            Shot(backend, 8);
            backend.FinishPictures();
        }
        return Shot(backend, 1);
    }

    // Where on the screen the room's item of that name is (none when there is none).
    std::optional<engine::Vec2> FindItemPoint(const std::string& name) {
        std::vector<game::Item*> items;
        for (engine::Object* root : game.Runtime().Roots()) root->GetComponentsInChildren(items);
        for (game::Item* item : items)
            if (item->GetObject().Name() == name) return game.ScreenPoint(item->GetTransform().Position());
        return std::nullopt;
    }

    std::unique_ptr<engine::Display> display;
    TestGame game;
    TempDir dir;
    int shots = 0;
};

TEST_F(RoomPictureTest, PicturesMadeAtTheirShownSizeLookAsScaledOnes) {
    for (auto [w, h] : {std::pair{1920, 1080}, {1280, 720}, {2560, 1440}, {1500, 1100}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Resize(w, h);
        engine::SdlDrawBackend shown(DisplayRenderer()), scaled(DisplayRenderer());
        scaled.SetPicturesAtShownSize(false);
        engine::Pixels a = Shot(shown), b = Shot(scaled);
        ASSERT_EQ(a.width, w);
        Difference d = Compare(a, b);
        // Edges land up to half a pixel apart (quads are put on whole pixels) and are crisper;
        // the labels' thin letters most of all.
        EXPECT_LT(d.mean, 4.0);
        EXPECT_LT(d.farShare, 0.06);
    }
}

TEST_F(RoomPictureTest, AfterAResizeThePicturesAreMadeAgainAtTheNewSize) {
    engine::SdlDrawBackend resized(DisplayRenderer());
    Shot(resized);
    Resize(1280, 720);
    engine::Pixels after = Shot(resized, 1);
    engine::Pixels settled = Settled(resized);
    engine::SdlDrawBackend fresh(DisplayRenderer());
    engine::Pixels wanted = Settled(fresh);
    // Scaled from the old pictures at first, then made again: the same frame as a fresh window's.
    EXPECT_GT(Compare(after, wanted).mean, 0.0);
    EXPECT_LT(Compare(settled, wanted).mean, 0.01);
}

// The pixels a renderer shows now, the whole output.
engine::Pixels ReadBack(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    engine::Pixels p(w, h);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, p.data.data(), w * 4);
    for (engine::Rgba8& c : p.data) c.a = 255;
    return p;
}

// Where two pictures differ: how many pixels, and the first.
std::string Differences(const engine::Pixels& a, const engine::Pixels& b) {
    if (a.width != b.width || a.height != b.height)
        return "sizes " + std::to_string(a.width) + "x" + std::to_string(a.height) + " and " + std::to_string(b.width) +
               "x" + std::to_string(b.height);
    long count = 0;
    std::string first;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(a.At(x, y) == b.At(x, y)) && count++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    return count ? std::to_string(count) + " pixels, the first at " + first : "";
}

// A window of its own on the offscreen display, for a second back end to draw on.
struct OtherWindow {
    SDL_Window* window = SDL_CreateWindow("reference", 0, 0, 1280, 720, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    ~OtherWindow() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// Two back ends drawing the same frames: one drawing again only what changed, one drawing every
// frame whole from nothing.
struct SideBySide {
    explicit SideBySide(TestGame& played) : game(played), changed(DisplayRenderer()), whole(other.renderer) {
        whole.SetRedrawAll(true);
        // The same pictures in the same frames, however fast the worker threads are.
        changed.SetWaitForPictures(true);
        whole.SetWaitForPictures(true);
    }
    void Frame(const char* what, bool compare) {
        game.StepFrames(1);
        engine::DrawFrame(game.Runtime(), changed, false);
        engine::DrawFrame(game.Runtime(), whole, false);
        ++frames;
        drawnAgain += changed.LastFrameCounts().pixels;
        shown += static_cast<long>(whole.LastFrameCounts().pixels);
        if (!compare) return;
        EXPECT_EQ(Differences(ReadBack(DisplayRenderer()), ReadBack(other.renderer)), "")
            << what << ", frame " << frames;
    }

    TestGame& game;
    OtherWindow other;
    engine::SdlDrawBackend changed, whole;
    long drawnAgain = 0, shown = 0;
    int frames = 0;
};

// The window keeps the last frame and only what changed is drawn again, from the layer of what
// stays the same: over a played stretch the frames are, pixel for pixel, what drawing every frame
// whole from nothing shows.
TEST_F(RoomPictureTest, DrawingAgainOnlyWhatChangedShowsTheFramesDrawingThemWholeShows) {
    Resize(1280, 720);
    SideBySide both(game);
    ASSERT_TRUE(both.other.renderer) << SDL_GetError();
    auto frame = [&](const char* what, bool compare) { both.Frame(what, compare); };
    {
        // The built-in player drags the tools over the dirt: particles fly, the clock ticks.
        app::Autoplay player(game.Runtime(), nullptr);
        for (int i = 0; i < 420; ++i) frame("played", i % 5 == 0);
        EXPECT_GE(player.Result().tasksDone, 2);
    }
    // A picture dragged across the room and let go: it glides back.
    engine::Input& input = game.Runtime().Service<engine::Input>();
    auto from = game.ScreenPoint("ImageBG/Room8"), to = game.ScreenPoint(engine::Vec3{2, -2, 0});
    ASSERT_TRUE(from && to);
    if (auto candle = FindItemPoint("Candle")) from = candle;
    input.PointerDown(*from);
    for (int i = 1; i <= 40; ++i) {
        input.PointerMove(*from + (*to - *from) * (static_cast<float>(i) / 40));
        frame("dragged", i % 3 == 0);
    }
    input.PointerUp(*to);
    for (int i = 0; i < 40; ++i) frame("let go", i % 4 == 0);
    // The pause pop-up opening over the room.
    game.Tap("Canvas/HUD/BtnPause");
    for (int i = 0; i < 40; ++i) frame("pop-up", i % 2 == 0);
    // A window of another shape: more of the screen at its sides, every picture again at its new size.
    Resize(1500, 1100);
    for (int i = 0; i < 30; ++i) frame("resized", i % 3 == 0);
    EXPECT_LT(both.drawnAgain * 3, both.shown) << "most frames draw only what changed";
}

// The room tidied: hundreds of turning confetti pieces over the whole room, drawn upright from
// pictures made at a few turns, then the screen dimmed and the pop-up coming in over them.
TEST_F(RoomPictureTest, TheWinsConfettiAndPopUpDrawnAgainWhereTheyChangedShowTheWholeFrames) {
    Resize(1280, 720);
    SideBySide both(game);
    ASSERT_TRUE(both.other.renderer) << SDL_GetError();
    for (int i = 0; i < 4; ++i) both.Frame("before", false);
    for (int i = 0; i < game::GameData::TotalTasks; ++i)
        engine::SendMessage(game.Get("Main Camera"), "TaskCompleted", engine::Vec3{0, 0, 0});
    for (int i = 0; i < 30; ++i) both.Frame("confetti flying", i % 2 == 0);
    for (int i = 0; i < 120; ++i) both.Frame("pop-up over the confetti", i % 4 == 0);
}

// The level's end: its pop-up's pictures were made ahead at the room's start, so no frame from
// the last task on waits for one, however busy the room is.
TEST_F(RoomPictureTest, TheLevelsEndShowsItsPopUpWithoutWaitingForItsPictures) {
    engine::SdlDrawBackend backend(DisplayRenderer());
    for (int i = 0; i < 10; ++i) engine::DrawFrame(game.Runtime(), backend, false); // the room's start
    backend.FinishPictures();                                                       // while the room is played
    int waited = 0;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            game.StepFrames(1);
            engine::DrawFrame(game.Runtime(), backend, false);
            waited += backend.LastFrameCounts().waited;
        }
    };
    frames(20);
    for (int i = 0; i < game::GameData::TotalTasks; ++i)
        engine::SendMessage(game.Get("Main Camera"), "TaskCompleted", engine::Vec3{0, 0, 0});
    frames(150);
    EXPECT_EQ(waited, 0) << "frames that waited for a picture";
    EXPECT_TRUE(game.Find("Canvas/PopUps/PopUpLevelCompleted") || game.Find("Canvas/PopUps/PopUpWIN"))
        << "a pop-up is open";
}

} // namespace
} // namespace tidytest

namespace tidytest {
namespace {

// A room's background is opaque at the sizes a window shows it at, where its bands' edges fall
// between rows (rooms 4 and 8 at 1280 x 720 had one row a little see-through, so blended).
TEST(RoomBackgroundTest, EveryRoomsBackgroundIsOpaqueAtTheSizesItIsShownAt) {
    for (int room = 1; room <= 8; ++room) {
        std::ifstream in(GameAssets() / "resources" / "BGCompressed" / ("Room" + std::to_string(room) + ".art.json"));
        auto drawing = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(drawing.is_discarded()) << "room " << room;
        // Shown 1920 x 1188 of its 1920 x 1320 in a 1920 x 1080 view: at 1280 x 720 and 853 x 480.
        for (auto [w, h] : {std::pair{1280, 792}, {853, 528}}) {
            auto drawn = engine::RasterizeDrawing(drawing, "room background", nullptr, w, h);
            ASSERT_TRUE(drawn.Ok()) << drawn.Message();
            const auto& pixels = drawn.Value().pixels.data;
            auto seeThrough = std::count_if(pixels.begin(), pixels.end(), [](engine::Rgba8 p) { return p.a < 255; });
            EXPECT_EQ(seeThrough, 0) << "room " << room << " at " << w << "x" << h;
        }
    }
}

} // namespace
} // namespace tidytest
