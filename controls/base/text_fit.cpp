// SPDX-License-Identifier: MIT
#include "controls/base/text_fit.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <set>

namespace TextFit {

namespace {

// Picks weekday names for a column by trying candidate sets in order of preference. A set is
// judged as a whole: one name too wide rejects all seven, while a name exactly as wide as the
// column still fits. Cut candidates come from FirstGraphemes.
bool AllFit(const DayNames& names, const QFontMetrics& metrics, int width) {
    return std::all_of(names.begin(), names.end(), [&](const QString& name) {
        return metrics.horizontalAdvance(name) <= width;
    });
}

bool AllDistinct(const DayNames& names) {
    std::set<QString> seen;
    return std::all_of(names.begin(), names.end(), [&](const QString& name) {
        // Empty names never count as duplicates.
        return name.isEmpty() || seen.insert(name).second;
    });
}

}  // namespace

QString FirstGraphemes(const QString& text, int count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    // A count of zero or less leaves end at 0 and gives an empty text.
    for (int i = 0; i < count && end < text.size(); ++i) {
        end = finder.toNextBoundary();
        if (end < 0) {
            return text;
        }
    }
    return text.left(end);
}

DayNames FittingDayNames(const DayNames& shortNames, const DayNames& narrowNames,
                         const QFontMetrics& metrics, int width) {
    if (AllFit(shortNames, metrics, width)) {
        return shortNames;
    }
    const bool hasNarrow = !narrowNames[0].isEmpty();
    if (hasNarrow && AllDistinct(narrowNames) && AllFit(narrowNames, metrics, width)) {
        return narrowNames;
    }
    // Longest cut first: "Wed", then "We". English never gets down to "W", as Tuesday and Thursday
    // would both be "T".
    for (int count = 3; count >= 1; --count) {
        DayNames cut;
        std::transform(shortNames.begin(), shortNames.end(), cut.begin(),
                       [count](const QString& name) { return FirstGraphemes(name, count); });
        if (AllDistinct(cut) && AllFit(cut, metrics, width)) {
            return cut;
        }
    }
    // Narrow names that repeat are accepted here; only their width still counts.
    return hasNarrow && AllFit(narrowNames, metrics, width) ? narrowNames : shortNames;
}

}  // namespace TextFit
