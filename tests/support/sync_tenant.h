#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QUrlQuery>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/helpers/clock.h"
#include "core/auth/auth_failure_stream.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/rest_client_http.h"
#include "support/loopback_http_server.h"
#include "support/test_transport.h"

// A REST client whose tenant ("acme", location 7, store mode, location token) is the loopback port.
struct SyncTenantClient {
    explicit SyncTenantClient(int port, Clock& clock = Clock::system());
    // Over HTTPS when the server speaks TLS, trusting its certificate.
    explicit SyncTenantClient(const LoopbackHttpServer& server, Clock& clock = Clock::system());
    AuthFailureStream authFailures;
    std::unique_ptr<HttpClientManager> manager;
    TestTransport* transport = nullptr;  // owned by manager
    AppSessionSnapshotPtr snapshot;
    std::shared_ptr<FunctionSnapshotSource> snapshots;
    std::shared_ptr<RestClientHttp> client;

    static AppSessionSnapshotPtr makeSnapshot();

private:
    SyncTenantClient(std::unique_ptr<TestTransport> transport, Clock& clock);
};

// A scripted POS tenant ("acme") for the sync engine on the loopback server, with a REST client that
// reaches it. It answers the sync tunnel: bootstrap datasets paged by cursor, change-feed pages, the
// customer search and the pushes of orders and customers. A push stores its sale (counted by uuid) and
// the first answer given for an Idempotency-Key is replayed for every later request with that key.
// Faults are scripted per push and answer the next pushes in order.
class ScriptedSyncTenant {
public:
    enum class Fault {
        none,                // answered normally
        serverError,         // 500, nothing stored
        storedThenTimedOut,  // stored, its answer held until the client gives up
        storedThenDropped,   // stored, then the connection drops mid-answer
        idOfAnotherOrder,    // 200 with the id given to an earlier sale (not remembered)
        statusError,         // 200 with {"status": "error"} (not remembered)
        unauthorized,        // 401
        timedOut,            // nothing stored, the answer held until the client gives up
        dropped,             // nothing stored, the connection drops mid-answer
    };
    // What the tenant received: sales by uuid, the same sale stored twice, answers replayed by key.
    struct Ledger {
        int received = 0;    // distinct sales stored
        int duplicates = 0;  // stores of a sale beyond its first
        int replays = 0;     // pushes answered from the kept answer of their key
        std::map<QString, int> timesByUuid;
        std::map<QString, QString> referenceByUuid;
    };

    struct PushRecord {
        QString path;
        QString idempotencyKey;
        QString authorization;
        QJsonObject entry;  // the one element of "payload"
    };

    explicit ScriptedSyncTenant(Clock& clock = Clock::system(), int port = 0);
    // Over HTTPS with this certificate.
    ScriptedSyncTenant(Clock& clock, int port, TestCertificate identity);
    ~ScriptedSyncTenant();

    LoopbackHttpServer& server() { return server_; }
    const LoopbackHttpServer& server() const { return server_; }
    HttpClientManager& manager() { return *connection_.manager; }
    const std::shared_ptr<RestClientHttp>& client() const { return connection_.client; }
    void setTransferTimeout(std::chrono::milliseconds timeout);

    // Bootstrap datasets ("categories", "items", "customers") and the feed position every page reports.
    void setDataset(const QString& name, std::vector<QJsonObject> records);
    std::vector<QJsonObject> dataset(const QString& name) const;
    void setLatestSyncId(std::optional<qint64> id);
    // The n-th (0-based) page of a dataset answers 500 once.
    void failBootstrapPage(const QString& name, int page);
    // Change-feed pages, answered in order; then the feed below.
    void queueChangePage(QJsonObject page);
    // The change feed: a record appended to one of its lists ("items", "customers", "pos") gets the
    // next sync id; a read after `last_sync_id` answers the changes after it (from the start without
    // one), and bootstrap pages report the head unless setLatestSyncId says otherwise.
    qint64 appendChange(const QString& list, QJsonObject record);
    qint64 feedHead() const;
    // With the replay off, a push whose key was answered before is handled again (to show duplicates).
    void setKeyReplay(bool on);
    void setCustomerSearchAnswer(QJsonObject answer);
    // The ids given from now on to sales, their lines and customers start above `base` (a tenant
    // started again must not give the ids an earlier run gave).
    void numberRecordsFrom(qint64 base);

    void queuePushFault(Fault fault);
    void queuePushFaults(Fault fault, int times);
    // The next push to this path answers with this id and body (as a success, remembered).
    void setFullOrderAnswers(bool full);

    // What the tenant holds.
    int storedCount(const QString& uuid) const;
    std::map<QString, int> storedOrders() const;  // uuid → times stored
    int storedCustomers() const;
    Ledger ledger() const;
    std::vector<QJsonObject> storedOrderEntries() const;  // first store of each sale, in order
    std::vector<PushRecord> pushes() const;
    std::vector<QString> readQueries() const;
    void clearRequests();

    // The answer to a request of the sync tunnel (the server's own handler; a wrapper may call it).
    LoopbackHttpServer::Response answer(const LoopbackHttpServer::Request& request);

private:
    LoopbackHttpServer::Response read(const QString& query);
    LoopbackHttpServer::Response feedPage(const QUrlQuery& params);
    LoopbackHttpServer::Response push(const LoopbackHttpServer::Request& request, const QJsonObject& envelope);
    static LoopbackHttpServer::Response json(int status, const QJsonObject& body);

    LoopbackHttpServer server_;
    SyncTenantClient connection_;

    mutable std::mutex mutex_;
    std::map<QString, std::vector<QJsonObject>> datasets_;
    std::map<QString, std::vector<QByteArray>> recordTexts_;  // each record of datasets_ as compact JSON
    std::map<QString, std::vector<int>> failingPages_;
    std::optional<qint64> latestSyncId_;
    std::deque<QJsonObject> changePages_;
    QJsonObject searchAnswer_;
    std::deque<Fault> faults_;
    bool fullAnswers_ = false;
    std::map<QString, LoopbackHttpServer::Response> answered_;  // by idempotency key
    std::map<QString, int> orders_;
    std::map<QString, qint64> orderIds_;  // uuid → server id
    int customers_ = 0;
    qint64 nextOrderId_ = 981;
    qint64 nextCustomerId_ = 812;
    qint64 nextLineId_ = 1;
    std::vector<PushRecord> pushes_;
    std::vector<QString> readQueries_;
    std::vector<std::pair<QString, QJsonObject>> feed_;  // (list, record), sync id = index + 1
    bool keyReplay_ = true;
    int replays_ = 0;
    std::map<QString, QString> references_;
    std::vector<QJsonObject> orderEntries_;
};
