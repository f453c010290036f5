// SPDX-License-Identifier: MIT
// DateTimeToString with any format, any settings and any value: NaN,
// infinities, huge and negative day counts included. Rendering must end, stay
// within its output bound, give the same text twice, and copy a format with no
// element, quote or separator in it unchanged.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/date_time.h"
#include "runtime/date_time_format.h"
#include "runtime/format_settings.h"

namespace {

// Far beyond any real format; the renderer stops there.
constexpr size_t kOutputBound = size_t{1} << 20;

TDateTime ValueFrom(FuzzedDataProvider& data) {
    if (data.ConsumeBool()) {
        return data.ConsumeFloatingPoint<double>();
    }
    // A real date and time, where every element has something to show.
    const int year = data.ConsumeIntegralInRange(1, 9999);
    const int month = data.ConsumeIntegralInRange(1, 12);
    const int day = data.ConsumeIntegralInRange(1, DaysInMonth(year, month));
    return EncodeDate(year, month, day) +
           EncodeTime(data.ConsumeIntegralInRange(0, 23), data.ConsumeIntegralInRange(0, 59),
                      data.ConsumeIntegralInRange(0, 59), data.ConsumeIntegralInRange(0, 999));
}

TFormatSettings SettingsFrom(FuzzedDataProvider& data) {
    TFormatSettings settings;
    for (std::string* field :
         {&settings.TimeSeparator, &settings.DateSeparator, &settings.TimeAMString,
          &settings.TimePMString, &settings.LongTimeFormat, &settings.ShortDateFormat}) {
        if (data.ConsumeBool()) {
            *field = data.ConsumeRandomLengthString(24);
        }
    }
    if (data.ConsumeBool()) {
        for (std::string& name : settings.ShortDayNames)
            name = data.ConsumeRandomLengthString(8);
        for (std::string& name : settings.LongMonthNames)
            name = data.ConsumeRandomLengthString(8);
    }
    return settings;
}

bool PlainText(const std::string& format) {
    for (const char c : format) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter || c == '"' || c == '\'' || c == '/' || c == ':') {
            return false;
        }
    }
    return !format.empty();
}

[[noreturn]] void Fail(const std::string& format, const char* what) {
    std::fprintf(stderr, "DateTimeToString(\"%s\"): %s\n", format.c_str(), what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    const TDateTime value = ValueFrom(data);
    const TFormatSettings settings = SettingsFrom(data);
    const std::string format = data.ConsumeRemainingBytesAsString();
    const std::string text = DateTimeToString(format, value, settings);
    if (text.size() > kOutputBound) {
        Fail(format, "output beyond its bound");
    }
    if (DateTimeToString(format, value, settings) != text) {
        Fail(format, "two renderings differ");
    }
    if (PlainText(format) && text != format) {
        Fail(format, "plain text not copied unchanged");
    }
    return 0;
}
