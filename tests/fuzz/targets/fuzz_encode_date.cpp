// SPDX-License-Identifier: MIT
// EncodeDate on any year, month and day: it must refuse exactly the impossible
// dates (Gregorian, years 1 to 9999) with EConvertError "Invalid argument to
// date encode", and a date it accepts must decode to itself, fall on the right
// weekday and lie one day after the day before it. DecodeDate, DecodeTime and
// DayOfWeek must take any value, NaN and infinities included.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "runtime/date_time.h"
#include "runtime/exceptions.h"

namespace {

bool Leap(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool Valid(std::int64_t year, std::int64_t month, std::int64_t day) {
    static const int kLength[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) {
        return false;
    }
    return day <= kLength[month - 1] + (month == 2 && Leap(year) ? 1 : 0);
}

[[noreturn]] void Fail(int year, int month, int day, const char* what) {
    std::fprintf(stderr, "EncodeDate(%d, %d, %d): %s\n", year, month, day, what);
    std::abort();
}

void DecodeAnything(double value) {
    Word year = 0;
    Word month = 0;
    Word day = 0;
    Word hour = 0;
    Word minute = 0;
    Word second = 0;
    Word msec = 0;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
    if (hour > 23 || minute > 59 || second > 59 || msec > 999) {
        std::fprintf(stderr, "DecodeTime(%a) gave %d:%d:%d.%d\n", value, hour, minute, second,
                     msec);
        std::abort();
    }
    DayOfWeek(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    // Mostly near the valid ranges, where the edges are; sometimes anything.
    const bool wide = data.ConsumeBool();
    const int year = wide ? data.ConsumeIntegral<int>() : data.ConsumeIntegralInRange(-2, 10001);
    const int month = wide ? data.ConsumeIntegral<int>() : data.ConsumeIntegralInRange(-1, 13);
    const int day = wide ? data.ConsumeIntegral<int>() : data.ConsumeIntegralInRange(-1, 32);
    DecodeAnything(data.ConsumeFloatingPoint<double>());

    TDateTime value = 0;
    bool accepted = true;
    try {
        value = EncodeDate(year, month, day);
    } catch (const EConvertError& error) {
        accepted = false;
        if (error.Message() != "Invalid argument to date encode") {
            Fail(year, month, day, "wrong message");
        }
    }
    if (accepted != Valid(year, month, day)) {
        Fail(year, month, day, accepted ? "accepted an impossible date" : "refused a valid date");
    }
    if (!accepted) {
        return 0;
    }
    Word y = 0;
    Word m = 0;
    Word d = 0;
    DecodeDate(value, y, m, d);
    if (value != std::floor(value) || y != year || m != month || d != day) {
        Fail(year, month, day, "does not decode to itself");
    }
    // 30 December 1899, day 0, was a Saturday (7); 1 is Sunday.
    const auto days = static_cast<std::int64_t>(value);
    if (DayOfWeek(value) != static_cast<int>(((days % 7) + 7 + 6) % 7 + 1)) {
        Fail(year, month, day, "wrong weekday");
    }
    if (day > 1 && EncodeDate(year, month, day - 1) != value - 1) {
        Fail(year, month, day, "not one day after the day before");
    }
    return 0;
}
