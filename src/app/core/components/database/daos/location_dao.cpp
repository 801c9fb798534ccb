/*
 * Stores and reads the location row of the device. The forms that take a connection do the work on
 * it and can join a caller's transaction, while the task forms put the same work in a closure and
 * hand it to AppDatabase::run. A write without an id goes to id 1, which keeps the table at the
 * single row that the reads expect.
 */
#include "core/components/database/daos/location_dao.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/dao_support.h"

using db::DbConnection;

QCoro::Task<std::optional<db::LocationData>> LocationDao::get() {
    auto work = [](DbConnection& c) { return c.selectSingleOrNull<db::LocationData>(); };
    return database_.run(std::move(work));
}

db::WatchSubscription LocationDao::watch(QObject* context,
                                         std::function<void(const std::optional<db::LocationData>&)> onValue,
                                         std::function<void(const db::DatabaseError&)> onError) {
    return database_.watchSingleOrNull<db::LocationData>({}, context, std::move(onValue), std::move(onError));
}

qint64 LocationDao::upsert(DbConnection& c, const db::LocationCompanion& row) {
    // "id" is SQLite's row id, which ignores the column default: without the key the insert would add a
    // second row instead of updating the one row.
    db::LocationCompanion keyed = row;
    if (keyed.id.isAbsent()) keyed.id = qint64{1};
    return c.upsert(keyed);
}

QCoro::Task<qint64> LocationDao::upsert(db::LocationCompanion row) {
    auto work = [row](DbConnection& c) { return upsert(c, row); };
    return database_.run(std::move(work));
}

// No filter is passed, so a stray second row goes as well.
int LocationDao::clear(DbConnection& c) { return c.remove(db::LocationData::table()); }

QCoro::Task<int> LocationDao::clear() {
    auto work = [](DbConnection& c) { return clear(c); };
    return database_.run(std::move(work));
}
