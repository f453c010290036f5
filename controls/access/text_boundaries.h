// SPDX-License-Identifier: MIT
#pragma once
// A field's text as assistive technology reads it: by character, word or
// sentence, and with nothing in it the accessibility bus cannot carry.
#include <QAccessible>
#include <QString>

namespace TextBoundaries {

// The stretch of `text` of the given kind that holds `offset` (0 to the
// text's length), or the one just before or after it; empty, with -1 for both
// ends, where there is none. Qt's own answer loops for ever on some offsets
// (the end of a field, any offset of a read-only one); this one always ends.
enum class Stretch { At, Before, After };
QString TextStretch(const QString& text, QAccessible::TextBoundaryType boundary, int offset,
                    Stretch which, int* start, int* end);

// A field's text as it is read out. A NUL cannot travel over the desktop's
// accessibility bus and would cut the text short there, so it reads as the
// replacement character, one for one: offsets and the count stay the text's.
QString ReadableText(const QString& text);

}  // namespace TextBoundaries
