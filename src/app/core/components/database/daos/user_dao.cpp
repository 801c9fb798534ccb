/*
 * Reads, watches and replaces the one signed-in user row. The task forms wrap their work in a
 * lambda and hand it to the database's run, while the static forms do the same work on a
 * connection the caller already holds. get and watch share one selection, so both see the same
 * row.
 */
#include "core/components/database/daos/user_dao.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/dao_support.h"

using db::DbConnection;

namespace {

// The table keeps one row; should a file hold more, the first one counts.
db::SelectSpec firstRow() {
    db::SelectSpec selection;
    selection.limit = 1;
    return selection;
}

}  // namespace

QCoro::Task<std::optional<db::UserData>> UserDao::get() {
    auto work = [](DbConnection& c) { return c.selectSingleOrNull<db::UserData>(firstRow()); };
    return database_.run(std::move(work));
}

db::WatchSubscription UserDao::watch(QObject* context, std::function<void(const std::optional<db::UserData>&)> onValue,
                                     std::function<void(const db::DatabaseError&)> onError) {
    return database_.watchSingleOrNull<db::UserData>(firstRow(), context, std::move(onValue), std::move(onError));
}

void UserDao::upsert(DbConnection& c, const db::UserCompanion& row) {
    c.transaction([&row](DbConnection& t) {
        // Delete and insert stand or fall together: if the insert fails, the old row is back.
        t.remove(db::UserData::table());
        t.insert(row);
    });
}

QCoro::Task<> UserDao::upsert(db::UserCompanion row) {
    // Captured by value, as the parameter ends with this function while the work may still be
    // waiting to run.
    auto work = [row](DbConnection& c) { upsert(c, row); };
    return database_.run(std::move(work));
}

int UserDao::clear(DbConnection& c) { return c.remove(db::UserData::table()); }

QCoro::Task<int> UserDao::clear() {
    auto work = [](DbConnection& c) { return clear(c); };
    return database_.run(std::move(work));
}
