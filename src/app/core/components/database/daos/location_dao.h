#pragma once

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <optional>

#include "core/components/database/engine/db_connection.h"
#include "core/components/database/engine/watch_hub.h"
#include "core/components/database/tables/all_tables.h"

class AppDatabase;

// The location the device is bound to: the single row of "location". Reads fail on a second row.
class LocationDao {
public:
    explicit LocationDao(AppDatabase& database) : database_(database) {}
    LocationDao(const LocationDao&) = delete;
    LocationDao& operator=(const LocationDao&) = delete;

    AppDatabase& database() const { return database_; }

    QCoro::Task<std::optional<db::LocationData>> get();
    db::WatchSubscription watch(QObject* context, std::function<void(const std::optional<db::LocationData>&)> onValue,
                                std::function<void(const db::DatabaseError&)> onError = {});
    // Upsert on "id"; a value set without an id addresses the one row, id 1. The row id.
    QCoro::Task<qint64> upsert(db::LocationCompanion row);
    QCoro::Task<int> clear();

    // Forms that join a caller's transaction.
    static qint64 upsert(db::DbConnection& c, const db::LocationCompanion& row);
    static int clear(db::DbConnection& c);

private:
    AppDatabase& database_;
};
