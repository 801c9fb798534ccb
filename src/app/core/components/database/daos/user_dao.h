#pragma once

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <optional>

#include "core/components/database/engine/db_connection.h"
#include "core/components/database/engine/watch_hub.h"
#include "core/components/database/tables/all_tables.h"

class AppDatabase;

// The signed-in user: the single row of "user". Reads take the first row.
class UserDao {
public:
    explicit UserDao(AppDatabase& database) : database_(database) {}
    UserDao(const UserDao&) = delete;
    UserDao& operator=(const UserDao&) = delete;

    AppDatabase& database() const { return database_; }

    QCoro::Task<std::optional<db::UserData>> get();
    db::WatchSubscription watch(QObject* context, std::function<void(const std::optional<db::UserData>&)> onValue,
                                std::function<void(const db::DatabaseError&)> onError = {});
    // One transaction: every row deleted, then the value set inserted (so the row has id 1).
    QCoro::Task<> upsert(db::UserCompanion row);
    QCoro::Task<int> clear();

    // Forms that join a caller's transaction.
    static void upsert(db::DbConnection& c, const db::UserCompanion& row);
    static int clear(db::DbConnection& c);

private:
    AppDatabase& database_;
};
