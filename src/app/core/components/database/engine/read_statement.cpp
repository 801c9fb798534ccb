/*
 * Wraps one prepared SQLite select through the C API so it can be run repeatedly. A run binds
 * values, steps until false while StatementRow copies columns out, then resets before the next
 * use. Prepare and step failures leave as database errors.
 */
#include "core/components/database/engine/read_statement.h"

#include <SQLiteCpp/Exception.h>

#include "core/components/database/engine/db_connection.h"

namespace db {

DbValue StatementRow::value(int index) const {
    // The type stored in this row decides the alternative, not the column's declared type.
    switch (sqlite3_column_type(statement_, index)) {
    case SQLITE_INTEGER:
        return static_cast<qint64>(sqlite3_column_int64(statement_, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement_, index);
    case SQLITE_TEXT: {
        const StatementColumn column = getColumn(index);
        const char* text = column.getText();
        // The explicit length keeps a text with an embedded NUL whole.
        return QString::fromUtf8(text, column.getBytes());
    }
    case SQLITE_BLOB: {
        // SQLite returns a null pointer for a zero-length blob, which becomes an empty QByteArray
        // and so stays distinct from NULL.
        const void* blob = sqlite3_column_blob(statement_, index);
        return QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(statement_, index));
    }
    default:
        return std::monostate{};
    }
}

ReadStatement::ReadStatement(sqlite3* database, const std::string& sql) : database_(database) {
    const int result =
        sqlite3_prepare_v2(database_, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr);
    if (result != SQLITE_OK) {
        // The error is captured before finalizing, which may change the connection's message. The
        // destructor does not run when a constructor throws, so the statement is released here.
        const SQLite::Exception error(database_, result);
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        throw toDatabaseError(error);
    }
}

ReadStatement::~ReadStatement() { sqlite3_finalize(statement_); }

void ReadStatement::reset() {
    sqlite3_reset(statement_);
    // A reset alone keeps the old bindings; cleared parameters read as NULL until bound again.
    sqlite3_clear_bindings(statement_);
}

void ReadStatement::check(int result) const {
    if (result != SQLITE_OK) throw SQLite::Exception(database_, result);
}

void ReadStatement::bind(const DbValues& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1. A value beyond the last placeholder fails with
        // SQLITE_RANGE and throws.
        const int index = static_cast<int>(i) + 1;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    check(sqlite3_bind_null(statement_, index));
                } else if constexpr (std::is_same_v<T, qint64>) {
                    check(sqlite3_bind_int64(statement_, index, v));
                } else if constexpr (std::is_same_v<T, double>) {
                    check(sqlite3_bind_double(statement_, index, v));
                } else if constexpr (std::is_same_v<T, QString>) {
                    const QByteArray text = v.toUtf8();
                    // SQLITE_TRANSIENT makes SQLite copy the bytes, since text is gone when this
                    // branch ends.
                    check(sqlite3_bind_text(statement_, index, text.constData(), static_cast<int>(text.size()),
                                            SQLITE_TRANSIENT));
                } else {
                    check(sqlite3_bind_blob(statement_, index, v.constData(), static_cast<int>(v.size()),
                                            SQLITE_TRANSIENT));
                }
            },
            values[i]);
    }
}

bool ReadStatement::step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    // The connection's message is used only if its current code matches this result; otherwise it
    // may describe another call, and a fixed text stands in.
    const auto error = result == sqlite3_errcode(database_) ? SQLite::Exception(database_, result)
                                                            : SQLite::Exception("Statement needs to be reseted", result);
    // Resetting after the error is captured leaves the statement ready to be bound and run again.
    sqlite3_reset(statement_);
    throw toDatabaseError(error);
}

}  // namespace db
