// Room 8 drawn through SDL's software renderer on the offscreen display. Its pictures are made at
// the size they are shown at; they must look as the same pictures made at their own size and
// scaled by the renderer, at any window size and after a resize.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/Autoplay.h"
#include "engine/window/Display.h"
#include "engine/platform/SettingsStore.h"
#include "engine/frame/FrameDraw.h"
#include "engine/render/Pixels.h"
#include "engine/render/sdl/SdlDrawBackend.h"
#include "tests/support/SdlDisplay.h"
#include "game/Game.h"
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
    engine::Pixels settled = Shot(resized, 120);
    engine::SdlDrawBackend fresh(DisplayRenderer());
    engine::Pixels wanted = Shot(fresh, 120);
    // Scaled from the old pictures at first, then made again: the same frame as a fresh window's.
    EXPECT_GT(Compare(after, wanted).mean, 0.0);
    EXPECT_LT(Compare(settled, wanted).mean, 0.01);
}

TEST_F(RoomPictureTest, WhatStaysTheSameIsCopiedFromALayerAsIfDrawn) {
    engine::SdlDrawBackend layered(DisplayRenderer()), plain(DisplayRenderer());
    plain.SetLayered(false);
    app::Autoplay player(game.Runtime(), nullptr);
    // Frames of play: the built-in player moves things, the clock ticks.
    for (int frame = 0; frame < 90; ++frame) {
        game.StepFrames(1);
        if (frame % 30 != 29) {
            engine::DrawFrame(game.Runtime(), layered, false);
            continue;
        }
        engine::Pixels a = Shot(layered, 1), b = Shot(plain, 1);
        EXPECT_EQ(Compare(a, b).mean, 0.0) << frame;
    }
}

} // namespace
} // namespace tidytest
