// room_layout: draws a room's layout to a PNG: the room as the game builds it (background, items
// at their start anchors, drawn with their art), every anchor marked with its name, and arrows
// from each item to where it belongs. For designers moving anchors and for reviewing rooms.
//
//   room_layout --room N --out FILE.png     one room
//   room_layout --all DIR                   all eight, as DIR/room1.png ... DIR/room8.png
//   room_layout --pictures DIR              all eight as a player sees them at the start and at the
//                                           end, as DIR/roomN-start-WxH.png and DIR/roomN-end-WxH.png
//
// --plain leaves the layout out, --finished lets the built-in player tidy the room first, --size
// draws in a window of that size (laid out for its shape, as on a phone), --reference lays it out
// as on the 1920 x 1080 reference screen and draws that scaled to the window.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include <unistd.h>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/Startup.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/window/Display.h"
#include "engine/platform/SettingsStore.h"
#include "engine/frame/FrameDraw.h"
#include "engine/ui/Screen.h"
#include "game/Game.h"
#include "game/content/ItemsData.h"
#include "game/room/RoomScene.h"
#include "game/scene/SceneObjects.h"
#include "game/state/GameData.h"
#include "tools/layout/LayoutOverlay.h"

namespace fs = std::filesystem;

namespace {

constexpr int ExitUsage = 2;
constexpr const char* Usage = "usage: room_layout --room N --out FILE.png | --all DIR | --pictures DIR [--plain] "
                              "[--finished] [--size WxH] [--reference] [--assets DIR] [--seed S]";
// The room as the player first sees it: built, its opening pause nearly over.
constexpr int64_t FrameMicros = 16'667;
constexpr int SettleFrames = 150;
// A finished room is drawn after its last task's own animation, before the pop-up that follows.
constexpr double AfterLastTask = 0.8, MaxPlaySeconds = 600;

struct Options {
    std::optional<int> room;
    std::string out, all, pictures, assets = TIDY_DEFAULT_ASSETS;
    std::string size;
    int width = 0, height = 0;
    bool plain = false, finished = false, reference = false;
    uint64_t seed = 1;
};

int Fail(const std::string& message, int code = ExitUsage) {
    std::cerr << "room_layout: " << message << "\n";
    return code;
}

std::string CheckPng(const std::string& file) {
    fs::path path(file);
    if (path.extension() != ".png") return "--out: the file name must end in .png: " + file;
    std::error_code ec;
    if (!path.parent_path().empty() && !fs::is_directory(path.parent_path(), ec))
        return "--out: there is no folder " + path.parent_path().string();
    return "";
}

// A settings folder of its own for one run, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "room_layout-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// The built-in player does every task of the room; the room is left just after the last one, the
// celebration's confetti taken away so that the finished room shows whole.
bool Tidy(engine::Runtime& runtime) {
    app::Autoplay player(runtime, nullptr);
    double played = 0;
    auto done = [] {
        return game::GameData::TotalTasks > 0 && game::GameData::CompletedTasks >= game::GameData::TotalTasks;
    };
    for (; !done() && played < MaxPlaySeconds; played += FrameMicros / 1e6) runtime.Step(FrameMicros);
    for (double t = 0; t < AfterLastTask; t += FrameMicros / 1e6) runtime.Step(FrameMicros);
    if (engine::Object* camera = game::MainCameraObject(runtime))
        if (auto* room = camera->GetComponent<game::RoomScene>(); room && room->confetti)
            room->confetti->GetObject().SetActive(false);
    return done();
}

// Builds the room headless as the game does, then draws it with the layout over it and saves it.
int DrawRoom(engine::Display& display, const Options& options, int room, const fs::path& out) {
    ScratchDir scratch;
    app::ResetGameState();
    engine::RuntimeOptions ro;
    ro.assetsDir = options.assets;
    ro.saveDir = scratch.Path();
    ro.seed = options.seed;
    engine::Runtime runtime(ro, app::MakeRegistry());
    display.ShapeScreen(runtime); // laid out for the window's shape, as on a phone
    if (options.reference) runtime.Service<engine::Screen>().SetWindow(1920, 1080);
    // The tutorial's hand and dimming would hide the room.
    runtime.Settings().SetInt("TUTORIAL", 1);
    if (auto booted = game::Boot(runtime, room); !booted) return Fail(booted.Message());
    for (int i = 0; i < SettleFrames; ++i) runtime.Step(FrameMicros);

    tools::RoomLayout layout = tools::ReadRoomLayout(runtime, room);
    if (layout.anchors.empty())
        return Fail("room " + std::to_string(room) + " has no layout in " + options.assets + " (no ImageBG/Room" +
                    std::to_string(room) + ")");
    if (options.finished && !Tidy(runtime))
        return Fail("the built-in player did not finish room " + std::to_string(room), 1);
    engine::DrawBackend& backend = display.Drawing();
    engine::DrawFrame(runtime, backend, false, [&](engine::DrawBackend& b) {
        if (!options.plain) tools::DrawRoomLayout(b, layout);
    });
    if (auto saved = backend.SaveScreenshot(out); !saved) return Fail(saved.Message(), 1);
    std::cout << "room " << room << ": " << out.string() << "\n";
    return 0;
}

// Every room at its start and at its end, drawn plain, into one folder.
int DrawPictures(engine::Display& display, Options options) {
    options.plain = true;
    const std::string size = std::to_string(options.width ? options.width : 1920) + "x" +
                             std::to_string(options.height ? options.height : 1080);
    for (int room = 1; room <= game::RoomCount; ++room)
        for (bool finished : {false, true}) {
            options.finished = finished;
            fs::path out = fs::path(options.pictures) /
                           ("room" + std::to_string(room) + (finished ? "-end-" : "-start-") + size + ".png");
            if (int code = DrawRoom(display, options, room, out)) return code;
        }
    return 0;
}

std::optional<int> Parse(int argc, char** argv, Options& o) {
    CLI::App cli{"Draws room layouts: the room, its anchors and where each item belongs.", "room_layout"};
    auto* room = cli.add_option("--room", o.room, "The room to draw (1 to " + std::to_string(game::RoomCount) + ")");
    cli.add_option("--out", o.out, "The PNG file to write (with --room)")->needs(room);
    auto* all = cli.add_option("--all", o.all,
                               "Draw every room into this folder as room1.png ... room" +
                                   std::to_string(game::RoomCount) + ".png")
                    ->excludes(room);
    auto* pictures =
        cli.add_option("--pictures", o.pictures, "Draw every room at its start and end, plain, into this folder")
            ->excludes(room)
            ->excludes(all);
    cli.add_flag("--plain", o.plain, "Leave the layout's marks out: the room as a player sees it");
    cli.add_flag("--finished", o.finished, "Let the built-in player tidy the room first");
    cli.add_option("--size", o.size, "Draw in a window of this size, WIDTHxHEIGHT (default 1920x1080)");
    cli.add_flag("--reference", o.reference, "Lay the room out as on the 1920x1080 screen, drawn scaled to --size");
    cli.add_option("--assets", o.assets, "Content folder (default: the one this program was built with)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--seed", o.seed, "Seed for the choice of start anchors (default 1)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) { return Fail(std::string(e.what()) + " (" + Usage + ")"); }
    if (!room->count() && !all->count() && !pictures->count()) return Fail(std::string("say which room: ") + Usage);
    if (!o.size.empty() && !app::ParseWindowSize(o.size, o.width, o.height))
        return Fail("--size: expected WIDTHxHEIGHT, 16 to 8192 each, not " + o.size);
    if (o.room && (*o.room < 1 || *o.room > game::RoomCount))
        return Fail("there is no room " + std::to_string(*o.room) + ": rooms are 1 to " +
                    std::to_string(game::RoomCount));
    if (o.room && o.out.empty()) return Fail("--room needs --out FILE.png");
    if (o.room)
        if (std::string problem = CheckPng(o.out); !problem.empty()) return Fail(problem);
    for (auto [flag, folder] : {std::pair{"--all", &o.all}, std::pair{"--pictures", &o.pictures}}) {
        if (folder->empty()) continue;
        std::error_code ec;
        fs::create_directories(*folder, ec);
        if (!fs::is_directory(*folder, ec)) return Fail(std::string(flag) + ": cannot make the folder " + *folder);
    }
    if (!fs::is_directory(fs::path(o.assets) / "scenes")) return Fail("no game content at " + o.assets);
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto code = Parse(argc, argv, options)) return *code;
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);

    engine::Display::OpenError error;
    auto display = engine::Display::Open({"room_layout", false, true, options.width, options.height}, error);
    if (!display) return Fail("cannot draw offscreen: " + error.message, 1);

    if (options.room) return DrawRoom(*display, options, *options.room, options.out);
    if (!options.pictures.empty()) return DrawPictures(*display, options);
    for (int room = 1; room <= game::RoomCount; ++room)
        if (int code =
                DrawRoom(*display, options, room, fs::path(options.all) / ("room" + std::to_string(room) + ".png")))
            return code;
    return 0;
}
