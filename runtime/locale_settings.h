// SPDX-License-Identifier: MIT
#pragma once
// The mapping from a Qt locale to the format settings, open to tests so that
// they can pass any locale.
#include "runtime/format_settings.h"

class QLocale;

// The settings for locale: the long time composed from its time pattern, its
// short date pattern in the element letters of DateTimeToString, separators,
// designators and names. The C locale sets no preferences, so it gets the
// fallbacks of an unreadable locale, with its English names.
TFormatSettings FormatSettingsFromLocale(const QLocale& locale);
