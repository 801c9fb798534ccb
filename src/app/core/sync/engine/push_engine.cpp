/*
 * Sends the outbox's entries to the server one at a time and records each answer. drain fetches
 * due entries in batches and hands each to processOp, which gets the payload and token ready,
 * sends the request, then settles the answer in a transaction that also readies the next entry.
 * The names of the tables written gather in one shared set, announced after each batch. Coroutines
 * here hold a copy of the alive flag and test it after waiting, because the engine may be
 * destroyed while they are suspended.
 */
#include "core/sync/engine/push_engine.h"

#include <QJsonArray>
#include <QPointer>

#include "core/components/database/app_database.h"
#include "core/components/database/daos/dao_support.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/detached.h"
#include "core/helpers/ordered_json.h"
#include "core/networking/rest_exceptions.h"
#include "core/services/logging/dev_log.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/engine/id_reconciler.h"

namespace {

// The channel is created on the first call and kept for the life of the process.
const DevChannelLog& trace() {
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("pos-sync"));
    return channel;
}

}  // namespace

PushEngine::PushEngine(SyncDao& syncDao, std::shared_ptr<SyncRemoteDataSource> remote, PayloadBuilder& payloadBuilder,
                       IdReconciler& reconciler, Clock& clock)
    : syncDao_(syncDao),
      remote_(std::move(remote)),
      payloadBuilder_(payloadBuilder),
      reconciler_(reconciler),
      clock_(clock) {}

// Drains still suspended share this flag and leave without touching the engine's members once it
// is false.
PushEngine::~PushEngine() { *alive_ = false; }

// Starting again replaces the timer. A tick that falls into a running drain does nothing, since
// drain returns while draining_ is set.
void PushEngine::startPeriodicDrain() {
    timer_ = clock_.every(kDrainPeriod, [this] { detached(drain()); });
}

void PushEngine::stopPeriodicDrain() { timer_.reset(); }

// Four types have fixed paths; another type becomes its own path, so "refund" gives "/refund".
QString PushEngine::queryPath(const QString& entityType) {
    if (entityType == QLatin1String("order")) return QStringLiteral("/syncOrders");
    if (entityType == QLatin1String("customer")) return QStringLiteral("/syncCustomers");
    if (entityType == QLatin1String("pos_session")) return QStringLiteral("/sessions");
    if (entityType == QLatin1String("inventory_movement")) return QStringLiteral("/inventory-movements");
    return QLatin1Char('/') + entityType;
}

// The list holds exactly one element, which is why unwrapResponse reads only the first result. The
// payload's values are already JSON text and go in raw, after "operation" and "entity" and in the
// payload's own order.
QByteArray PushEngine::requestBody(const db::OutboxOp& entry, const PayloadParts& payload) {
    OrderedJsonObject element;
    element.insert(QStringLiteral("operation"), entry.operation).insert(QStringLiteral("entity"), entry.type);
    for (const auto& [key, json] : payload) element.insertRaw(key, json);
    OrderedJsonArray list;
    list.append(element);
    OrderedJsonObject body;
    body.insert(QStringLiteral("payload"), list);
    return body.toJson();
}

// The shapes are tried in a fixed order: an "id" at the top, the first of "results", "data", then
// a key named after the type. For "order", {"results":[{"order":{"id":7}}]} and
// {"results":[{"id":7}]} both give {"id":7}. An answer matching none of them comes back whole, so
// the caller must be ready for an object without an id.
QJsonObject PushEngine::unwrapResponse(const QJsonObject& answer, const QString& entityType) {
    if (answer.contains(QStringLiteral("id"))) return answer;
    const QJsonArray results = answer.value(QStringLiteral("results")).toArray();
    if (!results.isEmpty() && results.first().isObject()) {
        const QJsonObject first = results.first().toObject();
        const QJsonValue inner = first.value(entityType);
        return inner.isObject() ? inner.toObject() : first;
    }
    const QJsonValue data = answer.value(QStringLiteral("data"));
    if (data.isObject()) return data.toObject();
    const QJsonValue inner = answer.value(entityType);
    if (inner.isObject()) return inner.toObject();
    return answer;
}

// Rethrowing is the way to get the type back: a REST failure gives its status code and English
// message, a standard exception its text without a code, anything else the fixed text. The pointer
// must not be null.
QString PushEngine::failureText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const RestClientException& e) {
        return SyncDao::failureText(e.statusCode, e.message.en);
    } catch (const std::exception& e) {
        return SyncDao::failureText(std::nullopt, QString::fromUtf8(e.what()));
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}

QCoro::Task<> PushEngine::drain() {
    if (draining_) co_return;
    draining_ = true;
    std::shared_ptr<bool> alive = alive_;
    AppDatabase& database = syncDao_.database();
    const QPointer<AppDatabase> databaseAlive(&database);
    // Shared by the calls of this drain; each adds the tables it wrote, and announce empties the
    // set for the next batch.
    auto touched = std::make_shared<QSet<QString>>();
    auto announce = [&database, databaseAlive, touched] {
        if (databaseAlive) database.announce(*touched);
        touched->clear();
    };
    int processed = 0;
    try {
        // Runs once per engine, before the first fetch, so that entries left "sending" are among
        // those fetched. The flag is set before the wait and taken back in the handler below if
        // anything fails.
        if (!requeued_) {
            requeued_ = true;
            co_await syncDao_.requeueInterruptedSends();
            if (!*alive) co_return;
        }
        co_await syncDao_.bringForwardFutureRetries();
        for (;;) {
            if (!*alive) co_return;
            const std::vector<db::OutboxOp> due = co_await syncDao_.getPendingOps(kBatchSize);
            if (!*alive) co_return;
            bool progressed = false;
            std::optional<Prepared> ready;
            // In a batch of three where all succeed, entry 0 makes itself ready, its success
            // readies entry 1, and that one's success readies entry 2: four database calls for
            // three requests. The last entry has no next; the following batch starts afresh.
            for (std::size_t i = 0; i < due.size(); ++i) {
                std::optional<db::OutboxOp> next;
                if (i + 1 < due.size()) next = due[i + 1];
                // The exchange empties ready, so a prepared state is used once and only for the
                // entry it was built for. Without one, processOp prepares the entry itself.
                Outcome outcome = co_await processOp(due[i], std::exchange(ready, std::nullopt), std::move(next), touched);
                if (!*alive) co_return;
                ready = std::move(outcome.next);
                // Handled includes entries recorded as failed; a held entry is not handled.
                if (outcome.handled) {
                    ++processed;
                    progressed = true;
                }
            }
            announce();
            // A batch that is empty, or whose entries all wait for another record's server id,
            // ends the drain. Fetching again would return the same held entries without end.
            if (!progressed) break;
        }
        if (processed > 0) co_await syncDao_.updateLastPushAt();
    } catch (const std::exception& e) {
        if (!*alive) co_return;
        trace()(QStringLiteral("drain ended early"), QString::fromUtf8(e.what()));
        // An entry made ready ahead may be left "sending": the next drain turns it back into "pending".
        requeued_ = false;
    }
    if (!*alive) co_return;
    announce();
    // Cleared before the handler runs, because the session renewal it starts can end in another
    // drain, which would otherwise return at once.
    draining_ = false;
    if (sessionRefused_) {
        sessionRefused_ = false;
        if (onSessionRefused_) onSessionRefused_();
    }
}

// Only the due time changes; status and error text stay, and entries already due keep their time.
// Nothing is sent here, so the caller drains afterwards.
QCoro::Task<> PushEngine::retryFailedNow() {
    const QDateTime now = clock_.now();
    auto work = [now](db::DbConnection& c) {
        c.execute(QStringLiteral("UPDATE \"outbox_ops\" SET \"next_retry_at\" = ?1 WHERE \"status\" = 'failed' "
                                 "AND \"next_retry_at\" > ?1"),
                  {db::dateTimeValue(now)});
    };
    co_await syncDao_.database().run(std::move(work));
}

// An entry whose dependency has no server id yet is held before it is marked: one depending on
// customer 12 stays as it was until that customer has been acknowledged.
PushEngine::Prepared PushEngine::prepareIn(db::DbConnection& t, const db::OutboxOp& entry) {
    Prepared out;
    if (entry.dependsOnType && entry.dependsOnLocalId &&
        !SyncDao::getBackendId(t, *entry.dependsOnType, *entry.dependsOnLocalId)) {
        out.held = true;
        return out;
    }
    SyncDao::markSending(t, entry.id);
    try {
        out.payload = PayloadBuilder::build(t, entry.entityId, entry.type);
        const auto session = SessionDao::activeSession(t);
        // Without an active session the token stays empty and the request goes out without one.
        if (session) out.token = session->personalAccessToken;
    } catch (...) {
        // Kept as a value so that the transaction still commits; processOp then records the entry
        // as failed without sending a request.
        out.buildError = std::current_exception();
    }
    return out;
}

PushEngine::Prepared PushEngine::prepare(db::DbConnection& c, const db::OutboxOp& entry) {
    return c.relaxedTransaction([&entry](db::DbConnection& t) { return prepareIn(t, entry); });
}

// Returns the work instead of doing it, because it must run inside the transaction that records
// the answer. The id is checked at once, in processOp's try block, so a bad one ends as a failed
// entry. For types other than customer and order the server's entity is dropped and the entry just
// acknowledged.
std::function<void(db::DbConnection&)> PushEngine::settlement(const db::OutboxOp& entry, QJsonObject entity) const {
    if (entry.type == QLatin1String("customer") || entry.type == QLatin1String("order")) {
        bool ok = false;
        const qint64 localId = entry.entityId.toLongLong(&ok);
        if (!ok) throw ReconcileError("the outbox entity id is not an integer");
        if (entry.type == QLatin1String("customer")) return reconciler_.customerWork(localId, entry.id, std::move(entity));
        return reconciler_.orderWork(localId, entry.id, std::move(entity));
    }
    return [id = entry.id](db::DbConnection& c) { SyncDao::markAcked(c, id); };
}

namespace {

// The settlement's outcome, and the next entry made ready in the same call.
struct Settled {
    std::exception_ptr failure;
    std::optional<PushEngine::Prepared> next;
};

}  // namespace

QCoro::Task<PushEngine::Outcome> PushEngine::processOp(db::OutboxOp entry, std::optional<Prepared> ready,
                                                       std::optional<db::OutboxOp> next, Gathered touched) {
    // An engine gone while this entry waits (sign-out, a new engine) leaves the entry to the next.
    const std::shared_ptr<bool> alive = alive_;
    if (!ready) {
        auto work = [entry, indexes = indexes_](db::DbConnection& c) {
            indexes.ensure(c);  // the per-order reads and rewrites of the payload and the reconciliation
            return prepare(c, entry);
        };
        ready = co_await syncDao_.database().runGathering(std::move(work), touched);
    }
    const Prepared prepared = std::move(*ready);
    // A held entry reports itself as not handled, so it does not count as progress.
    if (!*alive || prepared.held) co_return Outcome{};
    std::exception_ptr failure = prepared.buildError;
    if (!failure) {
        try {
            // No payload means there is nothing to send, so the entry is acknowledged without a
            // request.
            if (!prepared.payload) {
                co_await syncDao_.markAcked(entry.id);
                co_return Outcome{true, std::nullopt};
            }
            QByteArray body = requestBody(entry, *prepared.payload);
            const QJsonObject answer = co_await remote_->pushOperation(prepared.token, entry.idempotencyKey,
                                                                       std::move(body), queryPath(entry.type));
            // The answer goes unrecorded here and the entry stays "sending". The next engine's
            // first drain requeues it, and it is sent again under the same idempotency key.
            if (!*alive) co_return Outcome{};
            auto work = [settle = settlement(entry, unwrapResponse(answer, entry.type)), next](db::DbConnection& c) {
                Settled out;
                try {
                    // The answer and the next entry's mark share one commit (no savepoint: one would
                    // journal every page the reconciliation changes).
                    c.relaxedTransaction([&](db::DbConnection& t) {
                        // Settled first: if it throws, the transaction rolls back and the entry
                        // keeps its place in the outbox.
                        settle(t);
                        if (!next) return;
                        try {
                            out.next = prepareIn(t, *next);
                        } catch (...) {
                            out.next.reset();  // a failed statement undid only itself; the entry's own call makes it ready
                        }
                    });
                } catch (...) {
                    out.failure = std::current_exception();
                    out.next.reset();
                }
                // A failure rolled the answer back, and the next entry's mark with it: that is made
                // ready on its own.
                if (out.failure && next) {
                    try {
                        out.next = prepare(c, *next);
                    } catch (...) {
                    }
                }
                return out;
            };
            Settled settled = co_await syncDao_.database().runGathering(std::move(work), touched);
            if (!settled.failure) co_return Outcome{true, std::move(settled.next)};
            if (!*alive) co_return Outcome{};
            // Joins the path of a failed request: the server has answered, but the local rows were
            // not updated, so the entry is recorded as failed and a retry repeats its idempotency
            // key.
            std::rethrow_exception(settled.failure);
        } catch (const RestClientException& e) {
            failure = std::current_exception();
            // Only noted here; drain calls the handler once at its end, however many entries were
            // refused. A 401 to a request without a token says nothing about the session and is
            // left out.
            if (*alive && prepared.token && e.statusCode == 401) sessionRefused_ = true;  // the POS session's token refused
        } catch (...) {
            // A handler cannot contain co_await, so the error is stored and recorded after the try
            // block.
            failure = std::current_exception();
        }
    }
    if (!*alive) co_return Outcome{};
    const QString text = failureText(failure);
    trace()(QStringLiteral("entry ") + QString::number(entry.id) + QStringLiteral(" failed"), text);
    // An answer naming another local order's server id repeats on every retry: it keeps its true
    // error and waits the longest back-off.
    if (text == IdReconciler::kForeignAnswer) co_await syncDao_.markStuck(entry.id, text);
    else co_await syncDao_.markFailed(entry.id, text);
    co_return Outcome{true, std::nullopt};
}
