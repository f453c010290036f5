// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/format_settings.h"

namespace {

// The language comes from LANG while the time and date come from LC_TIME; the
// settings must follow LC_TIME. This must run before anything in the process
// reads the system locale.
TEST(LoadFormatSettingsFromLocale, FollowsLcTimeOverLang) {
    unsetenv("LC_ALL");
    setenv("LANG", "C", 1);
    setenv("LC_TIME", "fi_FI.UTF-8", 1);

    LoadFormatSettingsFromLocale();

    const TFormatSettings& s = FormatSettings();
    EXPECT_EQ(s.LongTimeFormat, "h:mm:ss");
    EXPECT_EQ(s.TimeSeparator, ".");
    EXPECT_EQ(s.ShortDateFormat, "d.m.yyyy");
    EXPECT_EQ(s.DateSeparator, ".");
    EXPECT_EQ(s.LongMonthNames[0], "tammikuu");
}

}  // namespace
