#pragma once

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <optional>

#include "core/components/database/engine/db_connection.h"
#include "core/components/database/engine/watch_hub.h"
#include "core/components/database/tables/all_tables.h"

class AppDatabase;

struct SessionSalesSummary {
    qint64 orderCount = 0;
    double totalSales = 0;
    bool operator==(const SessionSalesSummary&) const = default;
};

// The POS sessions the server opened for this device: the active ("open") one, its sales summary, the
// server's rows and the emptying after a close.
class SessionDao {
public:
    explicit SessionDao(AppDatabase& database);
    SessionDao(const SessionDao&) = delete;
    SessionDao& operator=(const SessionDao&) = delete;

    AppDatabase& database() const { return database_; }

    using OnError = std::function<void(const db::DatabaseError&)>;

    // The open session of lowest id, or none ("open" compared exactly; "deleted_at" is not consulted).
    QCoro::Task<std::optional<db::PosSession>> getActiveSession();
    db::WatchSubscription watchActiveSession(QObject* context,
                                             std::function<void(const std::optional<db::PosSession>&)> onValue,
                                             OnError onError = {});
    // Count and total price of the session's orders.
    db::WatchSubscription watchSessionSummary(qint64 posSessionId, QObject* context,
                                              std::function<void(const std::optional<SessionSalesSummary>&)> onValue,
                                              OnError onError = {});
    QCoro::Task<qint64> upsertRemoteSession(db::PosSessionsCompanion session);
    QCoro::Task<int> deleteAllSessions();

    // Forms that join a caller's transaction.
    static std::optional<db::PosSession> activeSession(db::DbConnection& c);
    static qint64 upsertRemoteSession(db::DbConnection& c, const db::PosSessionsCompanion& session);

private:
    AppDatabase& database_;
};
