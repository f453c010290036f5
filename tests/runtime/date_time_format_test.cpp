// SPDX-License-Identifier: MIT
#include "runtime/date_time_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "runtime/date_time.h"

namespace {

// Checks DateTimeToString by rendering known moments and comparing the whole text. Most tests list
// formats, values and expected texts in a table that ExpectRenders walks through. The settings are
// built by DutchSettings and passed in, so the locale of the host plays no part. Only the last
// test goes through the process-wide settings, and its fixture puts them back afterwards.
TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int msec = 0) {
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, second, msec);
}

// The date is fixed and arbitrary, so this suits formats that show only the time.
TDateTime TimeOfDay(int hour, int minute, int second, int msec = 0) {
    return EncodeDate(2024, 3, 20) + EncodeTime(hour, minute, second, msec);
}

// A Dutch-looking locale on a 24-hour clock without leading zeros, as in the
// dialog's examples.
TFormatSettings DutchSettings() {
    TFormatSettings s;
    s.TimeSeparator = ":";
    s.DateSeparator = "-";
    s.TimeAMString = "AM";
    s.TimePMString = "PM";
    s.LongTimeFormat = "h:mm:ss";
    s.ShortDateFormat = "d-M-yyyy";
    // Day names start at Sunday: Tuesday 5 March 2024 must give the third entry, "di".
    s.ShortDayNames = {"zo", "ma", "di", "wo", "do", "vr", "za"};
    s.LongDayNames = {"zondag",    "maandag", "dinsdag", "woensdag",
                      "donderdag", "vrijdag", "zaterdag"};
    s.ShortMonthNames = {"jan", "feb", "mrt", "apr", "mei", "jun",
                         "jul", "aug", "sep", "okt", "nov", "dec"};
    s.LongMonthNames = {"januari", "februari", "maart",     "april",   "mei",      "juni",
                        "juli",    "augustus", "september", "oktober", "november", "december"};
    return s;
}

struct Case {
    std::string format;
    TDateTime value;
    std::string expected;
};

// Taking the array by reference lets N be deduced, so a new row in a table is tested without
// further changes.
template <std::size_t N>
void ExpectRenders(const Case (&cases)[N], const TFormatSettings& settings) {
    for (const Case& c : cases) {
        // Every row fails on the same line, so the trace tells which format it was.
        SCOPED_TRACE("format \"" + c.format + "\"");
        EXPECT_EQ(DateTimeToString(c.format, c.value, settings), c.expected);
    }
}

TEST(DateTimeToString, RendersTheLongTimeFormats) {
    // A designator anywhere in the format, even before the hour, switches to the 12-hour clock: 13
    // becomes 1, and both 0 and 12 become 12. Milliseconds are cut off and not rounded, so
    // 11:59:59.999 stays 11:59:59 AM.
    const Case cases[] = {
        {"h:mm:ss", TimeOfDay(14, 5, 7), "14:05:07"},
        {"h:mm:ss", TimeOfDay(9, 5, 7), "9:05:07"},
        {"h:mm:ss", TimeOfDay(0, 0, 0), "0:00:00"},
        {"hh:mm:ss", TimeOfDay(9, 5, 7), "09:05:07"},
        {"h:mm:ss", TimeOfDay(14, 5, 9, 999), "14:05:09"},
        {"h:mm:ss AMPM", TimeOfDay(14, 5, 7), "2:05:07 PM"},
        {"h:mm:ss AMPM", TimeOfDay(0, 30, 0), "12:30:00 AM"},
        {"h:mm:ss AMPM", TimeOfDay(12, 0, 0), "12:00:00 PM"},
        {"h:mm:ss AMPM", TimeOfDay(11, 59, 59, 999), "11:59:59 AM"},
        {"hh:mm:ss AMPM", TimeOfDay(9, 5, 7), "09:05:07 AM"},
        {"hh:mm:ss AMPM", TimeOfDay(23, 5, 7), "11:05:07 PM"},
        {"AMPM h:mm:ss", TimeOfDay(13, 5, 7), "PM 1:05:07"},
        {"AMPM hh:mm:ss", TimeOfDay(0, 0, 0), "AM 12:00:00"},
    };
    ExpectRenders(cases, DutchSettings());
}

TEST(DateTimeToString, SeparatorsComeFromTheSettings) {
    TFormatSettings s = DutchSettings();
    s.TimeSeparator = ".";
    s.DateSeparator = "/";
    EXPECT_EQ(DateTimeToString("h:mm:ss", TimeOfDay(9, 5, 7), s), "9.05.07");
    EXPECT_EQ(DateTimeToString("d/m/yyyy", At(2024, 3, 5), s), "5/3/2024");
    // An empty separator simply disappears while the padding stays: 9, 05 and 07 join to "90507".
    s.TimeSeparator = "";
    s.DateSeparator = "";
    EXPECT_EQ(DateTimeToString("h:mm:ss", TimeOfDay(9, 5, 7), s), "90507");
    EXPECT_EQ(DateTimeToString("d/m/yyyy", At(2024, 3, 5), s), "532024");
}

TEST(DateTimeToString, RendersEachElementInEitherCase) {
    // Tuesday 5 March 2024, 9:04:03.007
    const TDateTime v = At(2024, 3, 5, 9, 4, 3, 7);
    const TDateTime pm = At(2024, 3, 5, 14, 4, 3, 7);
    // "am/pm" and "a/p" follow the letter case of the format, while "ampm" takes its text from the
    // settings and gives "PM". A single "y" counts as two digits and "yyy" as four.
    const Case cases[] = {
        {"d", v, "5"},
        {"dd", v, "05"},
        {"ddd", v, "di"},
        {"dddd", v, "dinsdag"},
        {"ddddd", v, "5-3-2024"},
        {"m", v, "3"},
        {"mm", v, "03"},
        {"mmm", v, "mrt"},
        {"mmmm", v, "maart"},
        {"y", v, "24"},
        {"yy", v, "24"},
        {"yyy", v, "2024"},
        {"yyyy", v, "2024"},
        {"h", v, "9"},
        {"hh", v, "09"},
        {"n", v, "4"},
        {"nn", v, "04"},
        {"s", v, "3"},
        {"ss", v, "03"},
        {"z", v, "7"},
        {"zzz", v, "007"},
        {"t", v, "9:04"},
        {"tt", v, "9:04:03"},
        {"c", v, "5-3-2024 9:04:03"},
        {"D-M-YYYY", v, "5-3-2024"},
        {"HH:NN:SS", v, "09:04:03"},
        {"Dddd d Mmmm", v, "dinsdag 5 maart"},
        {"h:nn am/pm", v, "9:04 am"},
        {"h:nn am/pm", pm, "2:04 pm"},
        {"h:nn AM/PM", pm, "2:04 PM"},
        {"h:nn a/p", v, "9:04 a"},
        {"h:nn A/P", pm, "2:04 P"},
        {"h:nn ampm", pm, "2:04 PM"},
    };
    ExpectRenders(cases, DutchSettings());
}

TEST(DateTimeToString, MAfterAnHourMeansMinutes) {
    const TDateTime v = At(2024, 3, 5, 9, 4, 3);
    // "m" means minutes when the element before it is an hour, whatever separator stands between
    // them. In "h d mm" the day intervenes and in "mm:ss" no hour came first, so both show month
    // 03. "mmm" remains a month name even after an hour.
    const Case cases[] = {
        {"h:m", v, "9:4"},     {"hh:mm", v, "09:04"},         {"h mm", v, "9 04"},
        {"mm:ss", v, "03:03"}, {"d-mm h:mm", v, "5-03 9:04"}, {"h d mm", v, "9 5 03"},
        {"h:mmm", v, "9:mrt"},
    };
    ExpectRenders(cases, DutchSettings());
}

TEST(DateTimeToString, YearsHaveTwoOrFourDigits) {
    // Two digits are the year modulo 100, so 2000 gives "00". Four digits are padded, as in
    // "0987", and a fifth "y" adds nothing.
    const Case cases[] = {
        {"yy", At(2005, 1, 1), "05"},    {"yy", At(2000, 1, 1), "00"},
        {"yy", At(1, 1, 1), "01"},       {"yyyy", At(1, 1, 1), "0001"},
        {"yyyy", At(987, 1, 1), "0987"}, {"yyyyy", At(9999, 12, 31), "9999"},
    };
    ExpectRenders(cases, DutchSettings());
}

TEST(DateTimeToString, QuotedTextIsVerbatimAndOtherCharactersStand) {
    const TDateTime v = At(2024, 3, 5, 9, 4, 3);
    // A doubled quote is no escape: it closes one quoted part and opens the next, so 'it''s' gives
    // "its". An unclosed quote runs to the end of the format, and a lone one at the end yields
    // nothing. The last two rows show that a multi-byte UTF-8 character passes through whole and
    // that an "a" which starts no designator is ordinary text.
    const Case cases[] = {
        {"'d' d", v, "d 5"},
        {"\"h:m\" h", v, "h:m 9"},
        {"'it''s'", v, "its"},
        {"\"say 'hi'\"", v, "say 'hi'"},
        {"'unclosed d", v, "unclosed d"},
        {"d'", v, "5"},
        {"[d.m] #x!", v, "[5.3] #x!"},
        {"d \xE2\x82\xAC", v, "5 \xE2\x82\xAC"},
        {"a b e", v, "a b e"},
    };
    ExpectRenders(cases, DutchSettings());
}

// The examples of the "Nu synchroniseren" line: the short date, then one space
// and the long time unless the time is exactly midnight to the second.
TEST(DateTimeToString, EmptyFormatIsShortDateThenLongTimeUnlessMidnight) {
    // Midnight is judged in whole seconds: 0:00:00.999 still drops the time, 0:00:01 shows it. In
    // a negative value the fraction counts forward within the day, so -1.25 is day -1, 29-12-1899,
    // at 0.25 of a day, 6:00.
    const Case cases[] = {
        {"", At(2024, 3, 20, 14, 5, 9), "20-3-2024 14:05:09"},
        {"", At(2024, 6, 21, 8, 0, 0), "21-6-2024 8:00:00"},
        {"", At(2024, 12, 22, 10, 30, 0), "22-12-2024 10:30:00"},
        {"", At(2025, 1, 31, 12, 0, 0), "31-1-2025 12:00:00"},
        {"", At(2024, 4, 2, 9, 15, 0), "2-4-2024 9:15:00"},
        {"", At(2024, 3, 21, 0, 0, 0), "21-3-2024"},
        {"", At(2024, 3, 21, 0, 0, 0, 999), "21-3-2024"},
        {"", At(2024, 3, 21, 0, 0, 1), "21-3-2024 0:00:01"},
        {"", -1.25, "29-12-1899 6:00:00"},
    };
    ExpectRenders(cases, DutchSettings());

    TFormatSettings twelveHour = DutchSettings();
    twelveHour.ShortDateFormat = "dd/MM/yy";
    twelveHour.LongTimeFormat = "AMPM hh:mm:ss";
    EXPECT_EQ(DateTimeToString("", At(2024, 3, 5, 14, 5, 9), twelveHour), "05-03-24 PM 02:05:09");
}

// Settings whose formats name themselves or each other must still finish.
TEST(DateTimeToString, FormatsNamedInsideFormatsDoNotRecurseWithoutEnd) {
    // Here "c" leads to the short date format, which names "c" and "ddddd" again. Only the start
    // of the text and a generous limit on its length are checked, so the depth at which the
    // expansion stops is left open.
    TFormatSettings s = DutchSettings();
    s.ShortDateFormat = "d c ddddd";
    s.LongTimeFormat = "h tt t c";
    const std::string text = DateTimeToString("c", At(2024, 3, 5, 9, 4, 3), s);
    EXPECT_EQ(text.rfind("5 ", 0), 0u) << text;
    EXPECT_LT(text.size(), 1000u);
    // At midnight the time is left out, so this exercises the short date format referring to
    // itself alone.
    EXPECT_EQ(DateTimeToString("", At(2024, 3, 5), s).rfind("5 ", 0), 0u);
}

TEST(DateTimeToString, ValuesWithoutADateLeaveTheDateElementsEmpty) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const TFormatSettings s = DutchSettings();
    const std::string all =
        "c d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz t tt AMPM am/pm "
        "a/p";
    // 2958466 is the day after 31-12-9999 and -693594 the day before 1-1-0001, the nearest values
    // outside the calendar on either side. The smallest denormal does have a date, but its time
    // fraction is next to nothing.
    for (const double value :
         {nan, inf, -inf, 1e300, -1e300, 2958466.0, -693594.0, std::numeric_limits<double>::max(),
          std::numeric_limits<double>::denorm_min()}) {
        SCOPED_TRACE(value);
        EXPECT_NO_THROW(DateTimeToString(all, value, s));
        EXPECT_NO_THROW(DateTimeToString("", value, s));
    }
    // Only the elements become empty; the literal dashes and spaces remain.
    EXPECT_EQ(DateTimeToString("d-m-yyyy dddd mmmm", 2958466.25, s), "--  ");
    // A finite value beyond the last date keeps its time: the fraction .25 is 6:00. NaN, in the
    // next check, has no time either, and just the separators are left.
    EXPECT_EQ(DateTimeToString("d-m-yyyy h:nn", 2958466.25, s), "-- 6:00");
    EXPECT_EQ(DateTimeToString("d-m-yyyy h:nn AMPM", nan, s), "-- : ");
    // The last day still inside the range, at 18:00.
    EXPECT_EQ(DateTimeToString("yyyy", 2958465.75, s), "9999");
}

// Saves a copy of the process-wide settings and restores it after the test, also when an
// expectation failed, so that other tests do not see the changes.
class GlobalFormatSettings : public ::testing::Test {
protected:
    void SetUp() override { saved_ = FormatSettings(); }
    void TearDown() override { FormatSettings() = saved_; }

private:
    TFormatSettings saved_;
};

TEST_F(GlobalFormatSettings, ShortFormReadsTheProcessSettings) {
    FormatSettings() = DutchSettings();
    // Changed after the assignment above, which shows that the settings are read at the time of
    // the call.
    FormatSettings().TimeSeparator = ".";
    EXPECT_EQ(DateTimeToString("", At(2024, 3, 20, 14, 5, 9)), "20-3-2024 14.05.09");
    // Naming the long time format explicitly prints midnight in full, unlike the empty format,
    // which would leave it out.
    EXPECT_EQ(DateTimeToString(FormatSettings().LongTimeFormat, At(2024, 3, 20, 0, 0, 0)),
              "0.00.00");
}

}  // namespace
