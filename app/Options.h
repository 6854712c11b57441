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
    // "YYYY-MM-DD HH:MM": the local date and time the game sees, standing still.
    std::string clock;
    // The frame-rate counter in a corner.
    bool fps = false;
    // A PNG of the last frame; headless runs draw it offscreen.
    std::string screenshot;
};

struct ParsedOptions {
    Options options;
    // Set when the program should stop at once (help, or a bad flag) with this code and text.
    std::optional<int> exitCode;
    std::string message;
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);

// Longest run --seconds asks for (whole frames of it must fit the frame counter), and most frames
// or gestures.
inline constexpr double MaxRunSeconds = 10'000'000;
inline constexpr int MaxCount = 2'000'000'000;

// Exit code for bad flags, bad values and missing content.
inline constexpr int ExitUsage = 2;

} // namespace app
