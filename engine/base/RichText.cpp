/*
 * Converts rich-text markup either to terminal escape codes or to plain text. Convert walks the
 * text once and asks ReadTag at each '<' whether a known tag starts there; if not, the character
 * is copied as it stands. Opening tags go on a list, and a closing tag removes the latest one of
 * its kind, so tags may overlap without being properly nested. Both public functions share this
 * walk and differ only in whether codes are written.
 */
#include "engine/base/RichText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

namespace engine {
namespace {

struct NamedColour {
    std::string_view name;
    int rgb;
};
constexpr std::array<NamedColour, 21> Colours{
    {{"aqua", 0x00ffff},     {"black", 0x000000},   {"blue", 0x0000ff},   {"brown", 0xa52a2a}, {"cyan", 0x00ffff},
     {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},  {"grey", 0x808080},  {"lightblue", 0xadd8e6},
     {"lime", 0x00ff00},     {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},  {"olive", 0x808000},
     {"purple", 0x800080},   {"red", 0xff0000},     {"silver", 0xc0c0c0}, {"teal", 0x008080},  {"white", 0xffffff},
     {"yellow", 0xffff00}}};

// Names match in lower case only, while hex digits may be in either case. No value means the whole
// tag is left in the text as ordinary characters.
std::optional<int> ColourValue(std::string_view v) {
    for (const auto& c : Colours)
        if (c.name == v) return c.rgb;
    if (v.size() == 7 && v[0] == '#') {
        int rgb = 0;
        for (char ch : v.substr(1)) {
            int d = ch >= '0' && ch <= '9'   ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                             : -1;
            if (d < 0) return std::nullopt;
            // Each digit shifts the earlier ones up by four bits, so "#ff8000" ends as 0xff8000.
            rgb = rgb * 16 + d;
        }
        return rgb;
    }
    return std::nullopt;
}

bool IsNumber(std::string_view v) {
    if (v.empty()) return false;
    for (char ch : v)
        if (ch < '0' || ch > '9') return false;
    return true;
}

// One tag at the start of the text: its length, whether it closes, its kind and its terminal code.
struct Tag {
    // Counts both angle brackets, so "<b>" has length 3 and Convert can step over the tag by
    // adding it.
    size_t length = 0;
    bool closing = false;
    char kind = 0; // 'c' colour, 's' size, 'b' bold, 'i' italics
    // Empty for size tags and closing tags, which write no code of their own.
    std::string code;
};

std::optional<Tag> ReadTag(std::string_view s) {
    if (s.empty() || s[0] != '<') return std::nullopt;
    size_t end = s.find('>');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view inner = s.substr(1, end - 1);
    Tag tag;
    tag.length = end + 1;
    if (!inner.empty() && inner[0] == '/') {
        tag.closing = true;
        inner.remove_prefix(1);
        if (inner == "color") tag.kind = 'c';
        else if (inner == "size") tag.kind = 's';
        else if (inner == "b") tag.kind = 'b';
        else if (inner == "i") tag.kind = 'i';
        else return std::nullopt;
        return tag;
    }
    if (inner == "b") {
        tag.kind = 'b';
        tag.code = "\x1b[1m";
    } else if (inner == "i") {
        tag.kind = 'i';
        tag.code = "\x1b[3m";
    } else if (inner.starts_with("color=")) {
        auto rgb = ColourValue(inner.substr(6));
        if (!rgb) return std::nullopt;
        char buf[32];
        // Red, 0xff0000, gives the parts 255, 0 and 0. The longest code has 19 characters, well
        // within the buffer.
        std::snprintf(buf, sizeof buf, "\x1b[38;2;%d;%d;%dm", (*rgb >> 16) & 0xff, (*rgb >> 8) & 0xff, *rgb & 0xff);
        tag.kind = 'c';
        tag.code = buf;
    } else if (inner.starts_with("size=") && IsNumber(inner.substr(5))) {
        tag.kind = 's'; // a terminal has one size
    } else {
        return std::nullopt;
    }
    return tag;
}

std::string Convert(std::string_view text, bool terminal) {
    std::string out;
    std::vector<Tag> open;
    for (size_t i = 0; i < text.size();) {
        auto tag = text[i] == '<' ? ReadTag(text.substr(i)) : std::nullopt;
        if (!tag) {
            out += text[i++];
            continue;
        }
        // From here the tag is consumed, so a closing tag with no open partner vanishes from the
        // output.
        i += tag->length;
        if (!tag->closing) {
            if (terminal) out += tag->code;
            open.push_back(*tag);
            continue;
        }
        // Close the innermost open tag of that kind; what is still open is set again.
        for (size_t k = open.size(); k-- > 0;)
            if (open[k].kind == tag->kind) {
                bool styled = !open[k].code.empty();
                open.erase(open.begin() + static_cast<long>(k));
                if (terminal && styled) {
                    // The reset clears every style at once, so the remaining ones are written
                    // again in their opening order. In "<color=red>a<b>b</b>c" the reset after b
                    // is followed by the red code, and c stays red.
                    out += "\x1b[0m";
                    for (const Tag& t : open) out += t.code;
                }
                break;
            }
    }
    // Tags left open at the end must not colour whatever the terminal prints next.
    if (terminal && std::any_of(open.begin(), open.end(), [](const Tag& t) { return !t.code.empty(); }))
        out += "\x1b[0m";
    return out;
}

} // namespace

std::string RichTextToTerminal(std::string_view text) { return Convert(text, true); }
std::string StripRichText(std::string_view text) { return Convert(text, false); }

} // namespace engine
