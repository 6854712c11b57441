#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>

#include "engine/render/Pixels.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

// Off any real display: what the program sees on a machine without one.
const std::string NoDesktop = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

std::string FixtureRun(const TempDir& dir, const std::string& shot, const std::string& more = "") {
    return "--assets " + WindowFixture().string() + " --save-dir " + dir.Path().string() + " --screenshot " + shot +
           " " + more;
}

int CountLines(const std::string& text, const std::string& part) {
    int n = 0;
    size_t at = 0;
    while ((at = text.find(part, at)) != std::string::npos) ++n, at += part.size();
    return n;
}

// The fixture scene as drawn: the camera's background, the banner, its dark title, the floor.
void ExpectFixtureScene(const std::filesystem::path& file, int width, int height) {
    auto png = engine::ReadPng(file);
    ASSERT_TRUE(png.Ok()) << png.Message();
    const engine::Pixels& p = png.Value();
    ASSERT_EQ(p.width, width);
    ASSERT_EQ(p.height, height);
    auto at = [&](float x, float y) { // in reference pixels from the top left
        float s = static_cast<float>(width) / 1920;
        return p.At(static_cast<int>(x * s), static_cast<int>(y * s));
    };
    EXPECT_EQ(at(100, 300), (engine::Rgba8{0x3a, 0x6e, 0xa5, 255})) << "the camera's background";
    EXPECT_EQ(at(560, 100), (engine::Rgba8{0xff, 0xf3, 0xd6, 255})) << "the banner image";
    EXPECT_EQ(at(1900, 850), (engine::Rgba8{0xb0, 0x7a, 0x4a, 255})) << "the floor sprite";
    std::set<uint32_t> colours;
    int dark = 0;
    for (int y = static_cast<int>(60 * p.height / 1080.0); y < static_cast<int>(190 * p.height / 1080.0); ++y)
        for (int x = p.width / 3; x < 2 * p.width / 3; ++x) {
            engine::Rgba8 c = p.At(x, y);
            dark += c.r < 0x60 && c.g < 0x50 && c.b < 0x40;
        }
    for (const engine::Rgba8& c : p.data) colours.insert(uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b);
    EXPECT_GT(dark, 1000) << "the title's letters";
    EXPECT_GT(colours.size(), 50u) << "antialiased shapes and text, not a few flat colours";
}

TEST(WindowTest, WithoutADisplayTheProgramSaysSoInOneLineAndExitsWithTwo) {
    TempDir dir;
    ProgramRun run = RunTidyrooms(
        "--frames 1 --assets " + WindowFixture().string() + " --save-dir " + dir.Path().string(), NoDesktop);
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_EQ(run.output.rfind("no display found", 0), 0u) << run.output;
    EXPECT_EQ(CountLines(run.output, "\n"), 1) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos);
    EXPECT_NE(run.output.find("xvfb-run"), std::string::npos);
}

TEST(WindowTest, TheOffscreenDriverDrawsTheStartSceneIntoAReferenceSizedScreenshot) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string flags, env;
    };
    // The window (here offscreen, with the dummy sound device) and a headless run, which draws its
    // last frame offscreen only for the picture.
    const Case cases[] = {{"window", "--frames 10", NoDesktop + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy"},
                          {"headless", "--headless --frames 10", NoDesktop}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path shot = dir.Path() / (std::string(c.name) + ".png");
        ProgramRun run = RunTidyrooms(FixtureRun(dir, shot.string(), c.flags), c.env);
        ASSERT_EQ(run.code, 0) << run.output;
        EXPECT_EQ(CountLines(run.output, "[error]"), 0) << run.output;
        ExpectFixtureScene(shot, 1920, 1080);
        EXPECT_FALSE(std::filesystem::exists(shot.string() + ".partial"));
    }
}

TEST(WindowTest, NoSoundDeviceIsOneLineAndTheGamePlaysOn) {
    TempDir dir;
    std::filesystem::path shot = dir.Path() / "quiet.png";
    ProgramRun run = RunTidyrooms(FixtureRun(dir, shot.string(), "--frames 3"),
                                  NoDesktop + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=no-such-driver");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(CountLines(run.output, "audio:"), 1) << run.output;
    EXPECT_NE(run.output.find("no sound device"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST(WindowTest, ARealWindowUnderXvfbRunsAndScreenshotsTheWholeWindow) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): the real-window test is skipped";
    TempDir dir;
    std::filesystem::path shot = dir.Path() / "xvfb.png";
    // A 1600 x 900 screen: the window is fitted into it at the reference aspect. Under the address
    // sanitizer, leaks are not checked here: the X11, GL and D-Bus libraries SDL loads for a real
    // window keep memory at exit (the offscreen runs above check the same engine code for leaks).
    ProgramRun run = RunTidyrooms(FixtureRun(dir, shot.string(), "--frames 30"),
                                  "-u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0:abort_on_error=1",
                                  "xvfb-run -a -s '-screen 0 1600x900x24'");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("on 'x11'"), std::string::npos) << run.output;
    ExpectFixtureScene(shot, 1440, 810);
}

// Xvfb's OpenGL is Mesa's rasteriser on the CPU: the window takes SDL's software renderer instead
// and the log says why. With no render node it does not make an OpenGL renderer to find that out;
// with one it asks OpenGL. --renderer overrides the choice either way.
TEST(WindowTest, UnderXvfbTheWindowTakesTheSoftwareRendererAndSaysWhy) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): the real-window test is skipped";
    TempDir dir;
    // Where the window looks for render nodes: none, or one that is only a name (enough to probe).
    std::filesystem::create_directories(dir.Path() / "no-nodes");
    std::filesystem::create_directories(dir.Path() / "a-node");
    std::ofstream(dir.Path() / "a-node" / "renderD128").put('\n');
    auto run = [&](const std::string& name, const std::string& flag, const std::string& nodes) {
        std::filesystem::path shot = dir.Path() / (name + ".png");
        ProgramRun r = RunTidyrooms(FixtureRun(dir, shot.string(), "--frames 10 " + flag),
                                    "-u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 "
                                    "TIDY_RENDER_NODES=" +
                                        (dir.Path() / nodes).string(),
                                    "xvfb-run -a -s '-screen 0 1600x900x24'");
        EXPECT_EQ(r.code, 0) << r.output;
        return r;
    };
    ProgramRun accelerated = run("accelerated", "--renderer accelerated", "no-nodes");
    if (accelerated.output.find("renderer 'opengl") == std::string::npos)
        GTEST_SKIP() << "no OpenGL under Xvfb here, so no choice to make: " << accelerated.output;
    EXPECT_NE(accelerated.output.find("the accelerated renderer was asked for"), std::string::npos)
        << accelerated.output;

    ProgramRun probed = run("probed", "", "a-node");
    EXPECT_NE(probed.output.find("renderer 'software': OpenGL here is '"), std::string::npos) << probed.output;
    EXPECT_NE(probed.output.find("which draws on the CPU"), std::string::npos) << probed.output;
    ExpectFixtureScene(dir.Path() / "probed.png", 1440, 810);

    ProgramRun noDevice = run("no-device", "", "no-nodes");
    EXPECT_NE(noDevice.output.find("renderer 'software': no graphics device"), std::string::npos) << noDevice.output;
    EXPECT_EQ(noDevice.output.find("OpenGL here is"), std::string::npos) << noDevice.output;
    ExpectFixtureScene(dir.Path() / "no-device.png", 1440, 810);

    ProgramRun software = run("software", "--renderer software", "a-node");
    EXPECT_NE(software.output.find("renderer 'software': the software renderer was asked for"), std::string::npos)
        << software.output;
}

// Mean difference per channel (0..255) between a picture and another one sampled to its size.
double MeanDifference(const engine::Pixels& a, const engine::Pixels& b) {
    double sum = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            engine::Rgba8 p = a.At(x, y), q = b.At(x * b.width / a.width, y * b.height / a.height);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return sum / (3.0 * a.width * a.height);
}

engine::Pixels HeadlessRoomShot(const TempDir& dir, int room) {
    std::filesystem::path shot = dir.Path() / ("headless" + std::to_string(room) + ".png");
    ProgramRun run = RunTidyrooms("--headless --room " + std::to_string(room) + " --seconds 3 --save-dir " +
                                      (dir.Path() / "h").string() + " --screenshot " + shot.string(),
                                  NoDesktop);
    EXPECT_EQ(run.code, 0) << run.output;
    auto png = engine::ReadPng(shot);
    EXPECT_TRUE(png.Ok()) << png.Message();
    return png.Ok() ? png.Value() : engine::Pixels{};
}

// The game itself in a real window: room 3 as the player sees it, not a flat colour, and the same
// picture the headless run draws of room 3 (rather than of another room).
TEST(WindowTest, RoomThreeInARealWindowUnderXvfb) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): the real-window test is skipped";
    TempDir dir;
    std::filesystem::path shot = dir.Path() / "room3.png";
    ProgramRun run = RunTidyrooms(
        "--room 3 --seconds 3 --save-dir " + (dir.Path() / "w").string() + " --screenshot " + shot.string(),
        "-u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0:abort_on_error=1",
        "xvfb-run -a -s '-screen 0 1920x1080x24'");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("on 'x11'"), std::string::npos) << run.output;
    auto png = engine::ReadPng(shot);
    ASSERT_TRUE(png.Ok()) << png.Message();
    const engine::Pixels& window = png.Value();
    EXPECT_NEAR(window.width * 9.0 / 16.0, window.height, 2.0) << window.width << "x" << window.height;
    std::set<uint32_t> colours;
    for (const engine::Rgba8& c : window.data) colours.insert(uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b);
    EXPECT_GT(colours.size(), 200u) << "a room, not a flat colour";
    double toRoom3 = MeanDifference(window, HeadlessRoomShot(dir, 3));
    double toRoom1 = MeanDifference(window, HeadlessRoomShot(dir, 1));
    EXPECT_LT(toRoom3, 8.0);
    EXPECT_LT(toRoom3 * 3, toRoom1) << "room 3, not some other room";
}

} // namespace
} // namespace tidytest
