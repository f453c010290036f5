// SPDX-License-Identifier: MIT
#pragma once
// Calendar arithmetic and the clock. Proleptic Gregorian for years 1..9999.
#include <ctime>
#include <functional>

#include "runtime/types.h"

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

// Throws EConvertError "Invalid argument to date encode" for any impossible date.
TDateTime EncodeDate(int year, int month, int day);
// Throws EConvertError for hour > 23, minute/second > 59 or msec > 999.
TDateTime EncodeTime(int hour, int minute, int second, int msec);

void DecodeDate(TDateTime value, Word& year, Word& month, Word& day);
// Milliseconds are cut from the fraction, never rounded up into the next second.
void DecodeTime(TDateTime value, Word& hour, Word& minute, Word& second, Word& msec);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime value);

// The local date and time of day with milliseconds.
TDateTime Now();

// The local date and time of a moment of the system clock, counted in seconds
// and nanoseconds from 1970 as the system counts it; milliseconds are cut, not
// rounded. Throws EConvertError for a moment outside the years 1 to 9999.
TDateTime LocalDateTimeOf(std::time_t seconds, long nanoseconds);

// Tests replace the clock; an empty function restores the local clock.
using ClockSource = std::function<TDateTime()>;
void SetClock(ClockSource clock);
