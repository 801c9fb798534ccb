// The attendance screens: a second's tick of the live shift, a month switch of the calendar, a
// page appended to a long history, a thousand colleagues ordered and laid out, and the detail of
// a day of forty records.
#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QListView>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>

#include "core/helpers/clock.h"
#include "features/attendance/domain/entities/attendance_time.h"
#include "features/attendance/view/widgets/location/attendance_records_model.h"
#include "features/attendance/view/widgets/single/attendance_calendar_grid.h"
#include "features/attendance/view/widgets/single/colleague_row.h"
#include "features/attendance/view/widgets/single/day_detail_panel.h"
#include "features/attendance/view/widgets/single/live_shift_block.h"

namespace {

// A fixed moment in UTC keeps the data the same from run to run; helpers that need the wall-clock
// form convert it through local().
const QDateTime kNow(QDate(2026, 3, 15), QTime(12, 0), Qt::UTC);

// The text carries no offset, so it has to be read as local time. Noon UTC becomes
// "2026-03-15T14:00:00" on a machine two hours ahead.
QString local(const QDateTime& value) { return value.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); }

FlexibleAttendanceRecord flexible(const QDate& day, int i, bool open) {
    FlexibleAttendance a;
    a.id = i;
    a.scannedFrom = QStringLiteral("Main Store");
    // Each record starts a minute after the one before it: record 5 runs from 08:05 to 09:05. An
    // open record simply has no end.
    a.start = local(QDateTime(day, QTime(8, 0)).addSecs(i * 60));
    if (!open) a.end = local(QDateTime(day, QTime(9, 0)).addSecs(i * 60));
    a.status = QStringLiteral("attended");
    a.usedBreakSec = 600;
    FlexibleAttendanceRecord r;
    r.type = QStringLiteral("flexible");
    r.attendance = a;
    r.date = day.startOfDay();
    r.breaks = {Break{1, local(QDateTime(day, QTime(10, 0))), local(QDateTime(day, QTime(10, 15))), 900}};
    return r;
}

DayRecord flexibleDay(const QDate& day, int records, bool open) {
    DayRecord d;
    d.status = QStringLiteral("complete");
    // Only the last record can be open, and the others are closed even when open is true. With a
    // single record, the first is also the last.
    for (int i = 0; i < records; ++i) d.attendanceRecords.append(flexible(day, i, open && i == records - 1));
    FlexibleSchedule s;
    s.type = QStringLiteral("flexible");
    // In hours, the schedule asks for eight, has four attended and allows a break of one.
    s.requiredAttendanceSec = 28800;
    s.totalAttendedSec = 14400;
    s.allowedBreakSec = 3600;
    d.schedule = s;
    return d;
}

EmpAttendanceHist monthOf(int year, int month) {
    EmpAttendanceHist m;
    const QDate first(year, month, 1);
    for (int d = 0; d < first.daysInMonth(); ++d) {
        DayRecord day;
        day.status = QStringLiteral("complete");
        // Days are keyed through dayKey(), the same helper the other histories here use, and hold
        // a status but no records.
        m.attendanceRecords.insert(attendance_time::dayKey(first.addDays(d)), day);
    }
    return m;
}

AttendanceRecordEntity person(int i, bool ended) {
    AttendanceRecordEntity r;
    r.userId = i;
    // Starts rise by a second per person from 11:00:00, so person 2011, the highest used here,
    // starts at 11:33:31. An index must stay below 3600 for the start to come before the end at
    // noon.
    r.start = kNow.addSecs(-3600 + i);
    if (ended) r.end = kNow;
    r.status = QStringLiteral("on time");
    r.userDetails.name = QStringLiteral("Person %1 Last").arg(i);
    r.userDetails.role = QStringLiteral("Cashier");
    r.workingHours = AttendanceRecordEntity::workingHoursOf(r.start, r.end);
    return r;
}

// A second's tick of a flexible open shift with an open break: its own texts repaint.
void BM_LiveShiftSecondTick(benchmark::State& state) {
    ManualClock clock(kNow);
    LiveShiftBlock block(clock);
    // The day is taken in local time, because the record's texts are local too. Twelve hours ahead
    // of UTC, noon on the 15th is already the 16th, and a key from the UTC date would miss it.
    const QDate today = kNow.toLocalTime().date();
    DayRecord day = flexibleDay(today, 1, true);
    // flexible() has already put in a finished break with id 1. This second one began five minutes
    // before the clock's time and has neither end nor length, so it is still running.
    std::get<FlexibleAttendanceRecord>(day.attendanceRecords[0]).breaks.append(
        Break{2, local(kNow.addSecs(-300)), std::nullopt, std::nullopt});
    EmpAttendanceHist month;
    month.attendanceRecords.insert(attendance_time::dayKey(today), day);
    block.setHistory(month);
    block.resize(300, 420);
    block.show();
    QApplication::processEvents();
    for (auto _ : state) {
        clock.advance(std::chrono::seconds(1));
        // Qt delivers scheduled repaints as events, so they have to be processed here for the
        // painting to fall inside the timed pass.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_LiveShiftSecondTick)->Unit(benchmark::kMicrosecond);

// A month move: the new month's 42 cells drawn.
void BM_CalendarMonthSwitch(benchmark::State& state) {
    ManualClock clock(kNow);
    AttendanceCalendarGrid grid(clock, {}, {});
    grid.setHistory(monthOf(2025, 3));
    grid.resize(760, 720);
    grid.show();
    QApplication::processEvents();
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    bool back = true;
    for (auto _ : state) {
        // The first pass goes back and the next forward, so the grid swings between two
        // neighbouring months and does not drift away from the history however many passes run.
        if (back) grid.prev();
        else grid.next();
        back = !back;
        grid.render(&image);
    }
}
BENCHMARK(BM_CalendarMonthSwitch)->Unit(benchmark::kMillisecond);

// A page of 12 appended to 2,000 records shown in a list.
void BM_HistoryPageAppended(benchmark::State& state) {
    QList<AttendanceRecordEntity> base;
    for (int i = 0; i < 2000; ++i) base.append(person(i, true));
    // The grown list is the whole 2,012 records, with the first 2,000 unchanged. The model is
    // handed all of it, not just the twelve new ones.
    QList<AttendanceRecordEntity> grown = base;
    for (int i = 0; i < 12; ++i) grown.append(person(2000 + i, true));
    QListView view;
    AttendanceRecordsModel model;
    view.setModel(&model);
    view.setUniformItemSizes(true);
    view.resize(800, 600);
    for (auto _ : state) {
        state.PauseTiming();
        // The model is put back to 2,000 records and laid out while paused, so the timed part
        // starts from a settled view and covers only the change to the longer list.
        model.setRecords(base, true);
        view.doItemsLayout();
        state.ResumeTiming();
        model.setRecords(grown, true);
        view.doItemsLayout();
    }
}
BENCHMARK(BM_HistoryPageAppended)->Unit(benchmark::kMillisecond);

// A thousand colleagues: the present first, then laid out in the sidebar's list.
void BM_ColleaguesOrderedAndLaidOut(benchmark::State& state) {
    QList<AttendanceRecordEntity> records;
    for (int i = 0; i < 1000; ++i) records.append(person(i, i % 3 == 0));
    QListView view;
    // A view does not take ownership of its delegate, so the view is also made its parent.
    view.setItemDelegate(new ColleagueRow(&view));
    AttendanceRecordsModel model;
    view.setModel(&model);
    view.setUniformItemSizes(true);
    // The view is given the height of all thousand rows, as in a sidebar whose list does not
    // scroll by itself.
    view.resize(280, 1000 * ColleagueRow::kHeight);
    for (auto _ : state) {
        QList<AttendanceRecordEntity> ordered = records;
        // People without an end move to the front and both groups keep their order: 1, 2, 4, 5 and
        // so on, then 0, 3, 6. Writing to the copy separates it from the shared list, so that
        // copying is part of the timing.
        std::stable_partition(ordered.begin(), ordered.end(), [](const AttendanceRecordEntity& r) { return !r.end; });
        model.setRecords(ordered, false);
        view.doItemsLayout();
        state.PauseTiming();
        // Emptying the model off the clock makes each pass fill it from nothing, instead of
        // replacing an equal list.
        model.setRecords({}, false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ColleaguesOrderedAndLaidOut)->Unit(benchmark::kMillisecond);

// The detail of a day of forty records, made and laid out.
void BM_DayOfFortyRecords(benchmark::State& state) {
    ManualClock clock(kNow);
    const QDate day(2026, 3, 10);
    // The day lies before the clock's 15th and its forty records are all closed, the last running
    // from 08:39 to 09:39.
    const DayRecord record = flexibleDay(day, 40, false);
    for (auto _ : state) {
        DayDetailPanel panel(attendance_time::dayKey(day), record, clock, {});
        panel.resize(DayDetailPanel::kWidth, 900);
        // The panel is never shown, so its layout has to be activated by hand. The panel's
        // destruction at the end of the pass is timed as well.
        panel.layout()->activate();
        benchmark::DoNotOptimize(panel.sizeHint());
    }
}
BENCHMARK(BM_DayOfFortyRecords)->Unit(benchmark::kMillisecond);

}  // namespace
