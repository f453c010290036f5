// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "runtime/format_settings.h"
#include "runtime/types.h"

// Renders value by format; an empty format means the short date, then one space
// and the long time unless hour, minute and second are all zero.
std::string DateTimeToString(const std::string& format, TDateTime value);
std::string DateTimeToString(const std::string& format, TDateTime value,
                             const TFormatSettings& settings);
