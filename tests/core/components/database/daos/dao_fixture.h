#pragma once

#include <QDateTime>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

#include "core/components/database/app_database.h"
#include "core/components/database/db_test_support.h"
#include "core/helpers/clock.h"
#include "support/await.h"
#include "support/temp_database.h"

namespace dao_test {

using db_test::await;
using test_support::waitUntil;

// The device clock for the data-access objects: a manual clock at the current second, so the
// insert-time defaults that SQLite fills and the clock's "now" agree.
inline QDateTime currentSecond() {
    return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
}

// Collects the values a watched query delivers.
template <class T>
struct Seen {
    std::vector<T> values;
    std::function<void(const T&)> sink() {
        return [this](const T& value) { values.push_back(value); };
    }
    bool waitFor(std::size_t count) {
        return waitUntil([&] { return values.size() >= count; });
    }
    const T& last() const { return values.back(); }
};

// Runs a raw statement on the database's own connection (for setting up rows and fault triggers).
inline void exec(AppDatabase& database, const QString& sql, db::DbValues params = {}) {
    await(database.customStatement(sql, std::move(params)));
}

inline qint64 count(AppDatabase& database, const QString& table) {
    const auto rows = await(database.customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table));
    return *rows.front().integer(QStringLiteral("n"));
}

}  // namespace dao_test
