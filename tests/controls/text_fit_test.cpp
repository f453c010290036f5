// SPDX-License-Identifier: MIT
// Cutting text by the characters a reader sees.
#include <gtest/gtest.h>

#include <QString>

#include "controls/base/text_fit.h"

namespace {

// FirstGraphemes counts whole characters, not UTF-16 units: two accented letters and a t take five
// units, of which a count of 1 keeps two, and two of three faces keep four units of six.
TEST(TextFit, FirstGraphemesNeverSplitsACharacter) {
    const QString eAcute = QStringLiteral("e\u0301");       // e and a combining accent
    const QString face = QString::fromUcs4(U"\U0001F600");  // a surrogate pair
    struct Case {
        QString text;
        int count;
        QString expected;
    };
    // A count past the end returns the whole text. A null QString equals an empty one, so either
    // passes as the empty result.
    const Case cases[] = {
        {QStringLiteral("maandag"), 2, QStringLiteral("ma")},
        {QStringLiteral("ma"), 2, QStringLiteral("ma")},
        {QStringLiteral("ma"), 5, QStringLiteral("ma")},
        {QStringLiteral("ma"), 0, QString()},
        {QString(), 3, QString()},
        {eAcute + eAcute + QStringLiteral("t"), 1, eAcute},
        {eAcute + eAcute + QStringLiteral("t"), 2, eAcute + eAcute},
        {face + face + face, 2, face + face},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextFit::FirstGraphemes(c.text, c.count), c.expected)
            << c.text.toStdString() << " / " << c.count;
    }
}

}  // namespace
