/*
 * Runs reads, writes and transactions over one SQLite connection and keeps its prepared statements
 * for reuse. An insert or upsert seals secret columns, adds a default row id where one is due,
 * looks up the statement for its shape, binds, steps and announces the table. begin, commit and
 * rollback nest by depth: the outermost unit is a real transaction, inner ones are savepoints, and
 * each keeps a copy of the touched tables to return to when undone. takeTouched hands that set
 * over only when no unit is open.
 */
#include "core/components/database/engine/db_connection.h"

#include <sqlite3.h>

#include <algorithm>

namespace db {

namespace {
constexpr std::size_t kStatementCacheSize = 256;

// Resets a statement when the scope ends, so no read snapshot or lock outlives its use.
struct ResetOnExit {
    SQLite::Statement& statement;
    // tryReset reports errors by its return value instead of throwing, which a destructor needs as
    // it may run while an exception is already on its way.
    ~ResetOnExit() { statement.tryReset(); }
};

QString quotedNames(const std::vector<ColumnValue>& values) {
    QStringList names;
    for (const auto& value : values) names << quoteIdentifier(value.name());
    return names.join(QStringLiteral(", "));
}
}  // namespace

DatabaseError toDatabaseError(const SQLite::Exception& e) {
    const int code = e.getExtendedErrorCode();
    // The low byte of an extended code is the primary code. SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff = 5, which is SQLITE_BUSY, so every variant counts as busy.
    const bool busy = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
    return DatabaseError(busy ? DatabaseError::Kind::Busy : DatabaseError::Kind::Sqlite, QString::fromUtf8(e.what()),
                         code);
}

const DbValue& ResultRow::value(const QString& name) const {
    const auto index = names_->indexOf(name);
    // An unknown name throws instead of reading as null, so a misspelt column shows up at once.
    // The comparison is case-sensitive, unlike SQL's own.
    if (index < 0) throw noResultColumn(name);
    return values_[static_cast<std::size_t>(index)];
}

DbConnection::DbConnection(std::unique_ptr<SQLite::Database> database, std::shared_ptr<const CredentialCipher> cipher)
    : database_(std::move(database)), cipher_(std::move(cipher)) {}

DbConnection::~DbConnection() {
    // The destructor body runs before any member is destroyed, so these two caches let go of their
    // statements while database_ is still open.
    readStatements_.clear();
    statements_.clear();
}

std::shared_ptr<ReadStatement> DbConnection::prepareRead(const QString& sql) {
    std::string key = sql.toStdString();
    auto it = readStatements_.find(key);
    if (it != readStatements_.end()) {
        // The same SQL text shares one statement, so a hit is rewound for its new user, and a
        // reader still stepping through that text would lose its place.
        it->second->reset();
        return it->second;
    }
    // A full cache is emptied as a whole. Read statements are shared pointers, so one still in use
    // elsewhere survives this.
    if (readStatements_.size() >= kStatementCacheSize) readStatements_.clear();
    auto statement = std::make_shared<ReadStatement>(database_->getHandle(), key);
    readStatements_.emplace(std::move(key), statement);
    return statement;
}

SQLite::Statement& DbConnection::prepare(const QString& sql) {
    // The SQL text serves as its own key, in the same map that holds the shape keys of the typed
    // writes.
    return prepareShaped(sql.toStdString(), [&sql] { return sql; });
}

bool DbConnection::step(SQLite::Statement& statement) {
    try {
        return statement.executeStep();
    } catch (const SQLite::Exception& e) {
        // A failed statement is reset at once, so it holds no lock while the error travels up.
        statement.tryReset();
        throw toDatabaseError(e);
    }
}

// Checks the slots of a row against the table's columns, matched by position, and gathers every
// problem before it throws, so one error names all the bad fields. A missing value counts only on
// insert, since an update simply leaves that column alone; an explicit null in a column that isn't
// nullable is refused in both modes. The description of the values is a callback because it is
// needed only on failure.
void DbConnection::validateSlots(const TableDescriptor& table, const std::function<QString()>& describeValues,
                                 const std::vector<SlotState>& states, Validation mode) {
    QString lines;
    const auto& columns = table.columns();
    for (std::size_t i = 0; i < columns.size() && i < states.size(); ++i) {
        const auto& column = columns[i];
        if (mode == Validation::Insert && column.required && states[i] == SlotState::Absent) {
            lines += QStringLiteral("• ") + column.field + QStringLiteral(": This value was required, but isn't present\n");
        } else if (states[i] == SlotState::Null && !column.nullable) {
            lines += QStringLiteral("• ") + column.field +
                     QStringLiteral(": This column is not nullable and doesn't have a default value. "
                                    "Null fields thus can't be inserted.\n");
        }
    }
    if (lines.isEmpty()) return;
    throw DatabaseError(DatabaseError::Kind::InvalidData,
                        QStringLiteral("Sorry, ") + describeValues() +
                            QStringLiteral(" cannot be used for that because: \n") + lines);
}

// Replaces plain secret texts in place, before anything is bound. Nulls and other values that
// aren't text pass through, and a sealed text stays as it is, so it is never sealed twice. Without
// a key it throws rather than let the plain text reach the file.
void DbConnection::sealSecrets(std::vector<ColumnValue>& values) const {
    for (auto& value : values) {
        if (!value.column || !value.column->secret) continue;
        const auto* plain = std::get_if<QString>(&value.value);
        if (!plain || CredentialCipher::isSealed(*plain)) continue;
        if (!cipher_ || !cipher_->hasKey()) {
            throw DatabaseError(DatabaseError::Kind::Sqlite,
                                QStringLiteral("No key to store the credential column %1").arg(value.column->name));
        }
        value.value = cipher_->seal(*plain, value.column->name);
    }
}

// SQLite ignores the DEFAULT of an INTEGER PRIMARY KEY and assigns the next row id instead, which would
// give a single-row table ("location", "user", "sync_state", "bootstrap_state") a second row. The default
// key is therefore written explicitly when the slot is absent.
void DbConnection::bindRowidDefault(const TableDescriptor& table, std::vector<ColumnValue>& values) {
    if (table.primaryKey().size() != 1) return;
    const auto& key = table.column(table.primaryKey().front());
    if (key.kind != ColumnKind::Integer || key.autoIncrement || key.defaultValue.form != ColumnDefault::Form::Literal) {
        return;
    }
    for (const auto& value : values) {
        // A key the caller has set wins. Columns are compared by address, so the values must point
        // into this very table's descriptor.
        if (value.column == &key) return;
    }
    bool ok = false;
    const qint64 id = key.defaultValue.literal.toLongLong(&ok);
    // A literal of 1 puts id 1 in front of the other values. A literal that isn't a whole number
    // adds nothing and leaves the row id to SQLite.
    if (ok) values.insert(values.begin(), ColumnValue{&key, id});
}

// A typed write's statement is known by its shape (the operation, the table and which columns are
// present), so a bulk write builds its SQL text once and binds every row into the same statement.
std::string DbConnection::shapeKey(char operation, const TableDescriptor& table, const std::vector<ColumnValue>& values) {
    std::string key;
    key.reserve(1 + sizeof(void*) + 2 * values.size());
    key.push_back(operation);
    // The table counts by its address, so a descriptor must stay in place for as long as its
    // statements are cached. With 8-byte pointers, three columns make a key of 1 + 8 + 3 * 2 = 15
    // bytes.
    const TableDescriptor* address = &table;
    key.append(reinterpret_cast<const char*>(&address), sizeof address);
    const ColumnDescriptor* first = table.columns().data();
    for (const auto& value : values) {
        // The distance from the first column is the column's position: the third column gives 2.
        // This holds only for pointers into this table's columns; 0xffff marks a value without
        // one.
        const auto index = static_cast<quint16>(value.column ? value.column - first : 0xffff);
        key.append(reinterpret_cast<const char*>(&index), sizeof index);
    }
    return key;
}

// Returns the statement for a key and calls sql only when the key is new. The reference is good
// until the next prepare, because a full cache is emptied and its statements are destroyed with
// it. Callers therefore bind and step before they prepare anything else.
SQLite::Statement& DbConnection::prepareShaped(std::string key, const std::function<QString()>& sql) {
    auto it = statements_.find(key);
    if (it != statements_.end()) {
        it->second->tryReset();
        // SQLite keeps bound values across a reset, so they are cleared to stop an earlier row's
        // value from showing up in this one.
        it->second->clearBindings();
        return *it->second;
    }
    if (statements_.size() >= kStatementCacheSize) statements_.clear();
    try {
        auto statement = std::make_unique<SQLite::Statement>(*database_, sql().toStdString());
        return *statements_.emplace(std::move(key), std::move(statement)).first->second;
    } catch (const SQLite::Exception& e) {
        throw toDatabaseError(e);
    }
}

// Builds the insert text with one tuple of marks per row. For columns id and name, two rows and
// upsert, it ends in ("id", "name") VALUES (?, ?), (?, ?) ON CONFLICT ("id") DO UPDATE SET "id" =
// excluded."id", "name" = excluded."name".
QString DbConnection::insertSql(const TableDescriptor& table, const std::vector<ColumnValue>& values, InsertMode mode,
                                bool upsert, int rowCount) {
    QString verb = QStringLiteral("INSERT");
    if (mode == InsertMode::InsertOrIgnore) verb = QStringLiteral("INSERT OR IGNORE");
    if (mode == InsertMode::InsertOrReplace) verb = QStringLiteral("INSERT OR REPLACE");
    QString sql = verb + QStringLiteral(" INTO ") + table.quotedName();
    // SQL has no empty column list. This form inserts exactly one row whatever rowCount says,
    // which is why upsertRows never groups empty rows.
    if (values.empty()) return sql + QStringLiteral(" DEFAULT VALUES");
    QStringList marks;
    for (std::size_t i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
    const QString tuple = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList tuples;
    for (int i = 0; i < rowCount; ++i) tuples << tuple;
    sql += QStringLiteral(" (") + quotedNames(values) + QStringLiteral(") VALUES ") + tuples.join(QStringLiteral(", "));
    if (upsert) {
        QStringList key;
        for (const auto& name : table.primaryKey()) key << quoteIdentifier(name);
        QStringList sets;
        // Only the columns present are set, so on a conflict the absent ones keep their stored
        // values. INSERT OR REPLACE differs: it deletes the old row, and absent columns fall back
        // to their defaults.
        for (const auto& value : values) {
            const QString name = quoteIdentifier(value.name());
            sets << name + QStringLiteral(" = excluded.") + name;
        }
        sql += QStringLiteral(" ON CONFLICT (") + key.join(QStringLiteral(", ")) + QStringLiteral(") DO UPDATE SET ") +
               sets.join(QStringLiteral(", "));
    }
    return sql;
}

qint64 DbConnection::insertValues(const TableDescriptor& table, std::vector<ColumnValue> values, InsertMode mode,
                                  bool upsert) {
    sealSecrets(values);
    // Must come before the shape key is built, as it may add a column.
    bindRowidDefault(table, values);
    // Keeps the kinds of write apart in the cache: mode 0 gives 1 for an insert and 9 for an
    // upsert, while updates use 32 and multi-row upserts use 'M'.
    const char operation = static_cast<char>(1 + static_cast<int>(mode) + (upsert ? 8 : 0));
    auto& statement = prepareShaped(shapeKey(operation, table, values),
                                    [&] { return insertSql(table, values, mode, upsert); });
    ResetOnExit reset{statement};
    for (std::size_t i = 0; i < values.size(); ++i) bindValue(statement, static_cast<int>(i) + 1, values[i].value);
    step(statement);
    // Reached only when the step succeeded, so a failed write announces nothing.
    announce(table.name());
    // Tells of this call only if it added a row. After an ignored insert or an upsert that
    // updated, SQLite still reports the id of an earlier insert.
    return database_->getLastInsertRowid();
}

// Writes the rows in their given order, joining neighbours with the same columns into one
// statement. No transaction is opened here, so a failing statement leaves the earlier ones in
// place unless the caller has one open.
void DbConnection::upsertRows(const TableDescriptor& table, std::vector<std::vector<ColumnValue>> rows) {
    // Rows a statement: fewer statements to step, bound values well under SQLite's limit.
    constexpr std::size_t kRowsPerStatement = 20;
    auto sameColumns = [](const std::vector<ColumnValue>& a, const std::vector<ColumnValue>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const ColumnValue& x, const ColumnValue& y) { return x.column == y.column; });
    };
    // Every row is made ready before the first write: a missing credential key throws with nothing
    // written, and the columns compared below already include an added row id.
    for (auto& values : rows) {
        sealSecrets(values);
        bindRowidDefault(table, values);
    }
    // Apart from every single-row operation's code, so the row count after the shape never reads as columns.
    constexpr char kOperation = 'M';
    for (std::size_t begin = 0; begin < rows.size();) {
        std::size_t end = begin + 1;
        // 45 rows of one shape go out as 20, 20 and 5. A row with other columns ends the group
        // early and starts the next.
        while (!rows[begin].empty() && end < rows.size() && end - begin < kRowsPerStatement &&
               sameColumns(rows[begin], rows[end]))
            ++end;
        const auto& first = rows[begin];
        const int count = static_cast<int>(end - begin);
        std::string key = shapeKey(kOperation, table, first);
        // The text depends on the number of tuples, so groups of 20 and of 5 need separate
        // statements.
        key.append(reinterpret_cast<const char*>(&count), sizeof count);
        auto& statement =
            prepareShaped(std::move(key), [&] { return insertSql(table, first, InsertMode::Insert, true, count); });
        ResetOnExit reset{statement};
        int index = 1;
        for (std::size_t row = begin; row < end; ++row) {
            for (const auto& value : rows[row]) bindValue(statement, index++, value.value);
        }
        step(statement);
        begin = end;
    }
    if (!rows.empty()) announce(table.name());
}

int DbConnection::updateValues(const TableDescriptor& table, std::vector<ColumnValue> values,
                               const std::optional<Expr>& where) {
    if (values.empty()) return 0;
    sealSecrets(values);
    std::string key = shapeKey(static_cast<char>(32), table, values);
    // The condition's text belongs to the key because it is part of the SQL. Its parameters don't,
    // since they are bound anew on each call.
    if (where) key += where->sql.toStdString();
    auto& statement = prepareShaped(std::move(key), [&] {
        QStringList sets;
        for (const auto& value : values) sets << quoteIdentifier(value.name()) + QStringLiteral(" = ?");
        QString sql = QStringLiteral("UPDATE ") + table.quotedName() + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
        if (where) sql += QStringLiteral(" WHERE ") + where->sql;
        return sql;
    });
    ResetOnExit reset{statement};
    // Numbering runs on from the SET values into the condition: with two columns and one
    // parameter, the parameter is number 3.
    int index = 1;
    for (const auto& value : values) bindValue(statement, index++, value.value);
    if (where) {
        for (const auto& param : where->params) bindValue(statement, index++, param);
    }
    step(statement);
    const int changed = database_->getChanges();
    // An update that matches no row announces nothing. SQLite counts matched rows, so writing the
    // same value again still counts as a change.
    if (changed > 0) announce(table.name());
    return changed;
}

// Without a condition every row of the table goes. The return value is the number of rows deleted,
// and the table is announced only if there were any.
int DbConnection::remove(const TableDescriptor& table, const std::optional<Expr>& where) {
    QString sql = QStringLiteral("DELETE FROM ") + table.quotedName();
    DbValues params;
    if (where) {
        sql += QStringLiteral(" WHERE ") + where->sql;
        params = where->params;
    }
    auto& statement = prepare(sql);
    ResetOnExit reset{statement};
    bindValues(statement, params);
    step(statement);
    const int changed = database_->getChanges();
    if (changed > 0) announce(table.name());
    return changed;
}

std::vector<ResultRow> DbConnection::query(const QString& sql, const DbValues& params) {
    std::vector<ResultRow> rows;
    std::shared_ptr<const QStringList> names;
    forEachRow(sql, params, [&](const ResultCursor& row) {
        // The names are read at the first row and shared by all rows, so a large result holds a
        // single list and an empty result builds none.
        if (!names) {
            auto list = std::make_shared<QStringList>();
            for (int i = 0; i < row.columnCount(); ++i) list->append(row.columnName(i));
            names = std::move(list);
        }
        DbValues values;
        values.reserve(static_cast<std::size_t>(names->size()));
        for (int i = 0; i < names->size(); ++i) values.push_back(row.value(i));
        rows.emplace_back(names, std::move(values));
    });
    return rows;
}

void DbConnection::execute(const QString& sql, const DbValues& params) {
    // Without parameters the text goes straight to SQLite and may hold several statements. With
    // parameters it is one cached statement. Neither way announces a table.
    if (params.empty()) {
        try {
            database_->exec(sql.toStdString());
        } catch (const SQLite::Exception& e) {
            throw toDatabaseError(e);
        }
        return;
    }
    auto& statement = prepare(sql);
    ResetOnExit reset{statement};
    bindValues(statement, params);
    while (step(statement)) {
    }
}

// Runs transaction statements from a map of their own, which isn't emptied when the other caches
// fill up. It stays small because savepoint names repeat with the depth.
void DbConnection::control(const QString& sql) {
    auto it = controls_.find(sql);
    if (it == controls_.end()) {
        try {
            it = controls_.emplace(sql, std::make_unique<SQLite::Statement>(*database_, sql.toStdString())).first;
        } catch (const SQLite::Exception& e) {
            throw toDatabaseError(e);
        }
    }
    SQLite::Statement& statement = *it->second;
    ResetOnExit reset{statement};
    while (step(statement)) {
    }
}

QString DbConnection::selectStatement(const TableDescriptor& table, const SelectSpec& selection) {
    QString sql = QStringLiteral("SELECT ") + table.selectList() + QStringLiteral(" FROM ") + table.quotedName();
    if (selection.where) sql += QStringLiteral(" WHERE ") + selection.where->sql;
    if (!selection.orderBy.empty()) {
        QStringList terms;
        for (const auto& term : selection.orderBy) {
            terms << term.column.sql() + (term.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        }
        sql += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
    }
    if (selection.limit) sql += QStringLiteral(" LIMIT ?");
    // SQLite knows OFFSET only after LIMIT, so an offset without a limit is dropped. selectParams
    // repeats these conditions in the same order: one condition parameter p, limit 10 and offset
    // 20 bind as p, 10, 20.
    if (selection.limit && selection.offset) sql += QStringLiteral(" OFFSET ?");
    return sql;
}

DbValues DbConnection::selectParams(const SelectSpec& selection) {
    DbValues params = selection.where ? selection.where->params : DbValues{};
    if (selection.limit) params.push_back(*selection.limit);
    if (selection.limit && selection.offset) params.push_back(*selection.offset);
    return params;
}

void DbConnection::throwRowCount(const QString& table, std::size_t count) {
    throw DatabaseError(DatabaseError::Kind::RowCount,
                        QStringLiteral("Expected exactly one row of %1, got %2").arg(table).arg(count));
}

QSet<QString> DbConnection::takeTouched() {
    // Inside a transaction the changes may still be undone, so the set stays where it is and the
    // caller gets an empty one.
    if (depth_ > 0) return {};
    return std::exchange(touched_, {});
}

void DbConnection::begin() {
    // Depth 0 opens the transaction, depth 1 savepoint s1, depth 2 s2. This statement comes first
    // so that, if it fails, neither the depth nor the stack of copies has moved.
    control(depth_ == 0 ? QStringLiteral("BEGIN TRANSACTION") : QStringLiteral("SAVEPOINT s%1").arg(depth_));
    touchedAtBegin_.push_back(touched_);
    ++depth_;
}

void DbConnection::commit() {
    const int level = depth_ - 1;
    // If this throws, the depth is unchanged and the unit can still be rolled back. On success
    // touched_ is kept, so an inner unit passes its tables on to the outer one.
    control(level == 0 ? QStringLiteral("COMMIT TRANSACTION") : QStringLiteral("RELEASE s%1").arg(level));
    --depth_;
    touchedAtBegin_.pop_back();
}

// Commits a unit that was left open, if there is one. The flag is cleared first, so a commit that
// fails isn't tried again by a later call.
void DbConnection::commitHeld() {
    if (!held_) return;
    held_ = false;
    try {
        commit();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        try {
            rollback(failure);
        } catch (...) {
        }
        // Set only now, as SQLite refuses to change this setting inside a transaction; both ways
        // out set it.
        execute(QStringLiteral("PRAGMA synchronous = FULL"));
        throw;
    }
    execute(QStringLiteral("PRAGMA synchronous = FULL"));
}

void DbConnection::settleHeld() {
    try {
        commitHeld();
    } catch (...) {
        // The failure is stored instead of thrown, so a caller of this function doesn't see it
        // here.
        heldFailure_ = std::current_exception();
    }
}

void DbConnection::rollback(std::exception_ptr failure) {
    const int level = depth_ - 1;
    // Depth and touched set are put back before any SQL runs, so they match the outer level even
    // if the rollback throws. If a was touched before the unit and b inside it, the set returns to
    // a.
    --depth_;
    // What was touched inside the unit is undone; keep only what was touched before it.
    const QSet<QString> touchedInUnit = std::exchange(touched_, touchedAtBegin_.back());
    touchedAtBegin_.pop_back();
    try {
        if (level == 0) {
            // Some errors make SQLite roll back on its own; then there is nothing left to undo.
            if (sqlite3_get_autocommit(database_->getHandle()) == 0) control(QStringLiteral("ROLLBACK TRANSACTION"));
        } else {
            // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE has to
            // follow to remove it.
            control(QStringLiteral("ROLLBACK TO s%1").arg(level));
            control(QStringLiteral("RELEASE s%1").arg(level));
        }
    } catch (const std::exception& rollbackError) {
        touched_ += touchedInUnit;  // the data may have changed after all
        QString original;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            original = QString::fromUtf8(e.what());
        } catch (...) {
            original = QStringLiteral("unknown error");
        }
        // Replaces the first error with one that carries both messages, since the cause would
        // otherwise be lost behind the failed rollback.
        throw DatabaseError(DatabaseError::Kind::Sqlite,
                            QStringLiteral("%1; the rollback failed too: %2")
                                .arg(original, QString::fromUtf8(rollbackError.what())));
    }
}

}  // namespace db
