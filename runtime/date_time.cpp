// SPDX-License-Identifier: MIT
#include "runtime/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <utility>

#include "runtime/exceptions.h"

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr std::int64_t kMsPerDay = 86'400'000;
constexpr sys_days kEpoch = std::chrono::year{1899} / 12 / 30;

// Day numbers of 1 January 0001 and 31 December 9999.
constexpr std::int64_t kFirstDay = -693'593;
constexpr std::int64_t kLastDay = 2'958'465;

// Beyond this many days no value can hold a valid date, and below it the
// product with kMsPerDay stays exact enough for whole milliseconds.
constexpr double kMaxSplitDays = 1e7;

struct DayAndTime {
    std::int64_t day = 0;
    std::int64_t msOfDay = 0;
    bool dayValid = false;
};

// Rounds to whole milliseconds before splitting, so that binary fractions such
// as 14:05:09.000 do not decode as 14:05:08.999. A negative value counts its
// days backwards but its time of day forwards, as the platform does.
DayAndTime Split(TDateTime value) {
    if (!std::isfinite(value)) {
        return {};
    }
    const double magnitude = std::fabs(value);
    if (magnitude > kMaxSplitDays) {
        double whole = 0;
        const double fraction = std::modf(magnitude, &whole);
        return {0, std::llround(fraction * kMsPerDay) % kMsPerDay, false};
    }
    const std::int64_t total = std::llround(magnitude * kMsPerDay);
    const std::int64_t day = (value < 0 ? -1 : 1) * (total / kMsPerDay);
    return {day, total % kMsPerDay, day >= kFirstDay && day <= kLastDay};
}

const std::string kDateEncodeError = "Invalid argument to date encode";
const std::string kTimeEncodeError = "Invalid argument to time encode";

// Read as whole seconds and nanoseconds apart: a single 64-bit count of
// nanoseconds reaches only the years 1678 to 2262.
TDateTime LocalClock() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return LocalDateTimeOf(now.tv_sec, now.tv_nsec);
}

ClockSource& Clock() {
    static ClockSource clock;
    return clock;
}

}  // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

TDateTime EncodeDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month)) {
        throw EConvertError(kDateEncodeError);
    }
    const year_month_day date{std::chrono::year{year},
                              std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    return static_cast<TDateTime>((sys_days{date} - kEpoch).count());
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        msec < 0 || msec > 999) {
        throw EConvertError(kTimeEncodeError);
    }
    const std::int64_t ms = ((hour * 60LL + minute) * 60 + second) * 1000 + msec;
    return static_cast<TDateTime>(ms) / kMsPerDay;
}

// A value outside 1 January 0001 .. 31 December 9999 (NaN and infinities
// included) decodes as 0-0-0, which no valid date has.
void DecodeDate(TDateTime value, Word& year, Word& month, Word& day) {
    const DayAndTime split = Split(value);
    if (!split.dayValid) {
        year = month = day = 0;
        return;
    }
    const year_month_day date{kEpoch + days{split.day}};
    year = static_cast<Word>(static_cast<int>(date.year()));
    month = static_cast<Word>(static_cast<unsigned>(date.month()));
    day = static_cast<Word>(static_cast<unsigned>(date.day()));
}

void DecodeTime(TDateTime value, Word& hour, Word& minute, Word& second, Word& msec) {
    const std::int64_t ms = Split(value).msOfDay;
    hour = static_cast<Word>(ms / 3'600'000);
    minute = static_cast<Word>(ms / 60'000 % 60);
    second = static_cast<Word>(ms / 1000 % 60);
    msec = static_cast<Word>(ms % 1000);
}

// 0 for a value without a valid date.
int DayOfWeek(TDateTime value) {
    const DayAndTime split = Split(value);
    if (!split.dayValid) {
        return 0;
    }
    // Day 0, 30 December 1899, was a Saturday.
    return static_cast<int>(((split.day + 6) % 7 + 7) % 7) + 1;
}

TDateTime LocalDateTimeOf(std::time_t seconds, long nanoseconds) {
    std::tm local{};
    if (nanoseconds < 0 || nanoseconds > 999'999'999 || localtime_r(&seconds, &local) == nullptr) {
        throw EConvertError(kDateEncodeError);
    }
    // Compared before 1900 is added, which a far-off year would overflow.
    if (local.tm_year < 1 - 1900 || local.tm_year > 9999 - 1900) {
        throw EConvertError(kDateEncodeError);
    }
    // A leap second shows as :60; keep it inside the minute.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    const TDateTime date = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const TDateTime time =
        EncodeTime(local.tm_hour, local.tm_min, second, static_cast<int>(nanoseconds / 1'000'000));
    // Before 30 December 1899 the days count back but the time of day forward.
    return date < 0 ? date - time : date + time;
}

TDateTime Now() {
    return Clock() ? Clock()() : LocalClock();
}

void SetClock(ClockSource clock) {
    Clock() = std::move(clock);
}
