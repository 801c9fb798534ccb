/*
 * Finds and watches the open POS session, adds up its sales, and stores or removes the session
 * rows that come from the server. The one-off read and the watch of the active session share a
 * single selection, so they agree on which session is meant. Task methods run their work through
 * AppDatabase::run; the static forms can join a caller's transaction.
 */
#include "core/components/database/daos/session_dao.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/dao_support.h"

using db::DbConnection;

namespace {

// The limit keeps the single-row reads from failing when several sessions are marked open. The
// status is compared as exact text.
db::SelectSpec activeSpec() {
    auto selection = dao::where(db::PosSession::table().col(QStringLiteral("status")).eq(QStringLiteral("open")));
    selection.limit = 1;
    return selection;
}

const QString kSummarySql = QStringLiteral(
    "SELECT COUNT(\"orders\".\"id\") AS \"n\", SUM(\"orders\".\"total_price\") AS \"total\" FROM \"orders\" "
    "WHERE \"orders\".\"pos_session_id\" = ?1");

}  // namespace

SessionDao::SessionDao(AppDatabase& database) : database_(database) {}

std::optional<db::PosSession> SessionDao::activeSession(DbConnection& c) {
    return c.selectSingleOrNull<db::PosSession>(activeSpec());
}

QCoro::Task<std::optional<db::PosSession>> SessionDao::getActiveSession() {
    auto work = [](DbConnection& c) { return activeSession(c); };
    return database_.run(std::move(work));
}

db::WatchSubscription SessionDao::watchActiveSession(QObject* context,
                                                     std::function<void(const std::optional<db::PosSession>&)> onValue,
                                                     OnError onError) {
    return database_.watchSingleOrNull<db::PosSession>(activeSpec(), context, std::move(onValue), std::move(onError));
}

db::WatchSubscription SessionDao::watchSessionSummary(
    qint64 posSessionId, QObject* context, std::function<void(const std::optional<SessionSalesSummary>&)> onValue,
    OnError onError) {
    const db::DbValues params{posSessionId};
    // COUNT gives a row even for a session without orders, so onValue then receives 0 orders and a
    // total of 0, the sum being NULL, and not an empty optional.
    auto query = [params](DbConnection& c) -> std::optional<SessionSalesSummary> {
        const auto rows = c.query(kSummarySql, params);
        if (rows.empty()) return std::nullopt;
        const auto count = rows.front().integer(QStringLiteral("n"));
        if (!count) return std::nullopt;
        return SessionSalesSummary{*count, rows.front().real(QStringLiteral("total")).value_or(0.0)};
    };
    // Depends on the orders alone; a change to the session row itself does not alter the summary.
    WatchSpec selection{kSummarySql, params, {db::Order::table().name()}};
    return database_.watch<std::optional<SessionSalesSummary>>(std::move(selection), std::move(query), context,
                                                               std::move(onValue), std::move(onError));
}

qint64 SessionDao::upsertRemoteSession(DbConnection& c, const db::PosSessionsCompanion& session) {
    return c.upsert(session);
}

QCoro::Task<qint64> SessionDao::upsertRemoteSession(db::PosSessionsCompanion session) {
    auto work = [session](DbConnection& c) { return upsertRemoteSession(c, session); };
    return database_.run(std::move(work));
}

// Takes no filter, so an open session is removed too, and activeSession then finds none.
QCoro::Task<int> SessionDao::deleteAllSessions() {
    auto work = [](DbConnection& c) { return c.remove(db::PosSession::table()); };
    return database_.run(std::move(work));
}
