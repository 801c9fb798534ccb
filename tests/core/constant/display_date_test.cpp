/*
 * Checks how dates and times read in English and Arabic, both through the fixed forms and through
 * free patterns. Arabic output must use Arabic names and day markers but Western digits, which the
 * helper below tests by character code.
 */
#include <gtest/gtest.h>

#include "core/constant/display_date.h"

namespace {

// Looks for both Unicode sets, the Arabic-Indic digits and the extended ones used for Persian;
// checking one would let the other through.
bool hasEasternDigit(const QString& text) {
    for (const QChar c : text)
        if ((c.unicode() >= 0x0660 && c.unicode() <= 0x0669) || (c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9)) return true;
    return false;
}

TEST(DisplayDateTest, EachLanguageHasOneFormWithWesternDigits) {
    // The single-digit day and the hour 14 show that no zero is padded and that the clock has 12
    // hours: 14:07 becomes 2:07.
    const QDateTime afternoon(QDate(2026, 3, 5), QTime(14, 7));
    const QDateTime morning(QDate(2026, 12, 1), QTime(5, 0));
    struct Case {
        QDateTime value;
        bool arabic;
        QString clock, date, monthDayClock;
    };
    const std::vector<Case> cases = {
        {afternoon, false, "2:07 PM", "Mar 5, 2026", "Mar 5, 2:07 PM"},
        {afternoon, true, u"2:07 م"_qs, u"5 مارس 2026"_qs, u"5 مارس، 2:07 م"_qs},
        {morning, false, "5:00 AM", "Dec 1, 2026", "Dec 1, 5:00 AM"},
        {morning, true, u"5:00 ص"_qs, u"1 ديسمبر 2026"_qs, u"1 ديسمبر، 5:00 ص"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock.toStdString());
        EXPECT_EQ(display_date::clock(c.value.time(), c.arabic), c.clock);
        EXPECT_EQ(display_date::date(c.value.date(), c.arabic), c.date);
        EXPECT_EQ(display_date::monthDayClock(c.value, c.arabic), c.monthDayClock);
    }
}

TEST(DisplayDateTest, PatternsNeverGiveArabicIndicDigitsOrLatinMarkersInArabic) {
    // A time before midnight makes PM the marker that could leak into the Arabic text.
    const QDateTime value(QDate(2025, 11, 28), QTime(23, 59, 58));
    for (const QString& pattern : {u"d-M-yyyy"_qs, u"ddd d MMM yyyy"_qs, u"dddd"_qs, u"MMMM yyyy"_qs, u"hh:mm:ss AP"_qs,
                                   u"h:mm ap"_qs, u"yyyy/MM/dd"_qs}) {
        const QString ar = display_date::format(value, pattern, true);
        EXPECT_FALSE(hasEasternDigit(ar)) << ar.toStdString();
        EXPECT_FALSE(ar.contains(u"PM"_qs, Qt::CaseInsensitive)) << ar.toStdString();
        const QString en = display_date::format(value, pattern, false);
        EXPECT_FALSE(hasEasternDigit(en)) << en.toStdString();
    }
    EXPECT_EQ(display_date::format(value.date(), u"d-M-yyyy"_qs, true), u"28-11-2025"_qs);
    // The short day pattern still gives the full day name in Arabic.
    EXPECT_EQ(display_date::format(value.date(), u"ddd"_qs, true), u"الجمعة"_qs);
    // Both digit sets are converted, and the Arabic decimal separator becomes a point.
    EXPECT_EQ(display_date::westernDigits(u"٠١٢٣٤٥٦٧٨٩ ۴۵ ١٫٥"_qs), u"0123456789 45 1.5"_qs);
}

}  // namespace
