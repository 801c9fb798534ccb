#pragma once

#include <QString>
#include <sqlite3.h>

#include "core/components/database/engine/db_value.h"

namespace db {

// One column of the current result row, read straight through SQLite's C API.
class StatementColumn {
public:
    StatementColumn(sqlite3_stmt* statement, int index) : statement_(statement), index_(index) {}

    bool isNull() const { return sqlite3_column_type(statement_, index_) == SQLITE_NULL; }
    qint64 getInt64() const { return sqlite3_column_int64(statement_, index_); }
    double getDouble() const { return sqlite3_column_double(statement_, index_); }
    // The UTF-8 text, "" when SQLite has none; read before getBytes().
    const char* getText() const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index_));
        return text ? text : "";
    }
    int getBytes() const { return sqlite3_column_bytes(statement_, index_); }

private:
    sqlite3_stmt* statement_;
    int index_;
};

// The current result row of a statement of the connection's read cache, valid until the next step.
class StatementRow {
public:
    explicit StatementRow(sqlite3_stmt* statement) : statement_(statement) {}

    StatementColumn getColumn(int index) const { return {statement_, index}; }
    int getColumnCount() const { return sqlite3_column_count(statement_); }
    const char* columnNameUtf8(int index) const { return sqlite3_column_name(statement_, index); }
    QString getColumnName(int index) const { return QString::fromUtf8(columnNameUtf8(index)); }
    // The column's value as stored.
    DbValue value(int index) const;

private:
    sqlite3_stmt* statement_;
};

}  // namespace db
