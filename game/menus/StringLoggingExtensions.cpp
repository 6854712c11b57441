/*
 * Builds log texts by putting an opening and a closing markup tag around a message; the message
 * itself goes in unchanged.
 */
#include "game/menus/StringLoggingExtensions.h"

namespace game {

namespace {
// Indexed by the value of Colors, so the order must match the enum: Colors::blue is 2 and finds
// "blue". A new colour needs the same place in both.
constexpr std::array<std::string_view, 21> ColorNames{
    "aqua",    "black",  "blue", "brown", "cyan",   "darkblue", "fuchsia", "green", "grey",  "lightblue", "lime",
    "magenta", "maroon", "navy", "olive", "purple", "red",      "silver",  "teal",  "white", "yellow"};

std::string Wrap(std::string_view open, std::string_view message, std::string_view close) {
    std::string out(open);
    out += message;
    out += close;
    return out;
}
} // namespace

std::string_view StringLoggingExtensions::Name(Colors color) { return ColorNames[static_cast<size_t>(color)]; }

std::string StringLoggingExtensions::Colored(std::string_view message, Colors color) {
    return Colored(message, Name(color));
}

// The code goes into the tag as given, so it need not be a name from ColorNames.
std::string StringLoggingExtensions::Colored(std::string_view message, std::string_view colorCode) {
    return Wrap("<color=" + std::string(colorCode) + ">", message, "</color>");
}

std::string StringLoggingExtensions::Sized(std::string_view message, int size) {
    return Wrap("<size=" + std::to_string(size) + ">", message, "</size>");
}

std::string StringLoggingExtensions::Bold(std::string_view message) { return Wrap("<b>", message, "</b>"); }
std::string StringLoggingExtensions::Italics(std::string_view message) { return Wrap("<i>", message, "</i>"); }

} // namespace game
