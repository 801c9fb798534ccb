#pragma once

#include <string>

#include "core/components/database/engine/db_value.h"
#include "core/components/database/engine/statement_row.h"

namespace db {

// A prepared select of the connection's read cache, owned and stepped through SQLite's C API so its
// rows are read without a wrapper object per field. Errors are reported as SQLiteCpp reports them.
class ReadStatement {
public:
    ReadStatement(sqlite3* database, const std::string& sql);
    ~ReadStatement();
    ReadStatement(const ReadStatement&) = delete;
    ReadStatement& operator=(const ReadStatement&) = delete;

    // Back to the start, with every binding cleared.
    void reset();
    void bind(const DbValues& values);
    // Steps once; false when done. SQLite errors become DatabaseError.
    bool step();
    StatementRow row() const { return StatementRow(statement_); }

private:
    void check(int result) const;

    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace db
