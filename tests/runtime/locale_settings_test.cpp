// SPDX-License-Identifier: MIT
#include "runtime/locale_settings.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <array>
#include <string>
#include <utility>

#include "runtime/date_time.h"
#include "runtime/date_time_format.h"

namespace {

struct Expected {
    const char* locale;
    std::string longTimeFormat;
    std::string timeSeparator;
    std::string shortDateFormat;
    std::string dateSeparator;
    std::string am, pm;
    std::string decimalSeparator;
    std::string sunday, monday;  // short and long name
    std::string march;           // long name
    // 5 March 2024 at 14:05:07 with an empty format
    std::string rendered;
};

// Qt 6.4's locale data puts a space before the Bulgarian year's "г.", Qt 6.8's
// a narrow no-break space (U+202F); either is the locale's, passed on as it is.
std::string BulgarianYearGap() {
    const QString pattern = QLocale(QStringLiteral("bg_BG")).dateFormat(QLocale::ShortFormat);
    for (const char* gap : {" ", "\xE2\x80\xAF"}) {
        if (pattern.contains(QString::fromUtf8(gap) + QStringLiteral("'\u0433"))) {
            return gap;
        }
    }
    ADD_FAILURE() << "bg_BG short date pattern of neither form: " << pattern.toStdString();
    return " ";
}

TEST(FormatSettingsFromLocale, MapsTheLocalesPatternsAndNames) {
    const std::string gap = BulgarianYearGap();
    const Expected cases[] = {
        {"nl_NL", "hh:mm:ss", ":", "dd-mm-yyyy", "-", "a.m.", "p.m.", ",", "zo", "maandag", "maart",
         "05-03-2024 14:05:07"},
        {"en_US", "h:mm:ss AMPM", ":", "m/d/yy", "/", "AM", "PM", ".", "Sun", "Monday", "March",
         "3/5/24 2:05:07 PM"},
        {"de_DE", "hh:mm:ss", ":", "dd.mm.yy", ".", "AM", "PM", ",", "So", "Montag", "M\xC3\xA4rz",
         "05.03.24 14:05:07"},
        // Finnish hours have no leading zero and a full stop between the parts.
        {"fi_FI", "h:mm:ss", ".", "d.m.yyyy", ".", "ap.", "ip.", ",", "su", "maanantai",
         "maaliskuu", "5.3.2024 14.05.07"},
        // The designator stands before the hour.
        {"ko_KR", "AMPM h:mm:ss", ":", "yy. m. d.", ".", "\xEC\x98\xA4\xEC\xA0\x84",
         "\xEC\x98\xA4\xED\x9B\x84", ".", "\xEC\x9D\xBC", "\xEC\x9B\x94\xEC\x9A\x94\xEC\x9D\xBC",
         "3\xEC\x9B\x94", "24. 3. 5. \xEC\x98\xA4\xED\x9B\x84 2:05:07"},
        // Quoted text in the date pattern stays text: the "г" is no element.
        {"bg_BG", "h:mm:ss", ":", "d.mm.yy\"" + gap + "\xD0\xB3.\"", ".",
         "\xD0\xBF\xD1\x80.\xD0\xBE\xD0\xB1.", "\xD1\x81\xD0\xBB.\xD0\xBE\xD0\xB1.", ",",
         "\xD0\xBD\xD0\xB4",
         "\xD0\xBF\xD0\xBE\xD0\xBD\xD0\xB5\xD0\xB4\xD0\xB5\xD0\xBB\xD0\xBD\xD0\xB8\xD0\xBA",
         "\xD0\xBC\xD0\xB0\xD1\x80\xD1\x82", "5.03.24" + gap + "\xD0\xB3. 14:05:07"},
        // The C locale states no preferences: the fallbacks, with English names.
        {"C", "h:mm:ss AMPM", ":", "m/d/yy", "/", "am", "pm", ".", "Sun", "Monday", "March",
         "3/5/24 2:05:07 pm"},
    };
    const TDateTime value = EncodeDate(2024, 3, 5) + EncodeTime(14, 5, 7, 0);
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.locale);
        const TFormatSettings s = FormatSettingsFromLocale(QLocale(QString::fromLatin1(e.locale)));
        EXPECT_EQ(s.LongTimeFormat, e.longTimeFormat);
        EXPECT_EQ(s.TimeSeparator, e.timeSeparator);
        EXPECT_EQ(s.ShortDateFormat, e.shortDateFormat);
        EXPECT_EQ(s.DateSeparator, e.dateSeparator);
        EXPECT_EQ(s.TimeAMString, e.am);
        EXPECT_EQ(s.TimePMString, e.pm);
        EXPECT_EQ(s.DecimalSeparator, e.decimalSeparator);
        EXPECT_EQ(s.ShortDayNames[0], e.sunday);
        EXPECT_EQ(s.LongDayNames[1], e.monday);
        EXPECT_EQ(s.LongMonthNames[2], e.march);
        EXPECT_EQ(DateTimeToString("", value, s), e.rendered);
    }
}

TEST(FormatSettingsFromLocale, NamesRunFromSundayAndFromJanuary) {
    const TFormatSettings s = FormatSettingsFromLocale(QLocale(QStringLiteral("nl_NL")));
    const std::array<std::string, 7> days{"zondag",    "maandag", "dinsdag", "woensdag",
                                          "donderdag", "vrijdag", "zaterdag"};
    EXPECT_EQ(s.LongDayNames, days);
    EXPECT_EQ(s.LongMonthNames[0], "januari");
    EXPECT_EQ(s.LongMonthNames[11], "december");
    EXPECT_EQ(s.ShortDayNames[6], "za");
}

// Every locale's short date, written by DateTimeToString from the mapped
// pattern, must read exactly as Qt writes it itself. Locales with their own
// digits, or with month names in the short date (Qt inflects those), are left
// out.
TEST(FormatSettingsFromLocale, ShortDateRendersAsQtWritesItForEveryLocale) {
    const QDate dates[] = {QDate(2024, 3, 5), QDate(1999, 12, 31), QDate(2005, 10, 23)};
    int compared = 0;
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
        const QString pattern = locale.dateFormat(QLocale::ShortFormat);
        if (locale.language() == QLocale::C || locale.zeroDigit() != QStringLiteral("0") ||
            pattern.contains(QStringLiteral("MMM"))) {
            continue;
        }
        SCOPED_TRACE(locale.name().toStdString() + " " + pattern.toStdString());
        const TFormatSettings s = FormatSettingsFromLocale(locale);
        for (const QDate& date : dates) {
            const TDateTime value = EncodeDate(date.year(), date.month(), date.day());
            EXPECT_EQ(DateTimeToString(s.ShortDateFormat, value, s),
                      locale.toString(date, QLocale::ShortFormat).toStdString());
        }
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

// Only punctuation between the hour and the minute is the separator: Thai
// puts words between them (whose vowel signs are neither letters nor digits),
// Canadian French a quoted letter.
TEST(FormatSettingsFromLocale, TimeSeparatorIsPunctuationBetweenHourAndMinute) {
    const std::pair<const char*, const char*> cases[] = {
        {"th_TH", ":"}, {"fr_CA", ":"}, {"fi_FI", "."}, {"fa_IR", ":"}, {"da_DK", "."},
    };
    for (const auto& [locale, separator] : cases) {
        EXPECT_EQ(FormatSettingsFromLocale(QLocale(QString::fromLatin1(locale))).TimeSeparator,
                  separator)
            << locale;
    }
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
        const QString separator =
            QString::fromStdString(FormatSettingsFromLocale(locale).TimeSeparator);
        EXPECT_TRUE(separator.size() == 1 && separator[0].isPunct())
            << locale.name().toStdString() << " [" << separator.toStdString() << "]";
    }
}

}  // namespace
