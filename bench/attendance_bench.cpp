// The attendance data and QR card: a month decoded and converted, the open-shift rules, an active
// page appended to a long list, a token made with the time at hand, and a card repaint with its code.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <benchmark/benchmark.h>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/helpers/clock.h"
#include "features/attendance/application/attendance_qr_token_service.h"
#include "features/attendance/data/models/attendance_to_entity.h"
#include "features/attendance/view/state/attendance_record_list.h"
#include "features/attendance/view/widgets/attendance_qr_card.h"

namespace {

const QString kKey = QStringLiteral("YmVuY2gta2V5LW9mLXRoaXJ0eS10d28tYnl0ZXMhISE=");

// The slot, breaks and other parts that differ by type are added around this object by the caller;
// here only the type text changes.
QJsonObject attendance(const QString& type, int id, const QString& start, const QString& end) {
    return QJsonObject{{"type", type}, {"id", id}, {"scanned_from", "store"}, {"start", start}, {"end", end},
                       {"status", "on-time"}};
}

// 31 days of six records each (fixed, flexible and ad-hoc), as the server sends them.
QByteArray monthBytes() {
    QJsonObject days;
    for (int d = 1; d <= 31; ++d) {
        const QString date = QDate(2026, 3, d).toString(Qt::ISODate);
        QJsonArray records;
        // The remainder picks the type: records 0 and 3 are fixed, 1 and 4 flexible, 2 and 5
        // ad-hoc. OpenShiftMonth depends on this order when it reaches for record 5.
        for (int r = 0; r < 6; ++r) {
            // The hour is padded to two digits, so record 0 starts at 08:00 and record 5 at 13:00,
            // each ending half an hour later. The ids made below as d * 10 + r stay distinct
            // because r is below ten: day 15, record 5 gives 155.
            const QString start = QStringLiteral("%1T%2:00:00Z").arg(date).arg(8 + r, 2, 10, QLatin1Char('0'));
            const QString end = QStringLiteral("%1T%2:30:00Z").arg(date).arg(8 + r, 2, 10, QLatin1Char('0'));
            if (r % 3 == 0)
                records.append(QJsonObject{{"type", "fixed"}, {"attendance", attendance("fixed", d * 10 + r, start, end)},
                                           {"slot", QJsonObject{{"id", r}, {"start", "09:00:00"}, {"end", "17:00:00"},
                                                                {"ends_next_day", 0}, {"period", "morning"}}}});
            else if (r % 3 == 1)
                records.append(QJsonObject{{"type", "flexible"}, {"attendance", attendance("flexible", d * 10 + r, start, end)},
                                           {"breaks", QJsonArray{QJsonObject{{"id", 1}, {"start", start}, {"end", end}}}}});
            else
                records.append(QJsonObject{{"type", "ad-hoc"}, {"attendance", attendance("ad-hoc", d * 10 + r, start, end)}});
        }
        days.insert(date, QJsonObject{{"dayOfWeek", "Monday"}, {"attendance_records", records}, {"status", "complete"},
                                      {"holiday", QJsonArray()}});
    }
    const QJsonObject month{{"status", "success"}, {"attendance_records", days},
                            {"status_counts", QJsonObject{{"complete", 20}}}, {"pagination", QJsonObject{}}};
    return QJsonDocument(month).toJson(QJsonDocument::Compact);
}

// From the parsed answer (the REST client parses the body) to the entity.
void BM_MonthDecodedAndConverted(benchmark::State& state) {
    // Building and parsing the text happen once, before the loop, so a pass covers only the
    // model's decoding and the conversion to the entity.
    const QJsonObject json = QJsonDocument::fromJson(monthBytes()).object();
    for (auto _ : state) {
        EmpAttendanceHist month = toEntity(EmployeeAttendanceHistoryModel::fromMap(json));
        benchmark::DoNotOptimize(month);
    }
}
BENCHMARK(BM_MonthDecodedAndConverted)->Unit(benchmark::kMillisecond);

// Today (the 15th) with an open check-in, yesterday with a night shift.
struct OpenShiftMonth {
    OpenShiftMonth() {
        month = toEntity(EmployeeAttendanceHistoryModel::fromMap(QJsonDocument::fromJson(monthBytes()).object()));
        auto& today = month.attendanceRecords[QStringLiteral("2026-03-15")];
        // Record 5 is ad-hoc by the order in monthBytes(); std::get throws if that order changes.
        // The new attendance starts at 13:00 UTC and has an empty end, so at the clock's 14:00 it
        // has been open for one hour.
        std::get<AdhocAttendanceRecord>(today.attendanceRecords[5]).attendance = AdHocAttendance{{1, "store", "2026-03-15T13:00:00Z", {}, "attended"}};
    }
    // The clock is never advanced, so every pass of the three benchmarks below asks about the same
    // moment.
    ManualClock clock{QDateTime(QDate(2026, 3, 15), QTime(14, 0), Qt::UTC)};
    EmpAttendanceHist month;
};

void BM_OpenShiftBaseAtt(benchmark::State& state) {
    OpenShiftMonth m;
    for (auto _ : state) benchmark::DoNotOptimize(m.month.openShiftBaseAtt(m.clock));
}
BENCHMARK(BM_OpenShiftBaseAtt)->Unit(benchmark::kMicrosecond);

void BM_CurrentShift(benchmark::State& state) {
    OpenShiftMonth m;
    // The address is taken because currentShift() returns a reference; passing the pointer keeps a
    // copy of the record out of the timing.
    for (auto _ : state) benchmark::DoNotOptimize(&m.month.currentShift(m.clock));
}
BENCHMARK(BM_CurrentShift)->Unit(benchmark::kMicrosecond);

void BM_CheckInTimeDate(benchmark::State& state) {
    OpenShiftMonth m;
    for (auto _ : state) benchmark::DoNotOptimize(m.month.checkInTimeDate(m.clock));
}
BENCHMARK(BM_CheckInTimeDate)->Unit(benchmark::kMicrosecond);

AttendanceRecordEntity record(qint64 user, int minute) {
    AttendanceRecordEntity r;
    r.userId = user;
    // Minutes may run past midnight: minute 999 is 16 h 39 min after 08:00, which gives 00:39 on
    // the 16th. The end is left unset.
    r.start = QDateTime(QDate(2026, 3, 15), QTime(8, 0), Qt::UTC).addSecs(minute * 60);
    r.status = QStringLiteral("on time");
    r.userDetails.name = QStringLiteral("Person");
    return r;
}

// A page of ten (two of them listed already) appended to 1,000 records.
void BM_ActivePageAppendedTo1000(benchmark::State& state) {
    AttendanceRecordList base;
    QList<AttendanceRecordEntity> first;
    for (int i = 0; i < 1000; ++i) first.append(record(i, i));
    base.append(first);
    QList<AttendanceRecordEntity> page;
    // The first two entries repeat users 998 and 999 with the same start times as in the base
    // list. The other eight are users 2002 to 2009, whom the base list, ending at 999, does not
    // hold.
    for (int i = 0; i < 10; ++i) page.append(i < 2 ? record(998 + i, 998 + i) : record(2000 + i, i));
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass appends to a new copy of the 1,000 records; on a shared list the page would
        // already be present from the second pass on.
        AttendanceRecordList list = base;
        state.ResumeTiming();
        list.append(page);
        benchmark::DoNotOptimize(list.records().size());
    }
}
BENCHMARK(BM_ActivePageAppendedTo1000)->Unit(benchmark::kMicrosecond);

// The session has a location set, with id 42, so that the token service has one to read.
std::shared_ptr<FunctionSnapshotSource> boundSession() {
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    LocationEntity location;
    location.id = 42;
    snapshot->location = location;
    return std::make_shared<FunctionSnapshotSource>(AppSessionSnapshotPtr(snapshot));
}

// The time source captures the clock by reference and the service is given the same clock, so the
// caller's clock must outlive the service. Both callers declare it first. The time is returned at
// once and never as unavailable.
std::shared_ptr<AttendanceQrTokenService> serviceAt(Clock& clock) {
    auto timeAtHand = [&clock]() -> QCoro::Task<std::expected<QDateTime, AccurateTimeUnavailable>> { co_return clock.now(); };
    return std::make_shared<AttendanceQrTokenService>(timeAtHand, boundSession(), SecureEncryptionHelper(kKey), clock);
}

void BM_GenerateWithTheTimeAtHand(benchmark::State& state) {
    ManualClock clock;
    auto service = serviceAt(clock);
    for (auto _ : state) {
        // The outer optional tells whether generate() has finished, the inner expected whether it
        // succeeded. A failure therefore also ends the wait below instead of spinning for ever.
        std::optional<std::expected<AttendanceQrToken, AttendanceQrFailure>> token;
        // The lambda captures nothing: the service and the target pointer are parameters, which
        // live in the coroutine's frame and stay valid if it is suspended.
        auto run = [](std::shared_ptr<AttendanceQrTokenService> s, auto* out) -> QCoro::Task<> { *out = co_await s->generate(); };
        // The task is held in a variable until the wait is over, and the token it writes to is
        // declared before it and so outlives it.
        QCoro::Task<> task = run(service, &token);
        while (!token) QCoreApplication::processEvents();
        benchmark::DoNotOptimize(token);
    }
}
BENCHMARK(BM_GenerateWithTheTimeAtHand)->Unit(benchmark::kMicrosecond);

void BM_CardRepaintWithItsCode(benchmark::State& state) {
    ManualClock clock;
    AttendanceQrCard card(serviceAt(clock), clock);
    card.resize(264, 260);
    QElapsedTimer waited;
    // The card gets its token while events are processed, so the wait needs a limit: after two
    // seconds without one the benchmark is skipped, as a card without its code would give a
    // misleadingly cheap repaint.
    waited.start();
    while (!card.hasToken() && waited.elapsed() < 2000) QCoreApplication::processEvents();
    if (!card.hasToken()) {
        state.SkipWithError("no token");
        return;
    }
    QImage image(card.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Rendering into an image of the card's own size paints it in full without a visible
        // window, and the image is reused so its allocation is not timed.
        card.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_CardRepaintWithItsCode)->Unit(benchmark::kMillisecond);

}  // namespace
