// SPDX-License-Identifier: MIT
// The dialog starts and fills itself under any locale. The locale is the one
// the process was started in (LC_ALL), since Qt reads it once per process; the
// build registers this test once per locale. The expected texts are worked out
// here from each locale's own time pattern by the composition rules (hour with
// or without a leading zero, 24- or 12-hour clock, designator before or after,
// the locale's separator), not by the code under test. The date parts, the
// counters, the month name and the year are the same everywhere: plain ASCII
// digits and the Dutch month, whatever the locale writes.
#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/base/bounds_rect.h"
#include "controls/calendar.h"
#include "runtime/date_time.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/widget_tests.h"

namespace {

struct LocaleCase {
    const char* locale;         // LC_ALL without its code set
    const char* qtName;         // what Qt must have read, to know the locale is installed
    const char* afternoon;      // 14:05:09
    const char* afterMidnight;  // 00:30:07
    // Where the releases' locale data differ: the long time pattern Qt gives,
    // for which the texts above hold.
    const char* pattern = nullptr;
};

// Qt's patterns, from which the texts follow: nl, de, fr "HH:mm:ss"; en_US,
// ar_SA, ar_EG and hi "h:mm:ss AP"; fi "H.mm.ss"; he "H:mm:ss"; fa "H:mm:ss
// (t)"; ja "H時mm分ss秒" and th "H นาฬิกา mm นาที ss วินาที" (words, not
// punctuation, between hour and minute, so ":"); ko "AP h시 m분 s초"
// (designator before the hour); zh_CN "t HH:mm:ss". zh_TW's is "Bh:mm:ss [t]"
// in Qt 6.4 (a day period Qt does not read, so no designator and a 24-hour
// clock) and "Aph:mm:ss [tttt]" in Qt 6.8 (the designator before the hour).
// The C locale has no settings: h, 12-hour clock, designator after, ":" and
// "am"/"pm".
const LocaleCase kCases[] = {
    {"nl_NL", "nl_NL", "14:05:09", "00:30:07"},
    {"en_US", "en_US", "2:05:09 PM", "12:30:07 AM"},
    {"de_DE", "de_DE", "14:05:09", "00:30:07"},
    {"fr_FR", "fr_FR", "14:05:09", "00:30:07"},
    {"fi_FI", "fi_FI", "14.05.09", "0.30.07"},
    {"ja_JP", "ja_JP", "14:05:09", "0:30:07"},
    {"ar_SA", "ar_SA", "2:05:09 \xd9\x85", "12:30:07 \xd8\xb5"},
    {"ko_KR", "ko_KR", "\xec\x98\xa4\xed\x9b\x84 2:05:09", "\xec\x98\xa4\xec\xa0\x84 12:30:07"},
    {"zh_CN", "zh_CN", "14:05:09", "00:30:07"},
    {"zh_TW", "zh_TW", "14:05:09", "0:30:07", "Bh:mm:ss [t]"},
    {"zh_TW", "zh_TW", "\xe4\xb8\x8b\xe5\x8d\x88 2:05:09", "\xe4\xb8\x8a\xe5\x8d\x88 12:30:07",
     "Aph:mm:ss [tttt]"},
    {"th_TH", "th_TH", "14:05:09", "0:30:07"},
    {"ar_EG", "ar_EG", "2:05:09 \xd9\x85", "12:30:07 \xd8\xb5"},
    {"fa_IR", "fa_IR", "14:05:09", "0:30:07"},
    {"hi_IN", "hi_IN", "2:05:09 pm", "12:30:07 am"},
    {"he_IL", "he_IL", "14:05:09", "0:30:07"},
    {"C", "C", "2:05:09 pm", "12:30:07 am"},
};

const LocaleCase* CurrentCase() {
    const char* all = std::getenv("LC_ALL");
    const std::string locale =
        all == nullptr ? "" : std::string(all).substr(0, std::string(all).find('.'));
    const QString pattern = QLocale::system().timeFormat(QLocale::LongFormat);
    for (const LocaleCase& entry : kCases) {
        if (locale == entry.locale &&
            (entry.pattern == nullptr || pattern == QLatin1String(entry.pattern))) {
            return &entry;
        }
    }
    return nullptr;
}

class AnyLocale : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        entry_ = CurrentCase();
        ASSERT_NE(entry_, nullptr)
            << "no expectations for LC_ALL=" << std::getenv("LC_ALL") << " with the time pattern "
            << QLocale::system().timeFormat(QLocale::LongFormat).toStdString();
        ASSERT_EQ(QLocale::system().name().toStdString(), entry_->qtName)
            << "the locale is not installed (scripts/setup.sh installs locales-all)";
    }

    const LocaleCase* entry_ = nullptr;
};

struct Clock {
    int year, month, day, hour, minute, second;
    const char* label4Date;
    const char* label12Date;
    const char* monthName;
    const char* hourText;
    const char* minuteText;
    const char* secondText;
};

void ExpectFilled(TForm1& form, const Clock& clock, const std::string& time) {
    EXPECT_EQ(form.Label4->Caption(), std::string(clock.label4Date) + "  " + time);
    EXPECT_EQ(form.Label12->Caption(), std::string(clock.label12Date) + "  " + time);
    EXPECT_EQ(form.Edit1->Text(), clock.hourText);
    EXPECT_EQ(form.Edit2->Text(), clock.minuteText);
    EXPECT_EQ(form.Edit3->Text(), clock.secondText);
    EXPECT_EQ(form.ComboBox1->Text(), clock.monthName);
    EXPECT_EQ(form.SpinEdit1->Text(), std::to_string(clock.year));
    EXPECT_EQ(form.Calendar1->Year(), clock.year);
    EXPECT_EQ(form.Calendar1->Month(), clock.month);
    EXPECT_EQ(form.Calendar1->Day(), clock.day);
}

TEST_F(AnyLocale, FillsTheDialogInTheAfternoon) {
    const Clock clock{2025, 2, 3, 14, 5, 9, "1-2-2025", "8-2-2025", "februari", "14", "5", "9"};
    UseClock(EncodeDate(clock.year, clock.month, clock.day) +
             EncodeTime(clock.hour, clock.minute, clock.second, 0));
    CreateAndShow();
    EXPECT_EQ(activations_, 1);
    ExpectFilled(*form, clock, entry_->afternoon);
}

TEST_F(AnyLocale, FillsTheDialogJustAfterMidnight) {
    const Clock clock{2025, 1, 1, 0, 30, 7, "28-12-2024", "6-1-2025", "januari", "0", "30", "7"};
    UseClock(EncodeDate(clock.year, clock.month, clock.day) +
             EncodeTime(clock.hour, clock.minute, clock.second, 0));
    CreateAndShow();
    EXPECT_EQ(activations_, 1);
    ExpectFilled(*form, clock, entry_->afterMidnight);
}

// Each day name stands whole inside its header cell with a pixel of the face
// to either side, so that neighbours never touch, and the seven differ, so
// that the days can be told apart.
TEST_F(AnyLocale, DayNamesFitTheirHeaderCells) {
    CreateAndShow();
    const TCalendar& calendar = *form->Calendar1;
    const QImage image = calendar.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb face = qRgb(212, 208, 200);
    std::vector<QImage> names;
    for (int column = 0; column < TCalendar::kColumns; ++column) {
        const QRect cell = ToRect(calendar.CellBounds(0, column));
        QRect ink;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                if (image.pixel(x, y) != face) {
                    ink |= QRect(x, y, 1, 1);
                }
            }
        }
        SCOPED_TRACE(column);
        ASSERT_TRUE(ink.isValid());
        EXPECT_GT(ink.left(), cell.left());
        EXPECT_LT(ink.right(), cell.right());
        names.push_back(image.copy(cell));
    }
    for (size_t i = 0; i < names.size(); ++i) {
        for (size_t j = i + 1; j < names.size(); ++j) {
            EXPECT_NE(names[i], names[j]) << "columns " << i << " and " << j;
        }
    }
}

}  // namespace

// The shared test main sets the neutral locale; this one keeps the process's,
// which is what is tested. Without LC_ALL there would be nothing to compare.
int main(int argc, char** argv) {
    return RunWidgetTests(argc, argv);
}
