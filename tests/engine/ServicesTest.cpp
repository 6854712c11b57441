/*
 * Checks the engine's random numbers, log, date texts and clocks on their own, without starting a
 * game. The date tests send values through formatting and parsing and compare them with the start
 * value, and feed the parsers near-miss texts that must give no date. The log is shared by the
 * whole process, so its test clears it first and turns the console back on at the end.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Clock.h"

namespace tidytest {
namespace {

TEST(RandomTest, SeedReplaysTheSequenceAndRangesStayInBounds) {
    engine::Random a(42), b(42);
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) {
        int x = a.Range(0, 3);
        // Both generators must be drawn in step: one extra draw from either would shift its
        // sequence and break the comparison.
        EXPECT_EQ(x, b.Range(0, 3));
        ++seen[x];
    }
    EXPECT_EQ(seen.size(), 3u);
    // 3000 draws over three values average 1000 each, so a floor of 800 leaves ample room for
    // chance but catches a lopsided range.
    for (auto& [value, n] : seen) EXPECT_GT(n, 800) << value;
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its start";
    // The upper end is excluded, so -1 is the only value this range can give.
    EXPECT_EQ(a.Range(-1, 0), -1);
}

TEST(LogTest, LinesAreKeptWithTheirLevels) {
    engine::Log::SetConsoleEnabled(false);
    engine::Log::Clear();
    engine::Log::Info("##SCALE BG=> 1");
    engine::Log::Warning("Video was skipped - Do NOT reward the player");
    engine::Log::Error("Video failed to show");
    // Stops the test on a wrong count, because the next line indexes the second entry.
    ASSERT_EQ(engine::Log::Lines().size(), 3u);
    EXPECT_EQ(engine::Log::Lines()[1].level, engine::LogLevel::Warning);
    EXPECT_TRUE(engine::Log::Contains("##SCALE BG=> 1"));
    EXPECT_EQ(engine::Log::Count("Video failed to show"), 1);
    engine::Log::SetConsoleEnabled(true);
}

TEST(ClockTest, GeneralTextFormRoundTripsAndDaysCrossMonthsAndYears) {
    engine::DateTime t{2026, 12, 31, 23, 59, 58};
    EXPECT_EQ(engine::FormatGeneral(t), "12/31/2026 23:59:58");
    EXPECT_EQ(engine::ParseGeneral("12/31/2026 23:59:58"), t);
    // Month and hour may have one digit when read, though FormatGeneral is only expected to write
    // two here. 2028 is a leap year, so February 29 exists.
    EXPECT_EQ(engine::ParseGeneral("2/29/2028 7:05:00"), (engine::DateTime{2028, 2, 29, 7, 5, 0}));
    for (const char* unreadable : {
             "31/12/2026 23:59:58", // month 31
             "garbage",
             "",
             "02/30/2026 10:00:00",
             "04/31/2026 10:00:00",
             "02/29/2027 10:00:00", // not a leap year
             "00/10/2026 10:00:00",
             "01/00/2026 10:00:00",
             "257/01/2026 10:00:00", // 257 would pass as 1 where only its low byte counts
             "01/257/2026 10:00:00",
             "01/01/99999999999 10:00:00", // too long for an int
             "01/01/26 10:00:00",
             "-1/01/2026 10:00:00",
             " 01/01/2026 10:00:00",
             "01/01/2026 24:00:00",
             "01/01/2026 10:60:00",
             "01/01/2026 10:00:61",
             "01/01/2026 10:00:00 ",
             "01/01/2026 10:00",
         })
        EXPECT_FALSE(engine::ParseGeneral(unreadable)) << "'" << unreadable << "'";
    // One day after 12/31/2026 carries through day, month and year at once, giving 1/1/2027.
    engine::DateTime next = engine::AddDays(t, 1);
    EXPECT_EQ(next.year, 2027);
    EXPECT_EQ(next.month, 1);
    EXPECT_EQ(next.day, 1);
    EXPECT_EQ(engine::AddDays({2028, 3, 1}, -1).day, 29) << "leap year";

    engine::ManualClock clock(t);
    clock.Set(next);
    EXPECT_EQ(clock.Now(), next);
}

// A testers' moment is exact digits; a clock beyond the years the text form holds is kept at its edge,
// so that the visit it stores reads back at the next start.
TEST(ClockTest, CommandLineMomentsAreExactAndEveryClockReadingCanBeStoredAndReadBack) {
    EXPECT_EQ(engine::ParseDateMinute("2026-01-02 03:04"), (engine::DateTime{2026, 1, 2, 3, 4, 0}));
    // Number readers in the style of scanf accept signs and leading blanks. The first two texts
    // keep the right length of 16 characters, so a length check alone would not turn them away.
    for (const char* bad : {"+026-01-01 10:00", "2026- 1- 1  1: 1", "2026-1-01 10:00", "2026-01-01 10:00 ",
                            "-026-01-01 10:00", "2026-01-01T10:00"})
        EXPECT_FALSE(engine::ParseDateMinute(bad)) << "'" << bad << "'";
    for (engine::DateTime t : {engine::DateTime{10000, 1, 1, 0, 0, 0}, engine::DateTime{-5, 6, 1, 12, 0, 0},
                               engine::DateTime{2026, 5, 4, 3, 2, 1}}) {
        engine::DateTime kept = engine::ClampToWritable(t);
        EXPECT_EQ(engine::ParseGeneral(engine::FormatGeneral(kept)), kept) << t.year;
    }
    // The loop above would also pass if clamping changed a date that needs no change; this pins
    // that such a date comes back as it was.
    EXPECT_EQ(engine::ClampToWritable({2026, 5, 4, 3, 2, 1}), (engine::DateTime{2026, 5, 4, 3, 2, 1}));
}

} // namespace
} // namespace tidytest
