// SPDX-License-Identifier: MIT
#include "runtime/locale_settings.h"

#include <algorithm>

#include <QLocale>
#include <QString>
#include <QStringList>

namespace {

// Reads the quoted text of a Qt pattern that opens at index i and moves i past
// it. A doubled quote stands for one quote, inside quoted text or outside.
QString ReadQuoted(const QString& pattern, qsizetype& i) {
    ++i;
    if (i < pattern.size() && pattern[i] == u'\'') {
        ++i;
        return QStringLiteral("'");
    }
    QString text;
    while (i < pattern.size()) {
        if (pattern[i] != u'\'') {
            text += pattern[i++];
        } else if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
            text += u'\'';
            i += 2;
        } else {
            ++i;
            break;
        }
    }
    return text;
}

qsizetype RunLength(const QString& pattern, qsizetype start) {
    qsizetype end = start + 1;
    while (end < pattern.size() && pattern[end] == pattern[start]) {
        ++end;
    }
    return end - start;
}

// Invisible direction marks stand next to the separators in some patterns;
// they are not separators themselves, and neither is half a surrogate pair.
bool IsSeparator(QChar c) {
    return !c.isLetterOrNumber() && !c.isSpace() && c != u'\'' && !c.isSurrogate() &&
           c.category() != QChar::Other_Format;
}

// The time separator is the punctuation between the hour and the minute
// (spaces and direction marks aside); words or vowel signs there, as in Thai
// "H นาฬิกา m นาที", are no separator.
QString TimeSeparatorIn(const QString& between) {
    QString separator;
    for (const QChar c : between) {
        if (c.isSpace() || c.category() == QChar::Other_Format) {
            continue;
        }
        if (!c.isPunct()) {
            return {};
        }
        if (separator.isEmpty()) {
            separator = c;
        }
    }
    return separator;
}

struct TimePattern {
    qsizetype hourAt = -1;
    qsizetype hourLength = 0;
    bool hourOnTwelveHourClock = false;
    qsizetype markerAt = -1;
    QString separator;
};

TimePattern AnalyseTimePattern(const QString& pattern) {
    TimePattern result;
    QString afterHour;
    bool minuteSeen = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            afterHour += ReadQuoted(pattern, i);
        } else if ((c == u'h' || c == u'H') && result.hourAt < 0) {
            result.hourAt = i;
            result.hourLength = RunLength(pattern, i);
            // Qt's "H" stays on the 24-hour clock even beside an AM/PM marker.
            result.hourOnTwelveHourClock = c == u'h';
            i += result.hourLength;
            afterHour.clear();
        } else if (c == u'm' && result.hourAt >= 0 && !minuteSeen) {
            minuteSeen = true;
            result.separator = TimeSeparatorIn(afterHour);
            i += RunLength(pattern, i);
        } else {
            if ((c == u'a' || c == u'A') && result.markerAt < 0) {
                result.markerAt = i;
            }
            afterHour += c;
            ++i;
        }
    }
    return result;
}

LocaleTimeSettings TimeSettingsOf(const TimePattern& pattern) {
    LocaleTimeSettings settings;
    if (pattern.hourAt < 0) {
        return settings;
    }
    const bool twelveHour = pattern.markerAt >= 0 && pattern.hourOnTwelveHourClock;
    settings.leadingZeroHours = pattern.hourLength >= 2 ? "1" : "0";
    settings.clock = twelveHour ? "0" : "1";
    settings.ampmPosition = twelveHour && pattern.markerAt < pattern.hourAt ? "1" : "0";
    return settings;
}

// The long pattern has the seconds; some locales may only give a short one.
TimePattern TimePatternOf(const QLocale& locale) {
    const TimePattern pattern = AnalyseTimePattern(locale.timeFormat(QLocale::LongFormat));
    return pattern.hourAt >= 0 ? pattern
                               : AnalyseTimePattern(locale.timeFormat(QLocale::ShortFormat));
}

QString DateSeparatorOf(const QString& pattern) {
    for (qsizetype i = 0; i < pattern.size();) {
        if (pattern[i] == u'\'') {
            ReadQuoted(pattern, i);
        } else if (IsSeparator(pattern[i])) {
            return pattern[i];
        } else {
            ++i;
        }
    }
    return QStringLiteral("/");
}

// Quoted text for DateTimeToString, which cannot escape a quote inside quotes:
// a double quote is put in single quotes, everything else in double quotes.
QString Quoted(const QString& text) {
    QString result;
    const QStringList parts = text.split(u'"');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            result += QStringLiteral("'\"'");
        }
        if (!parts[i].isEmpty()) {
            result += u'"' + parts[i] + u'"';
        }
    }
    return result;
}

// Literal text of a Qt pattern that DateTimeToString would read as elements or
// separators must be quoted; "/" may stay when it is the date separator anyway.
bool NeedsQuotes(QChar c, const QString& dateSeparator) {
    if (c == u'/') {
        return dateSeparator != QStringLiteral("/");
    }
    return (c.unicode() < 128 && c.isLetter()) || c == u':' || c == u'"' || c == u'\'';
}

// Qt's d, M and y become d, m and y; Qt has no elements beyond four letters,
// and its one- and two-letter years both mean two digits.
QString DateElement(QChar letter, qsizetype count) {
    if (letter == u'y') {
        return count <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    }
    return QString(std::min<qsizetype>(count, 4), letter == u'M' ? u'm' : u'd');
}

QString ShortDateFormatOf(const QString& pattern, const QString& dateSeparator) {
    QString result;
    QString literal;
    bool quoteLiteral = false;
    const auto flush = [&] {
        result += quoteLiteral ? Quoted(literal) : literal;
        literal.clear();
        quoteLiteral = false;
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'd' || c == u'M' || c == u'y') {
            flush();
            const qsizetype count = RunLength(pattern, i);
            result += DateElement(c, count);
            i += count;
        } else if (c == u'\'') {
            literal += ReadQuoted(pattern, i);
            quoteLiteral = true;
        } else {
            literal += c;
            quoteLiteral = quoteLiteral || NeedsQuotes(c, dateSeparator);
            ++i;
        }
    }
    flush();
    return result;
}

std::string OrFallback(const QString& value, const char* fallback) {
    return value.isEmpty() ? std::string(fallback) : value.toStdString();
}

void ReadNames(const QLocale& locale, TFormatSettings& settings) {
    for (int i = 0; i < 7; ++i) {
        // Qt counts Monday as 1 and Sunday as 7; the settings start on Sunday.
        const int qtDay = i == 0 ? 7 : i;
        settings.ShortDayNames[i] =
            locale.standaloneDayName(qtDay, QLocale::ShortFormat).toStdString();
        settings.LongDayNames[i] =
            locale.standaloneDayName(qtDay, QLocale::LongFormat).toStdString();
        settings.NarrowDayNames[i] =
            locale.standaloneDayName(qtDay, QLocale::NarrowFormat).toStdString();
    }
    for (int i = 0; i < 12; ++i) {
        settings.ShortMonthNames[i] =
            locale.standaloneMonthName(i + 1, QLocale::ShortFormat).toStdString();
        settings.LongMonthNames[i] =
            locale.standaloneMonthName(i + 1, QLocale::LongFormat).toStdString();
    }
}

// Qt's system locale takes its language from LANG but its formats from LC_TIME,
// so the C locale is recognised by its patterns, which no other locale shares.
bool IsCLocale(const QLocale& locale) {
    const QLocale c = QLocale::c();
    return locale.timeFormat(QLocale::LongFormat) == c.timeFormat(QLocale::LongFormat) &&
           locale.dateFormat(QLocale::ShortFormat) == c.dateFormat(QLocale::ShortFormat);
}

}  // namespace

TFormatSettings FormatSettingsFromLocale(const QLocale& locale) {
    TFormatSettings settings;
    settings.DecimalSeparator = OrFallback(locale.decimalPoint(), ".");
    ReadNames(locale, settings);
    if (IsCLocale(locale)) {
        settings.LongTimeFormat = ComposeLongTimeFormat({});
        return settings;
    }
    const TimePattern time = TimePatternOf(locale);
    settings.LongTimeFormat = ComposeLongTimeFormat(TimeSettingsOf(time));
    settings.TimeSeparator = OrFallback(time.separator, ":");
    settings.TimeAMString = OrFallback(locale.amText(), "am");
    settings.TimePMString = OrFallback(locale.pmText(), "pm");
    const QString datePattern = locale.dateFormat(QLocale::ShortFormat);
    const QString dateSeparator = DateSeparatorOf(datePattern);
    settings.DateSeparator = dateSeparator.toStdString();
    const QString shortDate = ShortDateFormatOf(datePattern, dateSeparator);
    settings.ShortDateFormat = OrFallback(shortDate, "m/d/yy");
    return settings;
}

void LoadFormatSettingsFromLocale() {
    FormatSettings() = FormatSettingsFromLocale(QLocale::system());
}
