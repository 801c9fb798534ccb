#include "core/components/database/engine/db_value.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace db {

DbValue dateTimeValue(const QDateTime& value) {
    if (!value.isValid()) return std::monostate{};
    const qint64 ms = value.toMSecsSinceEpoch();
    qint64 seconds = ms / 1000;
    if (ms % 1000 < 0) --seconds;  // floor, so the fraction is dropped before 1970 too
    return seconds;
}

QDateTime dateTimeFromSeconds(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime); }

void bindValue(SQLite::Statement& statement, int index, const DbValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                statement.bind(index);
            } else if constexpr (std::is_same_v<T, qint64>) {
                statement.bind(index, static_cast<int64_t>(v));
            } else if constexpr (std::is_same_v<T, double>) {
                statement.bind(index, v);
            } else if constexpr (std::is_same_v<T, QString>) {
                statement.bind(index, v.toStdString());
            } else {
                statement.bind(index, static_cast<const void*>(v.constData()), static_cast<int>(v.size()));
            }
        },
        value);
}

void bindValues(SQLite::Statement& statement, const DbValues& values) {
    for (std::size_t i = 0; i < values.size(); ++i) bindValue(statement, static_cast<int>(i) + 1, values[i]);
}

DbValue columnValue(const SQLite::Column& column) {
    switch (column.getType()) {
    case SQLITE_INTEGER:
        return static_cast<qint64>(column.getInt64());
    case SQLITE_FLOAT:
        return column.getDouble();
    case SQLITE_TEXT:
        return QString::fromUtf8(column.getText(), column.getBytes());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes());
    default:
        return std::monostate{};
    }
}

QString valuesKey(const DbValues& values) {
    QString key;
    for (const auto& value : values) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    key += QStringLiteral("n;");
                } else if constexpr (std::is_same_v<T, qint64>) {
                    key += QStringLiteral("i%1;").arg(v);
                } else if constexpr (std::is_same_v<T, double>) {
                    key += QStringLiteral("r%1;").arg(v, 0, 'g', 17);
                } else if constexpr (std::is_same_v<T, QString>) {
                    key += QStringLiteral("t%1:%2;").arg(v.size()).arg(v);
                } else {
                    key += QStringLiteral("b%1;").arg(QString::fromLatin1(v.toHex()));
                }
            },
            value);
    }
    return key;
}

}  // namespace db
