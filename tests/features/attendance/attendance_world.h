/*
 * Builds attendance wire data and runs the attendance classes against a loopback server. The free
 * functions compose JSON from single records up to whole list pages and months, leaving out
 * optional members so that tests can exercise defaults. AttendanceWorld wires data source,
 * repository, use cases and bloc on top of a SignInWorld, which supplies the session, client,
 * tokens and server. A test signs in first, queues server answers, and then calls a layer directly
 * or posts events to the bloc. Work is asynchronous, so the helpers wait for a state instead of
 * assuming it.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <functional>
#include <memory>

#include "core/env/env.h"
#include "core/helpers/clock.h"
#include "features/attendance/data/datasources/attendance_remote_data_source.h"
#include "features/attendance/data/repositories/attendance_repoistory_impl.h"
#include "features/attendance/view/state/attendance_bloc.h"
#include "features/authenticate/data/auth_conversions.h"
#include "support/sign_in_world.h"

namespace attendance_test {

using test_support::answer;

inline QByteArray json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }
inline QJsonObject parse(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

// One location record; start and end are wire texts.
inline QJsonObject recordJson(qint64 userId, const QString& start, const QString& end = {},
                              const QString& status = {}) {
    // The date is the first ten characters of start, so start should begin with yyyy-MM-dd. A text
    // such as "yesterday" gives a bad date as well as a bad start.
    QJsonObject r{{"start", start},
                  {"employee_id", QStringLiteral("E%1").arg(userId)},
                  {"user_id", userId},
                  {"date", start.left(10)},
                  {"user_details", QJsonObject{{"name", QStringLiteral("Person %1").arg(userId)}, {"role", "Cashier"}}}};
    // An empty end or status leaves the member out altogether, which is how a test gets a record
    // that is still open or has no status.
    if (!end.isEmpty()) r.insert("end", end);
    if (!status.isEmpty()) r.insert("status", status);
    return r;
}

inline QJsonObject pagination(const QString& next = {}, int page = 1) {
    QJsonObject p{{"total", 30}, {"per_page", 10}, {"current_page", page}};
    // The last page is marked by an explicit null, not by a missing member.
    p.insert("next_page_url", next.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(next));
    return p;
}

inline QByteArray listPage(const QList<QJsonObject>& records, const QString& next = {}) {
    QJsonArray array;
    for (const QJsonObject& r : records) array.append(r);
    // The page number stays at its default of 1, even when a next link is given.
    return json(QJsonObject{{"attendances", array}, {"pagination", pagination(next)}});
}

// The tenant host's address of a path, as the server writes its next-page links.
inline QString tenantUrl(const QString& pathAndQuery) {
    return QStringLiteral("https://acme.") + Env::tenant_host_suffex() + u'/' + pathAndQuery;
}

inline QJsonObject attendanceJson(const QString& type, qint64 id, const QString& start, const QString& end = {},
                                  const QString& status = QStringLiteral("attended")) {
    QJsonObject a{{"type", type}, {"id", id}, {"scanned_from", "store"}, {"status", status}};
    // Without a start the member is absent, as for an employee who did not check in.
    if (!start.isEmpty()) a.insert("start", start);
    if (!end.isEmpty()) a.insert("end", end);
    return a;
}

inline QJsonObject fixedRecordJson(const QJsonObject& attendance, const QString& slotStart = QStringLiteral("09:00:00"),
                                   const QString& slotEnd = QStringLiteral("17:00:00"), int endsNextDay = 0) {
    QJsonObject r{{"type", "fixed"}, {"attendance", attendance}};
    // The test is for null, not for empty: QString() drops the slot, while "" would keep a slot
    // with an empty start.
    if (!slotStart.isNull())
        r.insert("slot", QJsonObject{{"id", 1}, {"start", slotStart}, {"end", slotEnd}, {"ends_next_day", endsNextDay},
                                     {"period", "morning"}});
    return r;
}

// By default the holiday is an empty list, the wire form of a day without one; otherwise the
// member is an object.
inline QJsonObject dayJson(const QJsonArray& records, const QJsonValue& status = QStringLiteral("complete")) {
    return QJsonObject{{"dayOfWeek", "Monday"}, {"attendance_records", records}, {"status", status}, {"holiday", QJsonArray()}};
}

inline QJsonObject monthJson(const QJsonObject& days, const QJsonObject& counts = {{"complete", 3}, {"absent", 1}}) {
    // A month without days sends its records as an empty list instead of an empty object, so the
    // decoder has to accept both shapes.
    return QJsonObject{{"status", "success"},
                       {"attendance_records", days.isEmpty() ? QJsonValue(QJsonArray()) : QJsonValue(days)},
                       {"status_counts", counts},
                       {"pagination", QJsonObject{{"next_page_url", QJsonValue::Null}}}};
}

// The attendance stack over the real session and REST client: signed in to "acme", by default on
// a store device bound to location 4.
class AttendanceWorld {
public:
    // The leading slash makes the value match the path recorded by the server, which requestsTo
    // compares exactly.
    static inline const QString kHistoryPath = u'/' + Env::AttendanceHist();
    static inline const QString kMonthPath = u'/' + Env::EmployeeAttendanceHistory();

    AttendanceWorld() {
        remote = std::make_shared<AttendanceRemoteDataSource>(world.client, world.snapshots);
        repository = std::make_shared<AttendanceRepoistoryImpl>(remote);
        history = std::make_shared<AttendanceHistoryUseCase>(repository);
        month = std::make_shared<EmployeeAttendanceHistoryUseCase>(repository);
    }
    ~AttendanceWorld() {
        // Closes the bloc while the use cases, the clock and the world are still alive; members
        // are destroyed after this body has run.
        if (bloc) bloc->close();
    }

    // Signs in on a device in the mode; a bound one (store or location personal) holds the
    // location token "loc-4" of location 4.
    void signIn(DeviceMode mode = DeviceMode::store) {
        // A session is started once, so signIn can be called again on the same world.
        if (!world.session) world.startSession();
        const TenantEntity acme = toEntity(TenantMapper::fromJson(test_support::tenantJson("acme", "Acme")));
        const UserInfo user{5, "Sara", {}, {}};
        world.session->add(AppSessionSignedIn{user, {acme}});
        // The later events need a signed-in snapshot, so the binding waits for it.
        EXPECT_TRUE(test_support::waitUntil([&] { return world.session->currentSnapshot() != nullptr; }));
        EXPECT_TRUE(world.settle());
        if (device_mode::isBound(mode)) {
            LocationEntity branch;
            branch.id = 4;
            // The token is stored before the bind event is posted, so it is already there when the
            // session changes mode.
            test_support::await(world.tokens->setLocationToken(QStringLiteral("loc-4")));
            world.session->add(AppSessionBindDevice{user, acme, branch, mode == DeviceMode::store, "dev-1", "Till 1", false});
        } else if (mode == DeviceMode::personal) {
            world.session->add(AppSessionChoosePersonalMode{acme, true});
        }
        // The mode changes asynchronously; returning earlier would let a test send requests under
        // the old mode.
        EXPECT_TRUE(test_support::waitUntil([&] {
            const AppSessionSnapshotPtr snapshot = world.session->currentSnapshot();
            return snapshot && snapshot->deviceMode == mode;
        }));
        EXPECT_TRUE(world.settle());
    }

    // Signs in with the default store mode, whatever mode was used before, and replaces any
    // earlier bloc. The returned reference is valid as long as this world keeps that bloc.
    AttendanceBloc& start() {
        signIn();
        bloc = std::make_shared<AttendanceBloc>(history, month, clock);
        return *bloc;
    }

    // Posts the event and waits until done accepts the state; false means the wait ran out. A
    // state that already satisfies done may be accepted before the event is handled, so clear it
    // first.
    bool run(AttendanceEvent event, const std::function<bool(const FeatureState&)>& done) {
        bloc->add(std::move(event));
        return test_support::waitUntil([&] { return done(bloc->state()); });
    }
    // Until the answers in flight and the posted events have all been handled.
    void settle() { EXPECT_TRUE(world.settleRequests()); }

    // Returns copies in the order of the server's list. The path is compared without the query,
    // which the request holds separately.
    std::vector<LoopbackHttpServer::Request> requestsTo(const QString& path) const {
        std::vector<LoopbackHttpServer::Request> found;
        for (const auto& r : world.server.requests())
            if (r.path == path) found.push_back(r);
        return found;
    }

    // Declared first and therefore destroyed last, because the data source is built from its
    // client and snapshots.
    test_support::SignInWorld world;
    ManualClock clock{QDateTime(QDate(2026, 3, 15), QTime(12, 0), Qt::UTC)};
    std::shared_ptr<AttendanceRemoteDataSource> remote;
    std::shared_ptr<AttendanceRepoistoryImpl> repository;
    std::shared_ptr<AttendanceHistoryUseCase> history;
    std::shared_ptr<EmployeeAttendanceHistoryUseCase> month;
    std::shared_ptr<AttendanceBloc> bloc;
};

}  // namespace attendance_test
