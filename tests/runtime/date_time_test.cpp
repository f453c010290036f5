// SPDX-License-Identifier: MIT
#include "runtime/date_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "runtime/exceptions.h"

namespace {

// Checks the conversions between calendar dates, times of day and the day-number doubles held in
// TDateTime, then the replaceable clock and the step from epoch seconds to local time. Expected
// and decoded parts are plain ints, so the tables can also hold impossible parts such as -1 or
// 65537. Values are decoded by small helpers, and dates are compared as text so that a failure
// prints both in full. The two fixtures put back state that the whole process shares, the clock
// and the TZ variable, after each test.
struct Date {
    int year, month, day;
};

std::string Describe(const Date& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

Date Decoded(TDateTime value) {
    // No case expects 99, so an output that DecodeDate leaves unwritten shows up as a mismatch,
    // even where zeros are expected.
    Word year = 99, month = 99, day = 99;
    DecodeDate(value, year, month, day);
    return {year, month, day};
}

struct Time {
    int hour, minute, second, msec;
};

Time DecodedTime(TDateTime value) {
    // With 99 in place, the NaN and infinity cases that expect 0:00:00.000 pass only if DecodeTime
    // writes those zeros itself.
    Word hour = 99, minute = 99, second = 99, msec = 99;
    DecodeTime(value, hour, minute, second, msec);
    return {hour, minute, second, msec};
}

void ExpectDate(TDateTime value, const Date& expected) {
    const Date actual = Decoded(value);
    EXPECT_EQ(Describe(actual), Describe(expected));
}

void ExpectTime(TDateTime value, const Time& expected) {
    const Time t = DecodedTime(value);
    EXPECT_EQ(t.hour, expected.hour);
    EXPECT_EQ(t.minute, expected.minute);
    EXPECT_EQ(t.second, expected.second);
    EXPECT_EQ(t.msec, expected.msec);
}

TEST(EncodeDate, CountsDaysFromThe30thOfDecember1899) {
    // Day 0 is 30 December 1899, so 31 December is 1 and 1 January 1900 is 2. Dates before it
    // count down through negative numbers.
    const struct {
        Date date;
        double serial;
    } cases[] = {
        {{1899, 12, 30}, 0},       {{1899, 12, 29}, -1},   {{1900, 1, 1}, 2},
        {{2000, 1, 1}, 36526},     {{2024, 3, 20}, 45371}, {{1, 1, 1}, -693593},
        {{9999, 12, 31}, 2958465}, {{1800, 1, 1}, -36522},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.date));
        // An exact comparison of doubles works here because whole numbers of this size have an
        // exact double form.
        EXPECT_EQ(EncodeDate(c.date.year, c.date.month, c.date.day), c.serial);
    }
}

// Walks every day of the calendar: each day number decodes to the day after the
// previous one and encodes back to itself, which pins the month lengths and the
// leap rule for all ten thousand years.
TEST(EncodeDate, EveryDayFromYear1To9999RoundTrips) {
    // Starts on the eve of the first valid day. It is never encoded, and it makes day -693593 pass
    // as a new year, which forces it to decode to 1-1-1.
    Date previous{0, 12, 31};
    for (int serial = -693593; serial <= 2958465; ++serial) {
        const Date date = Decoded(serial);
        // On its own this would let 29 February run on to the 30th. The encode check below rules
        // that out, since EncodeDate throws for a day past the end of its month.
        const bool nextDay = date.year == previous.year && date.month == previous.month &&
                             date.day == previous.day + 1;
        const bool nextMonth = date.year == previous.year && date.month == previous.month + 1 &&
                               date.day == 1 &&
                               previous.day == DaysInMonth(previous.year, previous.month);
        const bool nextYear = date.year == previous.year + 1 && date.month == 1 && date.day == 1 &&
                              previous.month == 12 && previous.day == 31;
        // ASSERT stops at the first broken day. With EXPECT, one wrong month length could report
        // failures for a large part of the 3,652,059 days.
        ASSERT_TRUE(nextDay || nextMonth || nextYear) << serial << ": " << Describe(date);
        ASSERT_EQ(EncodeDate(date.year, date.month, date.day), serial) << Describe(date);
        previous = date;
    }
    EXPECT_EQ(Describe(previous), "9999-12-31");
}

TEST(EncodeDate, FebruaryFollowsTheGregorianLeapRule) {
    // 1900 and 2100 divide by 100 but not by 400, so they are common years, while 1600 and 2000
    // divide by 400 and are leap years.
    const struct {
        int year;
        bool leap;
    } cases[] = {{2024, true},  {2023, false}, {2000, true}, {1900, false},
                 {2100, false}, {1600, true},  {4, true},    {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(IsLeapYear(c.year), c.leap);
        EXPECT_EQ(DaysInMonth(c.year, 2), c.leap ? 29 : 28);
        if (c.leap) {
            ExpectDate(EncodeDate(c.year, 2, 29), {c.year, 2, 29});
        } else {
            EXPECT_THROW(EncodeDate(c.year, 2, 29), EConvertError);
        }
    }
    // A month outside 1 to 12 has 0 days here and raises nothing, unlike EncodeDate, which throws
    // for it.
    EXPECT_EQ(DaysInMonth(2024, 0), 0);
    EXPECT_EQ(DaysInMonth(2024, 13), 0);
}

TEST(EncodeDate, RejectsEveryImpossibleDateWithTheDateEncodeMessage) {
    // The large values catch parts that are cut to 16 bits before they are checked: 65537 would
    // become 1, and 2024-1-65537 would pass as 1 January 2024.
    const Date cases[] = {
        {0, 1, 1},     {10000, 1, 1}, {-1, 1, 1},    {65536, 1, 1},    {2024, 0, 1},
        {2024, 13, 1}, {2024, -1, 1}, {2024, 1, 0},  {2024, 1, 32},    {2024, 4, 31},
        {2024, 6, 31}, {2024, 2, 30}, {2023, 2, 29}, {2024, 1, 65537}, {2024, 65537, 1},
    };
    for (const Date& c : cases) {
        SCOPED_TRACE(Describe(c));
        // The exception is caught by hand because its text is checked too, which EXPECT_THROW
        // cannot do. ADD_FAILURE is reached only when EncodeDate returns normally.
        try {
            EncodeDate(c.year, c.month, c.day);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    }
}

TEST(EncodeTime, RejectsPartsOutOfRange) {
    // Each case puts one part a single step outside its range and leaves the others at 0, so no
    // other part can be the cause of the exception.
    const Time cases[] = {{24, 0, 0, 0},   {0, 60, 0, 0}, {0, 0, 60, 0},
                          {0, 0, 0, 1000}, {-1, 0, 0, 0}, {0, 0, 0, -1}};
    for (const Time& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute) + ":" +
                     std::to_string(c.second) + "." + std::to_string(c.msec));
        EXPECT_THROW(EncodeTime(c.hour, c.minute, c.second, c.msec), EConvertError);
    }
}

// A time of day added to a date loses bits of its fraction, so a whole second
// can land a hair below itself; it must still decode as that second, on dates
// near and far from day 0 and before it.
TEST(DecodeTime, EverySecondOfTheDayDecodesExactlyOnAnyDate) {
    const double dates[] = {0, EncodeDate(2024, 3, 20), EncodeDate(9999, 12, 31),
                            EncodeDate(1, 1, 1)};
    for (const double date : dates) {
        SCOPED_TRACE(date);
        for (int second = 0; second < 86400; ++second) {
            // Millisecond 0 shows a value that slips back into the previous second, and 999 one
            // that is rounded up into the next.
            for (const int msec : {0, 999}) {
                // The time must be moved away from zero on negative dates. For 1 January of year 1
                // at 6:00 that is -693593 - 0.25 = -693593.25; adding would give -693592.75, which
                // is 18:00 on 2 January.
                const TDateTime value =
                    date < 0
                        ? date - EncodeTime(second / 3600, second / 60 % 60, second % 60, msec)
                        : date + EncodeTime(second / 3600, second / 60 % 60, second % 60, msec);
                const Time t = DecodedTime(value);
                ASSERT_EQ(t.hour * 3600 + t.minute * 60 + t.second, second) << msec;
                ASSERT_EQ(t.msec, msec);
                // The date has to stay put as well, even at 23:59:59.999, where the smallest
                // upward rounding would reach the next day.
                ASSERT_EQ(Describe(Decoded(value)), Describe(Decoded(date)));
            }
        }
    }
}

TEST(DecodeTime, CutsMillisecondsInsteadOfRounding) {
    const TDateTime value = EncodeDate(2024, 3, 20) + EncodeTime(14, 5, 9, 999);
    ExpectTime(value, {14, 5, 9, 999});
    // The last millisecond of a year is the costliest place to round: it would carry through every
    // part and give midnight on 1 January 2025.
    ExpectTime(EncodeDate(2024, 12, 31) + EncodeTime(23, 59, 59, 999), {23, 59, 59, 999});
    ExpectDate(EncodeDate(2024, 12, 31) + EncodeTime(23, 59, 59, 999), {2024, 12, 31});
}

// Before day 0 the whole part counts back and the fraction still counts forward
// from midnight: -1.25 is 29 December 1899, 6:00.
TEST(DecodeDate, NegativeValuesKeepTheirTimeOfDayForward) {
    ExpectDate(-1.25, {1899, 12, 29});
    ExpectTime(-1.25, {6, 0, 0, 0});
    // The whole part of -0.75 is zero, so this is still day 0, at 18:00. It names the same moment
    // as +0.75.
    ExpectDate(-0.75, {1899, 12, 30});
    ExpectTime(-0.75, {18, 0, 0, 0});
    // Rounding down would give -36523, which is 31 December 1799. The whole part has to be cut
    // towards zero to stay on 1 January 1800, at noon.
    ExpectDate(-36522.5, {1800, 1, 1});
    ExpectTime(-36522.5, {12, 0, 0, 0});
}

TEST(DecodeDate, ValuesOutsideTheCalendarDecodeAsZeros) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 2958466 and -693594 lie one day beyond either end of the calendar. Values such as 1e300 fit
    // no integer type, and converting them to one is undefined in C++, so the range has to be
    // settled on the double itself.
    const double cases[] = {
        nan,     inf,     -inf, 1e300, -1e300, std::numeric_limits<double>::max(),
        2958466, -693594, 1e7,  -1e7};
    for (const double value : cases) {
        SCOPED_TRACE(value);
        // Valid years start at 1 and valid weekdays run from 1 to 7, so zeros cannot be mistaken
        // for a real result.
        ExpectDate(value, {0, 0, 0});
        EXPECT_EQ(DayOfWeek(value), 0);
    }
    ExpectTime(nan, {0, 0, 0, 0});
    ExpectTime(inf, {0, 0, 0, 0});
    // The limits apply to the whole day, not to the bare number. -693593.5 is less than the first
    // day number, yet it is noon on that first day.
    ExpectDate(2958465.999, {9999, 12, 31});
    ExpectDate(-693593.5, {1, 1, 1});
}

TEST(DayOfWeek, CountsFromSundayAsOne) {
    // Day 0 is a Saturday, 7, and the day after it a Sunday, 1. Dates before day 0 are covered
    // because the C++ remainder of a negative number is not positive: -1 % 7 is -1, not 6.
    const struct {
        Date date;
        int dayOfWeek;
    } cases[] = {
        {{1899, 12, 30}, 7}, {{1899, 12, 31}, 1}, {{1899, 12, 29}, 6}, {{2024, 3, 20}, 4},
        {{1, 1, 1}, 2},      {{9999, 12, 31}, 6}, {{1800, 1, 1}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.date));
        const TDateTime date = EncodeDate(c.date.year, c.date.month, c.date.day);
        EXPECT_EQ(DayOfWeek(date), c.dayOfWeek);
        // A time of day must not change the weekday. It is subtracted before day 0, where the
        // fraction points away from zero.
        EXPECT_EQ(DayOfWeek(date + (date < 0 ? -0.75 : 0.75)), c.dayOfWeek);
    }
}

class ClockTest : public ::testing::Test {
protected:
    // The clock is shared by the process, so an empty function is set to bring the real one back;
    // otherwise later tests would still read the fixed time.
    void TearDown() override { SetClock({}); }
};

TEST_F(ClockTest, NowReadsTheReplacedClockUntilItIsRestored) {
    const TDateTime fixed = EncodeDate(2024, 3, 20) + EncodeTime(14, 5, 9, 0);
    // The lambda holds its own copy of the value, so it does not depend on the local variable
    // staying alive.
    SetClock([fixed] { return fixed; });
    EXPECT_EQ(Now(), fixed);

    SetClock({});
    // The local clock is within a day of UTC, counted from 1899-12-30.
    const auto utcDays = std::chrono::duration<double, std::ratio<86400>>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count() +
                         25569;
    // Zone offsets stay within 14 hours of UTC, so one day of tolerance lets this pass in every
    // zone.
    EXPECT_NEAR(Now(), utcDays, 1.0);
}

// The conversion the local clock goes through, over the whole range of dates,
// in zones given as POSIX rules so that no time-zone data is needed.
class SystemTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The text is copied because a later setenv may invalidate the pointer that getenv
        // returned. When TZ is not set, saved_ stays empty and TearDown removes the variable
        // again.
        if (const char* tz = std::getenv("TZ")) {
            saved_ = tz;
        }
    }
    void TearDown() override {
        if (saved_.empty()) {
            unsetenv("TZ");
        } else {
            setenv("TZ", saved_.c_str(), 1);
        }
        // Restoring the variable is not enough: tzset makes the C library take up the zone again
        // for the tests that follow.
        tzset();
    }
    // POSIX rules count the offset westwards, so "JST-9" is nine hours ahead of UTC and "XST+9"
    // nine hours behind.
    static void UseZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::string saved_;
};

TEST_F(SystemTimeTest, EveryMomentFromYear1To9999IsExact) {
    struct Case {
        const char* zone;
        std::time_t seconds;
        long nanoseconds;
        Date date;
        Time time;
    };
    // As a worked case, day 0 starts at -25569 * 86400 = -2,209,161,600 seconds. -2,209,183,200 is
    // six hours earlier, so it is 18:00 on 29 December, and its value is about -1.75.
    const Case cases[] = {
        {"UTC0", 253'402'300'799, 999'999'999, {9999, 12, 31}, {23, 59, 59, 999}},
        {"UTC0", -62'135'596'800, 0, {1, 1, 1}, {0, 0, 0, 0}},
        {"UTC0", -62'121'290'091, 250'000'000, {1, 6, 15}, {14, 5, 9, 250}},
        // Just past what 64-bit nanoseconds since 1970 can count, both ways.
        {"UTC0", 9'223'372'800, 1'000'000, {2262, 4, 12}, {0, 0, 0, 1}},
        {"UTC0", -9'223'372'800, 0, {1677, 9, 21}, {0, 0, 0, 0}},
        // Before 30 December 1899 the value counts days back, the time forward.
        {"UTC0", -2'209'183'200, 500'000'000, {1899, 12, 29}, {18, 0, 0, 500}},
        // The zone moves the first and last moments into range.
        {"JST-9", -62'135'596'800 - 9 * 3600, 0, {1, 1, 1}, {0, 0, 0, 0}},
        {"XST+9", 253'402'300'799 + 9 * 3600, 0, {9999, 12, 31}, {23, 59, 59, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.seconds));
        UseZone(c.zone);
        const TDateTime value = LocalDateTimeOf(c.seconds, c.nanoseconds);
        EXPECT_EQ(Describe(Decoded(value)), Describe(c.date));
        const Time t = DecodedTime(value);
        // Comparing the four parts as one vector prints the whole time when any of them is wrong.
        EXPECT_EQ(std::vector<int>({t.hour, t.minute, t.second, t.msec}),
                  std::vector<int>({c.time.hour, c.time.minute, c.time.second, c.time.msec}));
    }
}

TEST_F(SystemTimeTest, MomentsOutsideTheDatesAreRefused) {
    struct Case {
        const char* zone;
        std::time_t seconds;
        long nanoseconds;
    };
    // The range is judged on local time, so a second that is valid in UTC can fail in a zone ahead
    // of it. The last two cases show that nanoseconds must lie between 0 and 999,999,999: a full
    // second is not carried over and -1 is not borrowed.
    const Case cases[] = {
        {"UTC0", 253'402'300'800, 0},   // 10000-01-01
        {"UTC0", -62'135'596'801, 0},   // the last second of year 0
        {"JST-9", 253'402'300'799, 0},  // 10000-01-01 in Tokyo
        {"UTC0", std::numeric_limits<std::time_t>::max(), 0},
        {"UTC0", std::numeric_limits<std::time_t>::min(), 0},
        {"UTC0", 0, 1'000'000'000},
        {"UTC0", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.seconds) + " " +
                     std::to_string(c.nanoseconds));
        UseZone(c.zone);
        EXPECT_THROW(LocalDateTimeOf(c.seconds, c.nanoseconds), EConvertError);
    }
}

}  // namespace
