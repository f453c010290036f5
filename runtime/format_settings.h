// SPDX-License-Identifier: MIT
#pragma once
// Date and time format settings, read from the user's locale.
#include <array>
#include <string>

struct LocaleTimeSettings {
    // Raw values as the locale gives them; empty means "could not be read".
    std::string leadingZeroHours;  // "0" no leading zero, "1" leading zero
    std::string clock;             // "0" 12-hour clock, "1" 24-hour clock
    std::string ampmPosition;      // "0" designator after the time, "1" before
};

// "h" or "hh", ":mm:ss", with " AMPM" behind or "AMPM " in front on a 12-hour clock.
std::string ComposeLongTimeFormat(const LocaleTimeSettings& settings);

struct TFormatSettings {
    std::string TimeSeparator = ":";  // one character, or empty
    std::string DateSeparator = "/";
    std::string TimeAMString = "am";
    std::string TimePMString = "pm";
    std::string LongTimeFormat = "h:mm:ss AMPM";
    std::string ShortDateFormat = "m/d/yy";
    std::string DecimalSeparator = ".";
    // Index 0 is Sunday.
    std::array<std::string, 7> ShortDayNames{};
    std::array<std::string, 7> LongDayNames{};
    // The locale's narrowest day names, often one letter, for where the short
    // ones don't fit; may be empty.
    std::array<std::string, 7> NarrowDayNames{};
    // Index 0 is January.
    std::array<std::string, 12> ShortMonthNames{};
    std::array<std::string, 12> LongMonthNames{};
};

// The process-wide settings every routine reads; tests may assign to it.
TFormatSettings& FormatSettings();

// Reads the user's locale (LANG / LC_ALL / LC_TIME) into FormatSettings().
// Called at start and again when the locale changes.
void LoadFormatSettingsFromLocale();
