#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace SQLite {
class Statement;
}  // namespace SQLite

namespace db {

// One value on its way into or out of SQLite: NULL, an integer, a real, a text or a blob.
using DbValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;
using DbValues = std::vector<DbValue>;

inline bool isNull(const DbValue& value) { return std::holds_alternative<std::monostate>(value); }

// Whole seconds since the epoch, the fraction of a second dropped; an invalid date-time is NULL.
DbValue dateTimeValue(const QDateTime& value);
// The local date-time of a stored second.
QDateTime dateTimeFromSeconds(qint64 seconds);

// Binds the value to the 1-based parameter index.
void bindValue(SQLite::Statement& statement, int index, const DbValue& value);
void bindValues(SQLite::Statement& statement, const DbValues& values);
// A stored value read leniently: numbers from texts that hold them, texts from numbers; NULL gives none.
std::optional<qint64> integerOf(const DbValue& value);
std::optional<double> realOf(const DbValue& value);
std::optional<QString> textOf(const DbValue& value);

// A stable key of a list of bound values (type and value), for telling queries apart.
QString valuesKey(const DbValues& values);

}  // namespace db
