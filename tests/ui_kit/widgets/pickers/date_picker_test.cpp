/*
 * Drives the date picker dialog on a manual clock and reads back its selection, its texts and what
 * it hands over on closing. Each test makes a clock and a record first, gives both to the dialog
 * through shared options, then acts by mouse or by direct calls. Confirming hands over a result
 * whose dates may be absent, while closing or pressing the barrier hands over no result at all.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "core/helpers/clock.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/pickers/app_date_picker_dialog.h"
#include "ui_kit/widgets/pickers/month_calendar.h"
#include "ui_kit/widgets/pickers/year_grid.h"

namespace {

// Noon UTC stays on the same calendar day in local time wherever the offset is under twelve hours.
ManualClock clockOn(QDate day) { return ManualClock(QDateTime(day, QTime(12, 0), Qt::UTC)); }

struct Picked {
    // Tells a dialog that closed without a result from one that has not closed yet, as both leave
    // the result empty.
    int calls = 0;
    std::optional<DatePickerResult> result;
};

// The options carry the clock and the record as plain pointers, so both must outlive the dialog;
// the tests declare them before it.
AppDatePickerDialog::Options optionsFor(AppDateMode mode, Clock* clock, Picked* picked) {
    AppDatePickerDialog::Options o;
    o.mode = mode;
    o.clock = clock;
    o.onClosed = [picked](std::optional<DatePickerResult> r) {
        ++picked->calls;
        picked->result = r;
    };
    return o;
}

TEST(AppDatePickerDialogTest, YearGridOf2026ListsThroughNextYearScrolledOneRow) {
    ManualClock clock = clockOn(QDate(2026, 3, 31));
    Picked picked;
    AppDatePickerDialog dialog(optionsFor(AppDateMode::single, &clock, &picked));
    EXPECT_EQ(dialog.firstDay(), QDate(2020, 1, 1));
    EXPECT_EQ(dialog.lastDay(), QDate(2027, 3, 31));
    dialog.show();
    QTest::mouseClick(dialog.calendar(), Qt::LeftButton, {}, dialog.calendar()->titleRect().center());
    ASSERT_TRUE(dialog.yearGridShown());
    EXPECT_EQ(dialog.yearGrid()->years(), (QList<int>{2020, 2021, 2022, 2023, 2024, 2025, 2026, 2027}));
    EXPECT_EQ(dialog.yearGrid()->scrollOffset(), 48);
    // The year's rectangle is in the coordinates of the scrolled content, so the click goes there
    // and the scroll offset needs no correction.
    QTest::mouseClick(dialog.yearGrid()->content(), Qt::LeftButton, {}, dialog.yearGrid()->yearRect(2023).center());
    EXPECT_FALSE(dialog.yearGridShown());
    EXPECT_EQ(dialog.focusedDay(), QDate(2023, 3, 1));  // March of that year, on the 1st
    EXPECT_EQ(dialog.calendar()->title(), QStringLiteral("March 2023"));
}

TEST(AppDatePickerDialogTest, RangeWithOnlyAStartReturnsAnAbsentEnd) {
    ManualClock clock = clockOn(QDate(2026, 3, 10));
    Picked picked;
    AppDatePickerDialog dialog(optionsFor(AppDateMode::range, &clock, &picked));
    dialog.show();
    EXPECT_EQ(dialog.startPillText(), QStringLiteral("Start"));
    const QDate day(2026, 3, 5);
    QTest::mouseClick(dialog.calendar(), Qt::LeftButton, {}, dialog.calendar()->dayRect(day).center());
    EXPECT_EQ(dialog.startPillText(), QStringLiteral("05-03-2026"));
    EXPECT_TRUE(dialog.startPillActive());
    EXPECT_EQ(dialog.endPillText(), QStringLiteral("End"));
    dialog.confirm();
    ASSERT_EQ(picked.calls, 1);
    ASSERT_TRUE(picked.result.has_value());
    EXPECT_EQ(picked.result->start, day);
    EXPECT_FALSE(picked.result->end.has_value());
}

TEST(AppDatePickerDialogTest, OurRangeRule) {
    struct Case {
        const char* name;
        std::vector<int> taps;  // days of March 2026
        std::optional<int> start, end;
    };
    // A tap starts a range when there is no start yet or both ends are set. With only a start set,
    // an earlier day replaces it and the same or a later day ends the range: 10 then 4 leaves a
    // start of 4, 10 then 10 gives a one-day range, and 20 after 10 and 14 starts anew without an
    // end.
    for (const Case& c : {Case{"firstTapStarts", {10}, 10, std::nullopt}, Case{"laterTapEnds", {10, 14}, 10, 14},
                          Case{"earlierTapMovesTheStart", {10, 4}, 4, std::nullopt},
                          Case{"sameDayEndsOnIt", {10, 10}, 10, 10},
                          Case{"afterBothEndsANewRange", {10, 14, 20}, 20, std::nullopt}}) {
        ManualClock clock = clockOn(QDate(2026, 3, 1));
        Picked picked;
        AppDatePickerDialog dialog(optionsFor(AppDateMode::range, &clock, &picked));
        for (int d : c.taps) dialog.tapDay(QDate(2026, 3, d));
        const auto day = [](std::optional<int> d) { return d ? std::optional(QDate(2026, 3, *d)) : std::nullopt; };
        EXPECT_EQ(dialog.rangeStart(), day(c.start)) << c.name;
        EXPECT_EQ(dialog.rangeEnd(), day(c.end)) << c.name;
    }
}

TEST(AppDatePickerDialogTest, SingleModeClearCloseAndLimits) {
    ManualClock clock = clockOn(QDate(2026, 6, 1));
    Picked picked;
    AppDatePickerDialog::Options o = optionsFor(AppDateMode::single, &clock, &picked);
    o.initialStart = QDate(2026, 6, 3);
    o.initialEnd = QDate(2026, 6, 9);
    {
        AppDatePickerDialog dialog(o);
        dialog.confirm();
        // Single mode leaves out the end even though the options carried the 9th.
        EXPECT_EQ(picked.result, (DatePickerResult{QDate(2026, 6, 3), std::nullopt}));
    }
    {
        AppDatePickerDialog dialog(o);
        dialog.clear();
        dialog.confirm();
        EXPECT_EQ(picked.result, (DatePickerResult{std::nullopt, std::nullopt}));
        EXPECT_EQ(dialog.focusedDay(), QDate(2026, 6, 3));  // the same month stays
    }
    {
        AppDatePickerDialog dialog(o);
        dialog.close();
        dialog.confirm();  // closed already: nothing more
        EXPECT_FALSE(picked.result.has_value());
        // The three dialogs of this test share one record and report once each, so the confirm
        // after the close added nothing.
        EXPECT_EQ(picked.calls, 3);
        dialog.tapDay(QDate(2019, 12, 31));  // before the first day
        EXPECT_EQ(dialog.selectedDay(), QDate(2026, 6, 3));
        // The last day is one year after the clock's 1 June 2026, so 2 June 2027 is a day too
        // late.
        EXPECT_FALSE(dialog.calendar()->isSelectable(QDate(2027, 6, 2)));
    }
    EXPECT_EQ(toString(AppDateMode::range), QStringLiteral("AppDateMode.range"));
}

TEST(AppDatePickerDialogTest, ArabicMirrorsTheChevronsAndShowsItsTexts) {
    ThemedWindow window(GalleryCase{false, "ar"});
    ASSERT_TRUE(window.ready());
    ManualClock clock = clockOn(QDate(2026, 3, 1));
    Picked picked;
    // The window must be larger than the dialog, so that the point (5, 5) pressed below falls on
    // the barrier.
    window.window().resize(900, 800);
    window.window().show();
    AppDatePickerDialog* dialog =
        AppDatePickerDialog::showIn(&window.scope(), optionsFor(AppDateMode::range, &clock, &picked));
    QApplication::processEvents();
    EXPECT_EQ(dialog->title(), QStringLiteral("اختر الفترة"));
    EXPECT_EQ(dialog->endPillText(), QStringLiteral("انتهت"));
    EXPECT_EQ(dialog->rangeChevron(), QStringLiteral("chevron-left"));
    EXPECT_EQ(dialog->calendar()->previousGlyph(), QStringLiteral("chevron-right"));
    EXPECT_GT(dialog->calendar()->previousRect().x(), dialog->calendar()->nextRect().x());
    // A press on the barrier closes without a result.
    QTest::mouseClick(dialog->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(picked.calls, 1);
    EXPECT_FALSE(picked.result.has_value());
    // Lets events queued by the closing run while the window, the clock and the record still
    // exist.
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
}

}  // namespace
