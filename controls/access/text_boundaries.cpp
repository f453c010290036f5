// SPDX-License-Identifier: MIT
#include "controls/access/text_boundaries.h"

#include <QTextBoundaryFinder>
#include <vector>

namespace {

// Where the stretches of a kind begin, from 0 to the text's length, strictly
// rising: the finder is only asked forwards and stopped at the first answer
// that does not move on, so this ends whatever the finder does.
std::vector<int> Boundaries(const QString& text, QAccessible::TextBoundaryType boundary) {
    const int length = static_cast<int>(text.size());
    std::vector<int> found{0};
    QTextBoundaryFinder::BoundaryType kind = QTextBoundaryFinder::Grapheme;
    switch (boundary) {
        case QAccessible::CharBoundary:
            kind = QTextBoundaryFinder::Grapheme;
            break;
        case QAccessible::WordBoundary:
            kind = QTextBoundaryFinder::Word;
            break;
        case QAccessible::SentenceBoundary:
            kind = QTextBoundaryFinder::Sentence;
            break;
        default:
            // A single-line field is one line and one paragraph.
            found.push_back(length);
            return found;
    }
    QTextBoundaryFinder finder(kind, text);
    for (int step = 0; step <= length; ++step) {
        const qsizetype next = finder.toNextBoundary();
        if (next <= found.back() || next > length) {
            break;
        }
        found.push_back(static_cast<int>(next));
    }
    if (found.back() != length) {
        found.push_back(length);
    }
    return found;
}

}  // namespace

namespace TextBoundaries {

QString TextStretch(const QString& text, QAccessible::TextBoundaryType boundary, int offset,
                    Stretch which, int* start, int* end) {
    *start = *end = -1;
    const int length = static_cast<int>(text.size());
    if (offset < 0 || offset > length || length == 0) {
        if (offset == 0 && which == Stretch::At) {
            *start = *end = 0;
        }
        return {};
    }
    const std::vector<int> bounds = Boundaries(text, boundary);
    const int stretches = static_cast<int>(bounds.size()) - 1;
    // The stretch holding the offset. The end of the text holds no character,
    // but it stands in the last word, sentence or line: where the caret is
    // after typing, those are what a reader asks for.
    int index = 0;
    while (index + 1 < stretches && bounds[index + 1] <= offset) {
        ++index;
    }
    if (offset == length && boundary == QAccessible::CharBoundary) {
        index = stretches;
    }
    if (which == Stretch::Before) {
        --index;
    } else if (which == Stretch::After) {
        ++index;
    }
    if (index < 0 || index > stretches) {
        return {};
    }
    if (index == stretches) {
        if (which == Stretch::At) {
            *start = *end = length;
        }
        return {};
    }
    *start = bounds[index];
    *end = bounds[index + 1];
    return text.mid(*start, *end - *start);
}

QString ReadableText(const QString& text) {
    QString readable = text;
    readable.replace(QChar(u'\0'), QChar(QChar::ReplacementCharacter));
    return readable;
}

}  // namespace TextBoundaries
