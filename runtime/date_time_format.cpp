// SPDX-License-Identifier: MIT
#include "runtime/date_time_format.h"

#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>

#include "runtime/date_time.h"

// Format elements, letters in either case: c, d..dddddd, m..mmmm, y/yy, yyy+,
// h/hh, n/nn, s/ss, z/zzz, t (long time without its seconds), tt, AMPM, am/pm,
// a/p, "/" and ":" for the separators, quoted text verbatim; any other
// character stands for itself. A value without a valid date renders nothing for
// the date elements, and a NaN or infinity nothing for the time elements.

namespace {

// c, ddddd, t and tt name other formats; settings that name themselves must
// not recurse without end.
constexpr int kMaxNesting = 2;
// Bounds on output and work, so that no format or settings can exhaust memory
// or time: far beyond any real format, rendering stops there.
constexpr std::size_t kMaxOutput = std::size_t{1} << 20;
constexpr std::size_t kWorkBudget = std::size_t{1} << 24;

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Upper(text[i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Length of the AM/PM element at the start of text, 0 when there is none.
std::size_t AmPmLength(std::string_view text) {
    if (StartsWithNoCase(text, "AM/PM")) {
        return 5;
    }
    if (StartsWithNoCase(text, "A/P")) {
        return 3;
    }
    if (StartsWithNoCase(text, "AMPM")) {
        return 4;
    }
    return 0;
}

// Index just past the quoted text that opens at start; an unclosed quote runs
// to the end.
std::size_t QuotedEnd(std::string_view format, std::size_t start) {
    const std::size_t close = format.find(format[start], start + 1);
    return close == std::string_view::npos ? format.size() : close + 1;
}

// Number of letters equal to format[start], in either case, from start on.
std::size_t RunLength(std::string_view format, std::size_t start) {
    std::size_t end = start + 1;
    while (end < format.size() && Upper(format[end]) == Upper(format[start])) {
        ++end;
    }
    return end - start;
}

// An AM/PM element anywhere in a format puts all of its hours on a 12-hour
// clock, including hours that come after a leading "AMPM ".
bool HasAmPm(std::string_view format) {
    for (std::size_t i = 0; i < format.size();) {
        if (IsQuote(format[i])) {
            i = QuotedEnd(format, i);
        } else if (AmPmLength(format.substr(i)) > 0) {
            return true;
        } else {
            ++i;
        }
    }
    return false;
}

// The short time: the long time with its seconds and the ":" before them left
// out; the settings carry no short time format of their own.
std::string WithoutSeconds(std::string_view format) {
    for (std::size_t i = 0; i < format.size();) {
        if (IsQuote(format[i])) {
            i = QuotedEnd(format, i);
            continue;
        }
        if (Upper(format[i]) != 'S') {
            ++i;
            continue;
        }
        const std::size_t from = i > 0 && format[i - 1] == ':' ? i - 1 : i;
        std::string result(format.substr(0, from));
        result += format.substr(i + RunLength(format, i));
        return result;
    }
    return std::string(format);
}

struct Moment {
    bool hasDate = false;
    bool hasTime = false;
    Word year = 0, month = 0, day = 0;
    Word hour = 0, minute = 0, second = 0, msec = 0;
    int dayOfWeek = 0;
};

Moment MomentOf(TDateTime value) {
    Moment m;
    DecodeDate(value, m.year, m.month, m.day);
    DecodeTime(value, m.hour, m.minute, m.second, m.msec);
    m.hasDate = m.year != 0;
    m.hasTime = std::isfinite(value);
    m.dayOfWeek = DayOfWeek(value);
    return m;
}

class Renderer {
public:
    Renderer(const TFormatSettings& settings, TDateTime value)
        : settings_(settings), moment_(MomentOf(value)) {}

    void Render(std::string_view format, int depth) {
        if (!Spend(2 * format.size() + 1)) {
            return;
        }
        const bool twelveHour = HasAmPm(format);
        char lastLetter = 0;
        std::size_t i = 0;
        while (i < format.size() && out_.size() < kMaxOutput) {
            const char c = format[i];
            if (IsQuote(c)) {
                const std::size_t end = QuotedEnd(format, i);
                const bool closed = end - i >= 2 && format[end - 1] == c;
                Append(format.substr(i + 1, end - i - 1 - (closed ? 1 : 0)));
                i = end;
            } else if (!IsLetter(c)) {
                AppendCharacter(c);
                ++i;
            } else {
                i += RenderElement(format.substr(i), lastLetter, twelveHour, depth);
                lastLetter = Upper(c);
            }
        }
    }

    std::string Take() { return std::move(out_); }

private:
    // Renders the element at the start of text and returns its length.
    std::size_t RenderElement(std::string_view text, char lastLetter, bool twelveHour, int depth) {
        const char letter = Upper(text.front());
        if (letter == 'A') {
            return RenderAmPm(text);
        }
        if (std::string_view("CDMYHNSZT").find(letter) == std::string_view::npos) {
            AppendCharacter(text.front());
            return 1;
        }
        // The whole run of an element's letter is one element.
        const std::size_t count = RunLength(text, 0);
        switch (letter) {
            case 'C':
                RenderDateAndTime(depth);
                break;
            case 'D':
                RenderDay(count, depth);
                break;
            case 'M':
                if (lastLetter == 'H' && count <= 2) {
                    AppendTime(moment_.minute, Digits(count));
                } else {
                    RenderMonth(count);
                }
                break;
            case 'Y':
                RenderYear(count);
                break;
            case 'H':
                AppendTime(twelveHour ? TwelveHour(moment_.hour) : moment_.hour, Digits(count));
                break;
            case 'N':
                AppendTime(moment_.minute, Digits(count));
                break;
            case 'S':
                AppendTime(moment_.second, Digits(count));
                break;
            case 'Z':
                AppendTime(moment_.msec, count <= 2 ? 1 : 3);
                break;
            case 'T':
                RenderTime(count, depth);
                break;
        }
        return count;
    }

    void RenderDateAndTime(int depth) {
        Nested(settings_.ShortDateFormat, depth);
        if (moment_.hasTime && (moment_.hour != 0 || moment_.minute != 0 || moment_.second != 0)) {
            Append(" ");
            Nested(settings_.LongTimeFormat, depth);
        }
    }

    void RenderDay(std::size_t count, int depth) {
        if (count <= 2) {
            AppendDate(moment_.day, Digits(count));
        } else if (count <= 4) {
            const auto& names = count == 3 ? settings_.ShortDayNames : settings_.LongDayNames;
            if (moment_.dayOfWeek >= 1 && moment_.dayOfWeek <= 7) {
                Append(names[moment_.dayOfWeek - 1]);
            }
        } else {
            // There is no long date format in the settings: dddddd shows the short date too.
            Nested(settings_.ShortDateFormat, depth);
        }
    }

    void RenderMonth(std::size_t count) {
        if (count <= 2) {
            AppendDate(moment_.month, Digits(count));
            return;
        }
        const auto& names = count == 3 ? settings_.ShortMonthNames : settings_.LongMonthNames;
        if (moment_.hasDate && moment_.month >= 1 && moment_.month <= 12) {
            Append(names[moment_.month - 1]);
        }
    }

    // Two digits for "yy" and "y" alike, all four from "yyy" on.
    void RenderYear(std::size_t count) {
        if (count <= 2) {
            AppendDate(moment_.year % 100, 2);
        } else {
            AppendDate(moment_.year, 4);
        }
    }

    void RenderTime(std::size_t count, int depth) {
        if (count >= 2) {
            Nested(settings_.LongTimeFormat, depth);
        } else if (depth < kMaxNesting && Spend(settings_.LongTimeFormat.size())) {
            Nested(WithoutSeconds(settings_.LongTimeFormat), depth);
        }
    }

    // AMPM gives the settings' designators; am/pm and a/p give their own
    // letters in the case they are written. A lone "a" is plain text.
    std::size_t RenderAmPm(std::string_view text) {
        const std::size_t length = AmPmLength(text);
        if (length == 0) {
            AppendCharacter(text.front());
            return 1;
        }
        if (!moment_.hasTime) {
            return length;
        }
        const bool morning = moment_.hour < 12;
        if (length == 4) {
            Append(morning ? settings_.TimeAMString : settings_.TimePMString);
        } else if (length == 5) {
            Append(text.substr(morning ? 0 : 3, 2));
        } else {
            Append(text.substr(morning ? 0 : 2, 1));
        }
        return length;
    }

    void Nested(std::string_view format, int depth) {
        if (depth < kMaxNesting) {
            Render(format, depth + 1);
        }
    }

    static int TwelveHour(int hour) { return hour % 12 == 0 ? 12 : hour % 12; }

    // A run of one letter gives the shortest number, two or more letters two digits.
    static int Digits(std::size_t count) { return count >= 2 ? 2 : 1; }

    void AppendDate(int value, int digits) {
        if (moment_.hasDate) {
            AppendNumber(value, digits);
        }
    }

    void AppendTime(int value, int digits) {
        if (moment_.hasTime) {
            AppendNumber(value, digits);
        }
    }

    void AppendNumber(int value, int digits) {
        std::string text = std::to_string(value);
        if (text.size() < static_cast<std::size_t>(digits)) {
            text.insert(0, digits - text.size(), '0');
        }
        Append(text);
    }

    void AppendCharacter(char c) {
        if (c == '/') {
            Append(settings_.DateSeparator);
        } else if (c == ':') {
            Append(settings_.TimeSeparator);
        } else {
            Append(std::string_view(&c, 1));
        }
    }

    void Append(std::string_view text) {
        if (out_.size() < kMaxOutput) {
            out_.append(text.substr(0, kMaxOutput - out_.size()));
        }
    }

    bool Spend(std::size_t units) {
        if (units > budget_) {
            budget_ = 0;
            return false;
        }
        budget_ -= units;
        return true;
    }

    const TFormatSettings& settings_;
    const Moment moment_;
    std::string out_;
    std::size_t budget_ = kWorkBudget;
};

}  // namespace

std::string DateTimeToString(const std::string& format, TDateTime value) {
    return DateTimeToString(format, value, FormatSettings());
}

std::string DateTimeToString(const std::string& format, TDateTime value,
                             const TFormatSettings& settings) {
    Renderer renderer(settings, value);
    // An empty format is the short date and, unless it is midnight, the long time.
    renderer.Render(format.empty() ? std::string_view("c") : std::string_view(format), 0);
    return renderer.Take();
}
