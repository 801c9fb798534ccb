#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "core/components/database/daos/dao_support.h"
#include "core/components/database/tables/all_tables.h"
#include "core/helpers/clock.h"
#include "core/sync/engine/payload_builder.h"

class IdReconciler;
class SyncDao;
class SyncRemoteDataSource;

// Empties the outbox: due entries by priority and age, one request per entry, each with the
// idempotency key its row was written with. A success replaces the local rows by the server's copy;
// a failure is recorded with a growing delay (2, 4 … 256, then 300 s). Single-flight. The tables a
// round of entries wrote are announced once, when the round ends. The call on the connection that
// records an entry's success also makes the next entry of the round ready (its dependency check,
// "sending" mark, payload and token), so a sale costs two calls: that one and its request.
class PushEngine {
public:
    static constexpr int kBatchSize = 10;
    static constexpr std::chrono::seconds kDrainPeriod{15};

    PushEngine(SyncDao& syncDao, std::shared_ptr<SyncRemoteDataSource> remote, PayloadBuilder& payloadBuilder,
               IdReconciler& reconciler, Clock& clock);
    ~PushEngine();

    // Never fails; a drain running already makes it return at once.
    QCoro::Task<> drain();
    void startPeriodicDrain();
    void stopPeriodicDrain();
    bool isDraining() const { return draining_; }
    bool hasDrainTimer() const { return timer_ != nullptr; }
    // Called at the end of a drain in which the server refused the POS session's token (401).
    void setOnSessionTokenRefused(std::function<void()> handler) { onSessionRefused_ = std::move(handler); }
    // Failed entries become due now (a renewed session token).
    QCoro::Task<> retryFailedNow();

    // {"payload": [{"operation", "entity", …the payload's keys}]} as ordered JSON text.
    static QByteArray requestBody(const db::OutboxOp& entry, const PayloadParts& payload);
    static QString queryPath(const QString& entityType);
    // The entity object of a server answer.
    static QJsonObject unwrapResponse(const QJsonObject& answer, const QString& entityType);
    // The text kept with a failed entry: never a token or a body.
    static QString failureText(std::exception_ptr error);

    // What one entry needs before its request, read in one call on the connection.
    struct Prepared {
        bool held = false;
        std::exception_ptr buildError;
        std::optional<PayloadParts> payload;
        std::optional<QString> token;
    };
    // The dependency check, the "sending" mark, the payload and the session's token, inside a call on
    // the connection. The mark is a hint that a restart turns back into "pending", so its commit does
    // not wait for the disk.
    static Prepared prepare(db::DbConnection& c, const db::OutboxOp& entry);
    // The same inside the caller's transaction.
    static Prepared prepareIn(db::DbConnection& t, const db::OutboxOp& entry);

private:
    using Gathered = std::shared_ptr<QSet<QString>>;
    struct Outcome {
        bool handled = false;
        // The next entry, made ready in the call that recorded this one's success.
        std::optional<Prepared> next;
    };
    QCoro::Task<Outcome> processOp(db::OutboxOp entry, std::optional<Prepared> ready, std::optional<db::OutboxOp> next,
                                   Gathered touched);
    // What records the server's answer inside the caller's transaction: the reconciliation, or the
    // entry's removal for other kinds.
    std::function<void(db::DbConnection&)> settlement(const db::OutboxOp& entry, QJsonObject entity) const;

    SyncDao& syncDao_;
    std::shared_ptr<SyncRemoteDataSource> remote_;
    PayloadBuilder& payloadBuilder_;
    IdReconciler& reconciler_;
    Clock& clock_;
    dao::SupportIndexes indexes_;
    bool draining_ = false;
    // Entries an earlier engine left "sending" (dropped mid-push) go back to pending at this
    // engine's first drain; their idempotency keys make the resend safe.
    bool requeued_ = false;
    bool sessionRefused_ = false;
    std::function<void()> onSessionRefused_;
    std::unique_ptr<ClockTimer> timer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
