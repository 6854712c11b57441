// The command line of tidyrooms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool checkContent = false;
    bool autoplay = false;
    int monkeyEvents = 0;
    std::optional<int> room;
    std::optional<double> seconds;
    std::optional<int> frames;
    std::optional<uint64_t> seed;
    std::string saveDir;
    std::string assetsDir;
    std::string scriptFile;
    std::string dumpFile;
    std::vector<std::string> settings; // KEY=VALUE
    std::string adsFill;               // always | never | a probability
    bool fullscreen = false;
    // "software" or "accelerated": the window's renderer, instead of the one the display suits.
    std::string renderer;
    // The window's size in points ("--window 844x390"); 0 x 0: the usual size. Headless runs are
    // laid out for it and draw their screenshot at it.
    int windowWidth = 0, windowHeight = 0;
    // "YYYY-MM-DD HH:MM": the local date and time the game sees, standing still.
    std::string clock;
    // The frame-rate counter in a corner.
    bool fps = false;
    // A PNG of the last frame; headless runs draw it offscreen.
    std::string screenshot;
    // The run recorded to this file at its end (a replay); a recording played back instead of a player.
    std::string recordFile;
    std::string replayFile;
    // The language the game's texts are shown in ("de"); empty: the player's choice or the system's.
    std::string language;
};

struct ParsedOptions {
    Options options;
    // Set when the program should stop at once (help, or a bad flag) with this code and text.
    std::optional<int> exitCode;
    std::string message;
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);

// "844x390" into a width and a height, each 16 to 8192; false for anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height);

// Longest run --seconds asks for (whole frames of it must fit the frame counter), and most frames
// or gestures.
inline constexpr double MaxRunSeconds = 10'000'000;
inline constexpr int MaxCount = 2'000'000'000;

// Exit code for bad flags, bad values and missing content.
inline constexpr int ExitUsage = 2;

} // namespace app
