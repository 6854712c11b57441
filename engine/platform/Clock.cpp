/*
 * Turns dates into text and back, moves them by whole days and reads the system's local time. Both
 * parsers walk one position through the text with ReadNumber and ReadChar, stop at the first
 * mismatch, and leave it to Checked to refuse dates that do not exist. A DateTime is six plain
 * numbers with no time zone.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <ctime>

namespace engine {

// Fields are padded with zeros, as in "03/05/2024 07:08:09". That is 19 characters; snprintf cuts
// longer output to fit the buffer.
std::string FormatGeneral(const DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute, t.second);
    return buf;
}

namespace {
// Second 60 is let through because tm_sec can hold a leap second.
std::optional<DateTime> Checked(const DateTime& t) {
    using namespace std::chrono;
    // The plain numbers first: chrono's month and day keep only the low byte of what they are given.
    if (t.year < 0 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 ||
        t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 60)
        return std::nullopt;
    // Then the day must exist in its month (30 April, 29 February of a leap year).
    year_month_day ymd{year{t.year}, month{static_cast<unsigned>(t.month)}, day{static_cast<unsigned>(t.day)}};
    if (!ymd.ok()) return std::nullopt;
    return t;
}

// Reads `minDigits` to `maxDigits` decimal digits at `pos` (no sign, no spaces) and moves past them;
// false when there are fewer, or more digits follow.
bool ReadNumber(std::string_view s, std::size_t& pos, std::size_t minDigits, std::size_t maxDigits, int& out) {
    std::size_t start = pos;
    out = 0;
    while (pos < s.size() && pos - start < maxDigits && s[pos] >= '0' && s[pos] <= '9')
        out = out * 10 + (s[pos++] - '0');
    // Without this look ahead "123" read with a maximum of 2 would pass as 12. The callers ask for
    // at most four digits, so `out` cannot overflow.
    bool moreDigits = pos < s.size() && s[pos] >= '0' && s[pos] <= '9';
    return pos - start >= minDigits && !moreDigits;
}

// The position moves only on a match.
bool ReadChar(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}
} // namespace

std::optional<DateTime> ParseGeneral(std::string_view text) {
    DateTime t;
    std::size_t pos = 0;
    // The && chain reads the fields in text order, and the last test refuses anything after the
    // seconds. "3/5/2024 7:08:09" passes, but a year of "24" does not.
    bool read = ReadNumber(text, pos, 1, 2, t.month) && ReadChar(text, pos, '/') &&
                ReadNumber(text, pos, 1, 2, t.day) && ReadChar(text, pos, '/') && ReadNumber(text, pos, 4, 4, t.year) &&
                ReadChar(text, pos, ' ') && ReadNumber(text, pos, 1, 2, t.hour) && ReadChar(text, pos, ':') &&
                ReadNumber(text, pos, 1, 2, t.minute) && ReadChar(text, pos, ':') &&
                ReadNumber(text, pos, 1, 2, t.second) && pos == text.size();
    if (!read) return std::nullopt;
    return Checked(t);
}

std::optional<DateTime> ParseDateMinute(std::string_view text) {
    DateTime t;
    std::size_t pos = 0;
    // Widths are exact here, so "2024-3-5 07:08" is refused. The seconds keep their default of 0.
    bool read = ReadNumber(text, pos, 4, 4, t.year) && ReadChar(text, pos, '-') &&
                ReadNumber(text, pos, 2, 2, t.month) && ReadChar(text, pos, '-') &&
                ReadNumber(text, pos, 2, 2, t.day) && ReadChar(text, pos, ' ') && ReadNumber(text, pos, 2, 2, t.hour) &&
                ReadChar(text, pos, ':') && ReadNumber(text, pos, 2, 2, t.minute) && pos == text.size();
    if (!read) return std::nullopt;
    return Checked(t);
}

DateTime AddDays(const DateTime& t, int days) {
    using namespace std::chrono;
    // Counting in days lets chrono handle month ends and leap years: 2024-02-28 plus 2 is
    // 2024-03-01. The date passed in must be a real one.
    sys_days d = sys_days{year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)},
                                         day{static_cast<unsigned>(t.day)}}} +
                 std::chrono::days{days};
    year_month_day ymd{d};
    // The time of day is carried over unchanged.
    DateTime out = t;
    out.year = static_cast<int>(ymd.year());
    out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    return out;
}

DateTime ClampToWritable(const DateTime& t) {
    // The whole moment is replaced, not just the year: March of 10000 becomes the last second of
    // 9999.
    if (t.year < 0) return {0, 1, 1, 0, 0, 0};
    if (t.year > 9999) return {9999, 12, 31, 23, 59, 59};
    return t;
}

DateTime SystemClock::Now() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024.
    DateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    return ClampToWritable(t);
}

} // namespace engine
