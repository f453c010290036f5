// SPDX-License-Identifier: MIT
#include "runtime/format_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how the long time pattern is built from three locale settings, and that the default
// settings equal the pattern built from blank ones. A clock of "1" leaves out the designator, and
// the position then has no effect. Otherwise AMPM is added, in front for position "1" and behind
// for "0" or blank.
TEST(ComposeLongTimeFormat, CombinesHourClockAndDesignatorPosition) {
    const struct {
        LocaleTimeSettings settings;
        std::string format;
    } cases[] = {
        {{"0", "1", "0"}, "h:mm:ss"},
        {{"0", "1", "1"}, "h:mm:ss"},
        {{"1", "1", "0"}, "hh:mm:ss"},
        {{"1", "1", "1"}, "hh:mm:ss"},
        {{"0", "0", "0"}, "h:mm:ss AMPM"},
        {{"1", "0", "0"}, "hh:mm:ss AMPM"},
        {{"0", "0", "1"}, "AMPM h:mm:ss"},
        {{"1", "0", "1"}, "AMPM hh:mm:ss"},
        // Settings that could not be read count as "0".
        {{"", "", ""}, "h:mm:ss AMPM"},
        {{"", "1", ""}, "h:mm:ss"},
        {{"1", "", "1"}, "AMPM hh:mm:ss"},
        {{"1", "0", ""}, "hh:mm:ss AMPM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("leading zero \"" + c.settings.leadingZeroHours + "\", clock \"" +
                     c.settings.clock + "\", position \"" + c.settings.ampmPosition + "\"");
        EXPECT_EQ(ComposeLongTimeFormat(c.settings), c.format);
    }
}

// The defaults stand for a locale that could not be read at all.
TEST(FormatSettings, DefaultsAreTheUnreadableLocaleFallbacks) {
    EXPECT_EQ(TFormatSettings{}.LongTimeFormat, ComposeLongTimeFormat({}));
    // This reads the settings shared by the process, so it expects that no earlier test in the
    // same run has loaded a locale with another pattern.
    EXPECT_EQ(FormatSettings().LongTimeFormat, ComposeLongTimeFormat({}));
}

}  // namespace
