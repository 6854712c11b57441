// Log texts wrapped in rich-text markup (colour, size, bold, italics); the log shows the colours
// on a terminal and strips the markup elsewhere.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game {

enum class Colors {
    aqua,
    black,
    blue,
    brown,
    cyan,
    darkblue,
    fuchsia,
    green,
    grey,
    lightblue,
    lime,
    magenta,
    maroon,
    navy,
    olive,
    purple,
    red,
    silver,
    teal,
    white,
    yellow
};

class StringLoggingExtensions {
public:
    static std::string Colored(std::string_view message, Colors color);
    static std::string Colored(std::string_view message, std::string_view colorCode);
    static std::string Sized(std::string_view message, int size);
    static std::string Bold(std::string_view message);
    static std::string Italics(std::string_view message);
    static std::string_view Name(Colors color);
};

} // namespace game
