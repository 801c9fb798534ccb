#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A failed database operation. SQLite's own errors keep their result codes.
class DatabaseError : public std::runtime_error {
public:
    enum class Kind {
        Sqlite,         // SQLite refused a statement (constraint, syntax, I/O …)
        Busy,           // another connection held the lock past the busy timeout
        InvalidData,    // a value set failed its integrity validation; nothing was written
        RowCount,       // a single-row read found no row or several
        NewerSchema,    // the file was written by a newer version of the application
        OpenFailed,     // the file could not be opened or set up
        Closed,         // the database is shut down
    };

    DatabaseError(Kind kind, const QString& message, int sqliteCode = 0)
        : std::runtime_error(message.toStdString()), kind_(kind), message_(message), sqliteCode_(sqliteCode) {}

    Kind kind() const { return kind_; }
    const QString& message() const { return message_; }
    // SQLite's extended result code, or 0.
    int sqliteCode() const { return sqliteCode_; }
    bool isBusy() const { return kind_ == Kind::Busy; }

private:
    Kind kind_;
    QString message_;
    int sqliteCode_;
};

}  // namespace db
