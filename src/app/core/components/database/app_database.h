#pragma once

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QString>
#include <QCoroFuture>
#include <QCoroTask>
#include <functional>
#include <memory>
#include <typeinfo>

#include "core/components/database/engine/db_connection.h"
#include "core/components/database/engine/watch_hub.h"
#include "core/components/database/executor/db_executor_native.h"
#include "core/components/database/tables/all_tables.h"

class Clock;
class SecureStorage;
class CatalogDao;
class OrdersDao;
class SessionDao;
class SyncDao;
class TenantDao;
class UserDao;
class LocationDao;
class MigrationManager;
struct MigrationEnvironment;

// What a watched query reads: its SQL text and bound values (its identity) and the tables it reads.
struct WatchSpec {
    QString sql;
    db::DbValues params;
    QSet<QString> tables;
};

// The local database: one SQLite file in the application data directory, reached through one
// connection on a database thread of its own. It is opened at the first call (WAL, busy timeout,
// schema created at schemaVersion). Every call is awaited on the UI thread and never blocks it; writes
// name the tables they touch, and the watched queries over those tables run again after the commit.
class AppDatabase : public QObject {
    Q_OBJECT
public:
    static constexpr int schemaVersion = 29;
    // The secure-storage item holding the key of the credential columns.
    static QString credentialKeyName();

    struct Options {
        // The directory of the file; by default the application data directory.
        std::function<QString()> directory;
        // Holds the credential key; without one the key lives in memory for this run only.
        SecureStorage* secureStorage = nullptr;
        // Brings an older file up to schemaVersion (the upgrade steps); without it such a file is refused.
        std::function<void(db::DbConnection&, int from, int to)> upgrade;
        // What the upgrade steps reach outside the file; with it (and no upgrade above) an older file
        // runs the steps of MigrationManager.
        std::shared_ptr<MigrationEnvironment> migrations;
    };

    // The clock stamps the rows its data-access objects write.
    AppDatabase(Options options, Clock& clock, QObject* parent = nullptr);
    ~AppDatabase() override;

    static QString defaultDirectory();
    // The path of the file once the first call has opened it.
    QString filePath() const { return executor_ ? executor_->filePath() : closedPath_; }

    // Finishes the calls already sent to the database thread, closes the file and stops the thread;
    // calls made afterwards fail with closedError. The destructor does the same.
    void close();
    bool isClosed() const { return !executor_; }

    // The tables, in declaration order.
    const db::TableDescriptor& tenant() const { return db::TenantData::table(); }
    const db::TableDescriptor& location() const { return db::LocationData::table(); }
    const db::TableDescriptor& user() const { return db::UserData::table(); }
    const db::TableDescriptor& categories() const { return db::Category::table(); }
    const db::TableDescriptor& items() const { return db::Item::table(); }
    const db::TableDescriptor& categoryItems() const { return db::CategoryItem::table(); }
    const db::TableDescriptor& customers() const { return db::Customer::table(); }
    const db::TableDescriptor& posSessions() const { return db::PosSession::table(); }
    const db::TableDescriptor& orders() const { return db::Order::table(); }
    const db::TableDescriptor& orderTenders() const { return db::OrderTender::table(); }
    const db::TableDescriptor& orderItems() const { return db::OrderItem::table(); }
    const db::TableDescriptor& outboxOps() const { return db::OutboxOp::table(); }
    const db::TableDescriptor& syncState() const { return db::SyncStateData::table(); }
    const db::TableDescriptor& bootstrapState() const { return db::BootstrapStateData::table(); }
    const db::TableDescriptor& datasetSyncProgress() const { return db::DatasetSyncProgressData::table(); }
    const db::TableDescriptor& idMap() const { return db::IdMapData::table(); }
    static const std::vector<const db::TableDescriptor*>& allSchemaEntities() { return db::allSchemaEntities(); }

    Clock& clock() const { return clock_; }

    // The data-access objects: each made at its first access and the same object afterwards,
    // on the database's clock.
    CatalogDao& catalogDao();
    OrdersDao& ordersDao();
    SessionDao& sessionDao();
    SyncDao& syncDao();
    TenantDao& tenantDao();
    LocationDao& locationDao();
    UserDao& userDao();

    // Runs fn on the database thread with the open connection. Tables its typed writes touched are
    // announced when it returns (also when it fails after writing outside a transaction).
    template <class F>
    auto run(F fn) -> QCoro::Task<std::invoke_result_t<F&, db::DbConnection&>>;
    // The same as run, but the tables it touched are added to `gathered` instead of announced: a caller
    // making many small writes (the outbox drain) announces them together once.
    // With `continuesHeld`, a transaction the connection holds open (DbConnection::heldTransaction) is
    // left open for fn; any other call commits it first.
    template <class F>
    auto runGathering(F fn, std::shared_ptr<QSet<QString>> gathered, bool continuesHeld = false)
        -> QCoro::Task<std::invoke_result_t<F&, db::DbConnection&>>;
    // Announces tables written by gathered calls.
    void announce(const QSet<QString>& tables) {
        if (!tables.isEmpty()) hub_->announce(tables);
    }
    // The same as run, for reads.
    template <class F>
    auto read(F fn) -> QCoro::Task<std::invoke_result_t<F&, db::DbConnection&>> {
        return run(std::move(fn));
    }
    // A transaction: fn runs between BEGIN and COMMIT (a savepoint inside another transaction); a failing
    // fn rolls back and announces nothing. Announcements go out after the commit.
    template <class F>
    auto transaction(F fn) -> QCoro::Task<std::invoke_result_t<F&, db::DbConnection&>>;

    // One-statement forms.
    // (Plain functions returning run's task: GCC 12 destroys a coroutine's parameters twice when an
    // exception passes through `co_return co_await`, so these add no coroutine frame of their own.)
    template <db::CompanionType C>
    QCoro::Task<qint64> insert(C values, db::InsertMode mode = db::InsertMode::Insert) {
        return run([values, mode](db::DbConnection& c) { return c.insert(values, mode); });
    }
    template <db::CompanionType C>
    QCoro::Task<qint64> upsert(C values) {
        return run([values](db::DbConnection& c) { return c.upsert(values); });
    }
    template <db::CompanionType C>
    QCoro::Task<int> update(C values, std::optional<db::Expr> where) {
        return run([values, where](db::DbConnection& c) { return c.update(values, where); });
    }
    QCoro::Task<int> remove(const db::TableDescriptor& table, std::optional<db::Expr> where = std::nullopt);
    template <db::RowType Row>
    QCoro::Task<std::vector<Row>> select(db::SelectSpec selection = {}) {
        return run([selection](db::DbConnection& c) { return c.select<Row>(selection); });
    }
    QCoro::Task<std::vector<db::ResultRow>> customSelect(QString sql, db::DbValues params = {});
    // A raw statement; announces nothing.
    QCoro::Task<> customStatement(QString sql, db::DbValues params = {});

    // Watched queries. Listeners of equal queries share one run; each run's result is delivered.
    // The context (optional) ends the listening when it is destroyed.
    template <class T>
    db::WatchSubscription watch(WatchSpec selection, std::function<T(db::DbConnection&)> query, QObject* context,
                                std::function<void(const T&)> onValue,
                                std::function<void(const db::DatabaseError&)> onError = {});
    template <db::RowType Row>
    db::WatchSubscription watchSelect(db::SelectSpec selection, QObject* context,
                                      std::function<void(const std::vector<Row>&)> onValue,
                                      std::function<void(const db::DatabaseError&)> onError = {});
    template <db::RowType Row>
    db::WatchSubscription watchSingleOrNull(db::SelectSpec selection, QObject* context,
                                            std::function<void(const std::optional<Row>&)> onValue,
                                            std::function<void(const db::DatabaseError&)> onError = {});

    // Whether no call and no watched query's run waits for the database thread or for its answer
    // (a run's values are delivered by then).
    bool isIdle() const { return busy_ == 0; }

    int liveWatchedQueries() const { return hub_->liveQueries(); }
    // Watched-query runs executed so far (for tests and benchmarks).
    quint64 executedWatchRuns() const { return hub_->executedRuns(); }

    // The error of a failed call as a database error.
    static db::DatabaseError toError(std::exception_ptr error);
    // The error of a call whose database was destroyed while the call waited (for the key, or for the
    // database thread).
    static db::DatabaseError closedError(bool ran);

Q_SIGNALS:
    // The last call or watched query's run in flight has come back: isIdle() holds.
    void idle();

private:
    // Counts a call from its start to its end, unless the database has gone by then.
    class BusyCall {
    public:
        explicit BusyCall(AppDatabase* database) : database_(database) { ++database->busy_; }
        ~BusyCall() {
            if (database_) database_->doneOne();
        }
        BusyCall(const BusyCall&) = delete;
        BusyCall& operator=(const BusyCall&) = delete;

    private:
        QPointer<AppDatabase> database_;
    };
    void doneOne();
    void post(db::WatchHub::Job job);

    QCoro::Task<> ensureKey();
    QCoro::Task<> loadKey();
    void reportOpenFailure(std::exception_ptr error);

    Options options_;
    Clock& clock_;
    std::shared_ptr<db::CredentialCipher> cipher_;
    bool keyReady_ = false;
    // Finished once the key is loaded; destroyed with the database, which releases the calls waiting on it.
    std::optional<QPromise<void>> keyPromise_;
    std::optional<QFuture<void>> keyLoading_;
    bool openFailureReported_ = false;
    int busy_ = 0;  // calls and watched runs in flight
    std::unique_ptr<db::WatchHub> hub_;
    std::unique_ptr<MigrationManager> migrationManager_;  // outlives the executor
    std::unique_ptr<db::DbExecutor> executor_;  // stops before the hub goes; null once closed
    QString closedPath_;

    std::unique_ptr<CatalogDao> catalogDao_;
    std::unique_ptr<OrdersDao> ordersDao_;
    std::unique_ptr<SessionDao> sessionDao_;
    std::unique_ptr<SyncDao> syncDao_;
    std::unique_ptr<TenantDao> tenantDao_;
    std::unique_ptr<LocationDao> locationDao_;
    std::unique_ptr<UserDao> userDao_;
};

template <class F>
auto AppDatabase::run(F fn) -> QCoro::Task<std::invoke_result_t<F&, db::DbConnection&>> {
    return runGathering(std::move(fn), nullptr);
}

template <class F>
auto AppDatabase::runGathering(F fn, std::shared_ptr<QSet<QString>> gathered, bool continuesHeld)
    -> QCoro::Task<std::invoke_result_t<F&, db::DbConnection&>> {
    using R = std::invoke_result_t<F&, db::DbConnection&>;
    // The database may be destroyed while the call waits: after each wait, fail unless it still lives.
    const QPointer<AppDatabase> alive(this);
    const BusyCall busy(this);
    if (!keyReady_) {
        co_await ensureKey();
        if (!alive) throw closedError(false);
    }
    if (!executor_) throw closedError(false);
    auto outcome = co_await executor_->call<R>(std::function<R(db::DbConnection&)>(std::move(fn)), continuesHeld);
    if (!alive) throw closedError(true);
    if (!outcome.touched.isEmpty()) {
        if (gathered) *gathered += outcome.touched;
        else hub_->announce(outcome.touched);
    }
    if (outcome.error) {
        reportOpenFailure(outcome.error);
        std::rethrow_exception(outcome.error);
    }
    if constexpr (!std::is_void_v<R>) co_return std::move(*outcome.value);
}

template <class F>
auto AppDatabase::transaction(F fn) -> QCoro::Task<std::invoke_result_t<F&, db::DbConnection&>> {
    return run([fn = std::move(fn)](db::DbConnection& c) mutable { return c.transaction(fn); });
}

template <class T>
db::WatchSubscription AppDatabase::watch(WatchSpec selection, std::function<T(db::DbConnection&)> query, QObject* context,
                                         std::function<void(const T&)> onValue,
                                         std::function<void(const db::DatabaseError&)> onError) {
    const QString key = QString::fromLatin1(typeid(T).name()) + QLatin1Char('|') + selection.sql + QLatin1Char('|') +
                        db::valuesKey(selection.params);
    db::WatchHub::Listener listener;
    listener.context = context;
    listener.onValue = [onValue](const std::any& value) {
        if (const T* typed = std::any_cast<T>(&value)) onValue(*typed);
    };
    if (onError) listener.onError = [onError](std::exception_ptr error) { onError(toError(error)); };
    auto runner = [query](db::DbConnection& c) -> std::any { return std::any(query(c)); };
    return hub_->listen(key, std::move(selection.tables), std::move(runner), std::move(listener));
}

template <db::RowType Row>
db::WatchSubscription AppDatabase::watchSelect(db::SelectSpec selection, QObject* context,
                                               std::function<void(const std::vector<Row>&)> onValue,
                                               std::function<void(const db::DatabaseError&)> onError) {
    WatchSpec watchSpec{db::DbConnection::selectStatement(Row::table(), selection), db::DbConnection::selectParams(selection),
                        {Row::table().name()}};
    return watch<std::vector<Row>>(
        std::move(watchSpec), [selection](db::DbConnection& c) { return c.select<Row>(selection); }, context,
        std::move(onValue), std::move(onError));
}

template <db::RowType Row>
db::WatchSubscription AppDatabase::watchSingleOrNull(db::SelectSpec selection, QObject* context,
                                                     std::function<void(const std::optional<Row>&)> onValue,
                                                     std::function<void(const db::DatabaseError&)> onError) {
    WatchSpec watchSpec{QStringLiteral("single:") + db::DbConnection::selectStatement(Row::table(), selection),
                        db::DbConnection::selectParams(selection), {Row::table().name()}};
    return watch<std::optional<Row>>(
        std::move(watchSpec), [selection](db::DbConnection& c) { return c.selectSingleOrNull<Row>(selection); }, context,
        std::move(onValue), std::move(onError));
}
