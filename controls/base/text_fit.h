// SPDX-License-Identifier: MIT
#pragma once
// Fitting short texts into little room: cutting by the characters a reader
// sees, and choosing the weekday names a narrow column can hold.
#include <QFontMetrics>
#include <QString>
#include <array>

namespace TextFit {

// The first count characters as the reader sees them (a letter with its
// marks, a surrogate pair), never half of one; the whole text when it has no
// more than count.
QString FirstGraphemes(const QString& text, int count);

// Seven weekday names, Sunday first.
using DayNames = std::array<QString, 7>;

// The names that fit width pixels: the short names where all seven fit; else
// the narrow names where they fit and still tell the days apart (Arabic,
// Persian, Chinese, where short names are whole words); else the short names
// cut to the most characters at which all seven fit and differ ("We", "Th" in
// English); else the narrow names that fit, or the short ones to be clipped.
// An empty first narrow name means the locale has none.
DayNames FittingDayNames(const DayNames& shortNames, const DayNames& narrowNames,
                         const QFontMetrics& metrics, int width);

}  // namespace TextFit
