// SPDX-License-Identifier: MIT
#include "runtime/format_settings.h"

namespace {

// A setting that could not be read counts as "0", as on the platform.
bool IsZero(const std::string& setting) {
    return setting.empty() || setting == "0";
}

}  // namespace

std::string ComposeLongTimeFormat(const LocaleTimeSettings& settings) {
    const std::string hour = IsZero(settings.leadingZeroHours) ? "h" : "hh";
    if (!IsZero(settings.clock)) {
        return hour + ":mm:ss";
    }
    if (IsZero(settings.ampmPosition)) {
        return hour + ":mm:ss AMPM";
    }
    return "AMPM " + hour + ":mm:ss";
}

TFormatSettings& FormatSettings() {
    static TFormatSettings settings;
    return settings;
}
