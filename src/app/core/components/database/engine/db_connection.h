#pragma once

#include <QSet>
#include <QString>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/components/database/engine/credential_cipher.h"
#include "core/components/database/engine/database_error.h"
#include "core/components/database/engine/expr.h"
#include "core/components/database/engine/read_statement.h"
#include "core/components/database/engine/result_cursor.h"
#include "core/components/database/engine/row_codec.h"
#include "core/components/database/engine/table_descriptor.h"

namespace db {

enum class InsertMode { Insert, InsertOrIgnore, InsertOrReplace };
enum class Validation { Insert, Update };

// One result row of a raw select: values by result-column name.
class ResultRow {
public:
    ResultRow(std::shared_ptr<const QStringList> names, DbValues values)
        : names_(std::move(names)), values_(std::move(values)) {}
    const DbValue& value(const QString& name) const;
    bool isNull(const QString& name) const { return db::isNull(value(name)); }
    std::optional<qint64> integer(const QString& name) const { return integerOf(value(name)); }
    std::optional<double> real(const QString& name) const { return realOf(value(name)); }
    std::optional<QString> text(const QString& name) const { return textOf(value(name)); }
    const QStringList& names() const { return *names_; }
    const DbValues& values() const { return values_; }

private:
    std::shared_ptr<const QStringList> names_;
    DbValues values_;
};

// The open connection, used only on the database thread: typed writes that validate and name the
// tables they touch, typed and raw reads, raw statements, and (nested) transactions. Everything a
// transaction body does goes through here, synchronously.
class DbConnection {
public:
    DbConnection(std::unique_ptr<SQLite::Database> database, std::shared_ptr<const CredentialCipher> cipher);
    ~DbConnection();

    SQLite::Database& database() { return *database_; }
    const CredentialCipher* cipher() const { return cipher_.get(); }

    // Writes. Each validates its value set first (Sorry, … cannot be used for that because: …).
    template <CompanionType C>
    qint64 insert(const C& values, InsertMode mode = InsertMode::Insert) {
        validateSlots(C::table(), [&values] { return values.describe(); }, slotStates(values), Validation::Insert);
        return insertValues(C::table(), columnValues(values), mode, false);
    }
    // Insert, or on a conflict on the primary key set every present column.
    template <CompanionType C>
    qint64 upsert(const C& values) {
        validateSlots(C::table(), [&values] { return values.describe(); }, slotStates(values), Validation::Insert);
        return insertValues(C::table(), columnValues(values), InsertMode::Insert, true);
    }
    // The same for each row in turn, several rows a statement while they set the same columns. Every
    // row is validated before any is written; a failing statement leaves the rows before it written.
    // `check` sees each row after its validation.
    template <CompanionType C>
    void upsertAll(const std::vector<const C*>& rows, const std::function<void(const C&)>& check = {}) {
        std::vector<std::vector<ColumnValue>> values;
        values.reserve(rows.size());
        for (const C* row : rows) {
            validateSlots(C::table(), [row] { return row->describe(); }, slotStates(*row), Validation::Insert);
            if (check) check(*row);
            values.push_back(columnValues(*row));
        }
        upsertRows(C::table(), std::move(values));
    }
    // UPDATE … SET the present columns WHERE the filter; no present slot sends nothing and returns 0.
    template <CompanionType C>
    int update(const C& values, const std::optional<Expr>& where) {
        validateSlots(C::table(), [&values] { return values.describe(); }, slotStates(values), Validation::Update);
        return updateValues(C::table(), columnValues(values), where);
    }
    // DELETE FROM the table WHERE the filter (every row without one).
    int remove(const TableDescriptor& table, const std::optional<Expr>& where = std::nullopt);

    // Typed reads.
    template <RowType Row>
    std::vector<Row> select(const SelectSpec& selection = {}) {
        return selectMapped<Row>(selectStatement(Row::table(), selection), selectParams(selection));
    }
    template <RowType Row>
    Row selectSingle(const SelectSpec& selection = {}) {
        auto rows = select<Row>(selection);
        if (rows.size() != 1) throwRowCount(Row::table().name(), rows.size());
        return std::move(rows.front());
    }
    template <RowType Row>
    std::optional<Row> selectSingleOrNull(const SelectSpec& selection = {}) {
        auto rows = select<Row>(selection);
        if (rows.size() > 1) throwRowCount(Row::table().name(), rows.size());
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front());
    }
    // Maps each result row of a code-written select to Row, its columns named prefix + "." + name when a
    // prefix is given (joins).
    template <RowType Row>
    std::vector<Row> selectMapped(const QString& sql, const DbValues& params, const QString& prefix = {}) {
        std::vector<Row> rows;
        forEachRow(sql, params, [&](const ResultCursor& row) { rows.push_back(row.row<Row>(prefix)); });
        return rows;
    }
    // The one read loop: prepares (from the read cache) and binds a code-written select and calls
    // `body(cursor)` for each result row; the statement is reset when the loop ends or fails.
    template <class F>
    void forEachRow(const QString& sql, const DbValues& params, F&& body) {
        const auto statement = prepareRead(sql);
        ReadReset reset{*statement};
        statement->bind(params);
        const ResultCursor cursor(statement->row(), cipher_.get());
        while (statement->step()) body(cursor);
    }

    // Raw select (values by result-column name) and raw statement; a raw statement announces nothing.
    std::vector<ResultRow> query(const QString& sql, const DbValues& params = {});
    void execute(const QString& sql, const DbValues& params = {});

    // Runs the body as one unit: BEGIN/COMMIT, or a savepoint "s<depth>" when a transaction is running.
    // A failing body rolls back and its error passes on. Tables touched in a rolled-back unit are not announced.
    template <class F>
    auto transaction(F&& body) -> std::invoke_result_t<F, DbConnection&> {
        begin();
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F, DbConnection&>>) {
                body(*this);
                commit();
            } else {
                auto result = body(*this);
                commit();
                return result;
            }
        } catch (...) {
            rollback(std::current_exception());
            throw;
        }
    }
    // A transaction whose commit does not wait for the disk (synchronous NORMAL in WAL mode): a power
    // cut may lose it, never half of it, and the next commit that waits makes it durable too. Only for
    // what can be fetched again; the connection's own setting (FULL) is back after it.
    template <class F>
    auto relaxedTransaction(F&& body) -> std::invoke_result_t<F, DbConnection&> {
        if (depth_ > 0) return transaction(std::forward<F>(body));
        execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F, DbConnection&>>) {
                transaction(std::forward<F>(body));
                execute(QStringLiteral("PRAGMA synchronous = FULL"));
            } else {
                auto result = transaction(std::forward<F>(body));
                execute(QStringLiteral("PRAGMA synchronous = FULL"));
                return result;
            }
        } catch (...) {
            execute(QStringLiteral("PRAGMA synchronous = FULL"));
            throw;
        }
    }
    // Runs the body as one unit (a savepoint) of a transaction held open past the end of the call, so
    // several calls in a row share one commit that does not wait for the disk (synchronous NORMAL in
    // WAL mode): only for what can be fetched again. The held transaction commits after
    // `unitsPerCommit` units, after a unit marked `last`, when a unit fails (the units before it are
    // kept), and before any other call runs (the executor sees to that), so nothing else ever runs
    // inside it. A held commit that failed in that last case is reported by the next held unit.
    template <class F>
    void heldTransaction(F&& body, int unitsPerCommit, bool last) {
        if (depth_ > 0 && !held_) {
            transaction(std::forward<F>(body));
            return;
        }
        if (!held_) {
            if (heldFailure_) std::rethrow_exception(std::exchange(heldFailure_, nullptr));
            execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
            try {
                begin();
            } catch (...) {
                execute(QStringLiteral("PRAGMA synchronous = FULL"));
                throw;
            }
            held_ = true;
            heldUnits_ = 0;
        }
        try {
            transaction(std::forward<F>(body));
        } catch (...) {
            commitHeld();
            throw;
        }
        if (last || ++heldUnits_ >= unitsPerCommit) commitHeld();
    }
    bool holdsTransaction() const { return held_; }
    // Commits the held transaction, if any; its failure passes on (nothing of it is kept).
    void commitHeld();
    // The same before another call runs: a failure is kept for the next held unit.
    void settleHeld();

    // Several writes as one unit: inside their own transaction unless one is running.
    template <class F>
    void batch(F&& body) {
        transaction([&](DbConnection& connection) { body(connection); });
    }

    bool inTransaction() const { return depth_ > 0; }
    int transactionDepth() const { return depth_; }

    // Change announcements: the tables named by the writes since the last take.
    void announce(const QString& table) { touched_.insert(table); }
    QSet<QString> takeTouched();

    // Validation of a value set's slots against the table (exact messages of the integrity report).
    // The value set's text form is made only for the report of a failure.
    static void validateSlots(const TableDescriptor& table, const std::function<QString()>& describeValues,
                              const std::vector<SlotState>& states, Validation mode);

    // The SQL text and bound values of a typed select.
    static QString selectStatement(const TableDescriptor& table, const SelectSpec& selection);
    static DbValues selectParams(const SelectSpec& selection);

    // A prepared statement of the cache, reset and with its bindings cleared.
    SQLite::Statement& prepare(const QString& sql);
    // Steps once; false when done. SQLite errors become DatabaseError.
    static bool step(SQLite::Statement& statement);
    // A select of the read cache, reset and with its bindings cleared; held while its rows are read.
    std::shared_ptr<ReadStatement> prepareRead(const QString& sql);

private:
    struct ReadReset {
        ReadStatement& statement;
        ~ReadReset() { statement.reset(); }
    };

    static std::string shapeKey(char operation, const TableDescriptor& table, const std::vector<ColumnValue>& values);
    SQLite::Statement& prepareShaped(std::string key, const std::function<QString()>& sql);
    static QString insertSql(const TableDescriptor& table, const std::vector<ColumnValue>& values, InsertMode mode,
                             bool upsert, int rowCount = 1);
    qint64 insertValues(const TableDescriptor& table, std::vector<ColumnValue> values, InsertMode mode, bool upsert);
    void upsertRows(const TableDescriptor& table, std::vector<std::vector<ColumnValue>> rows);
    int updateValues(const TableDescriptor& table, std::vector<ColumnValue> values, const std::optional<Expr>& where);
    void sealSecrets(std::vector<ColumnValue>& values) const;
    static void bindRowidDefault(const TableDescriptor& table, std::vector<ColumnValue>& values);
    [[noreturn]] static void throwRowCount(const QString& table, std::size_t count);
    void begin();
    void commit();
    void rollback(std::exception_ptr failure);
    // A statement of transaction control (BEGIN, COMMIT, a savepoint's), prepared once and kept:
    // several run for every transaction. Not for a pragma that sets a value: SQLite sets it when
    // the text is prepared, so stepping a kept one again may change nothing.
    void control(const QString& sql);

    std::unique_ptr<SQLite::Database> database_;
    std::shared_ptr<const CredentialCipher> cipher_;
    std::unordered_map<std::string, std::unique_ptr<SQLite::Statement>> statements_;
    std::unordered_map<std::string, std::shared_ptr<ReadStatement>> readStatements_;
    // Transaction control by its text: a few texts, kept apart from the statement cache (which a
    // full cache empties while a caller may still hold one of its statements).
    std::unordered_map<QString, std::unique_ptr<SQLite::Statement>> controls_;
    int depth_ = 0;
    bool held_ = false;
    int heldUnits_ = 0;
    std::exception_ptr heldFailure_;
    QSet<QString> touched_;
    std::vector<QSet<QString>> touchedAtBegin_;
};

// Turns SQLite's exception into the database error (busy kept apart).
DatabaseError toDatabaseError(const SQLite::Exception& e);

}  // namespace db
