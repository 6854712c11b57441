/*
 * Turns untrusted text into JSON values and checks numbers before they are narrowed. ParseJsonText
 * scans for NUL bytes and nesting depth first, then runs the parser and turns its exceptions into
 * an Error. The UTF-8 functions walk the text with SequenceLength, which accepts or refuses one
 * sequence at a time. IsIntNumber has to pass before ToInt is called, since ToInt casts without a
 * check.
 */
#include "engine/base/JsonText.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace engine {
namespace {

// Deepest nesting of lists and objects in the text, strings skipped; stops counting past the limit.
bool NestedTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxJsonDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Length of the UTF-8 sequence starting at text[i], 0 when it is not a valid one.
size_t SequenceLength(std::string_view text, size_t i) {
    // Past the end this reads 0, which fails the continuation test below, so a sequence cut off by
    // the end of the text is invalid.
    auto byte = [&](size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u; };
    unsigned c = byte(i);
    if (c < 0x80) return 1;
    size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    unsigned second = byte(i + 1);
    if (c == 0xE0 && second < 0xA0) return 0; // overlong
    if (c == 0xED && second > 0x9F) return 0; // surrogates
    if (c == 0xF0 && second < 0x90) return 0; // overlong
    if (c == 0xF4 && second > 0x8F) return 0; // beyond U+10FFFF
    return n;
}

} // namespace

Result<nlohmann::json> ParseJsonText(std::string_view text) {
    // The reader takes a NUL byte for the end of the text and would accept whatever follows it.
    if (size_t nul = text.find('\0'); nul != std::string_view::npos)
        return Error{"a NUL byte at offset " + std::to_string(nul) + " (JSON text holds none)"};
    // This runs before the parser, so a value nested too deep is never built.
    if (NestedTooDeep(text))
        return Error{"lists and objects nested more than " + std::to_string(MaxJsonDepth) + " deep"};
    // The parser's message can quote bytes of the bad input, so it is made valid UTF-8 as well.
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) { return Error{ValidUtf8(e.what())}; }
}

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = SequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ValidUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t n = SequenceLength(text, i);
        if (n == 0) {
            out += '?';
            // Moves on by one byte only, so a valid character right after a broken one is kept: C3
            // 41 becomes "?A".
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

bool IsFloatNumber(const nlohmann::json& j) {
    if (!j.is_number()) return false;
    double v = j.get<double>();
    return std::isfinite(v) && std::fabs(v) <= FLT_MAX;
}

bool IsIntNumber(const nlohmann::json& j) {
    // Unsigned values are tested first because is_number_integer() is true for them too, and
    // reading 18446744073709551615 as long long would give -1.
    if (j.is_number_unsigned()) return j.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX);
    if (j.is_number_integer()) {
        auto v = j.get<long long>();
        return v >= INT_MIN && v <= INT_MAX;
    }
    if (j.is_number_float()) {
        double v = j.get<double>();
        // 3.0 passes and 3.5 fails; the range test keeps the cast in ToInt defined.
        return std::isfinite(v) && v == std::floor(v) && v >= INT_MIN && v <= INT_MAX;
    }
    return false;
}

int ToInt(const nlohmann::json& j) {
    if (j.is_number_float()) return static_cast<int>(j.get<double>());
    return static_cast<int>(j.get<long long>());
}

} // namespace engine
