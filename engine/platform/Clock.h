// The local clock, with a manual one that tests set and move.
// Dates are written in one general text form, "MM/dd/yyyy HH:mm:ss", and read back by parsing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

std::string FormatGeneral(const DateTime& t);
// Reads the general form back (fields of one or two digits, a year of four); nothing when the text is
// not in that form or not a real date and time.
std::optional<DateTime> ParseGeneral(std::string_view text);
// "YYYY-MM-DD HH:MM", as testers write a moment on the command line; nothing when it is not a
// real date and time.
std::optional<DateTime> ParseDateMinute(std::string_view text);
// A moment outside the years 0 to 9999, which the general form cannot hold, as the nearest one inside.
DateTime ClampToWritable(const DateTime& t);
// The same moment moved by whole days (negative: back), across months and years.
DateTime AddDays(const DateTime& t, int days);

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
};

class SystemClock : public Clock {
public:
    DateTime Now() const override;
};

class ManualClock : public Clock {
public:
    explicit ManualClock(DateTime start) : now_(start) {}
    DateTime Now() const override { return now_; }
    void Set(DateTime t) { now_ = t; }

private:
    DateTime now_;
};

} // namespace engine
