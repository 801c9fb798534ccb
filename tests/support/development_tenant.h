#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include <memory>
#include <vector>

#include "support/pusher_test_server.h"
#include "support/sync_tenant.h"
#include "support/tenant/tenant_account.h"
#include "support/tenant/tenant_module.h"

// The development tenant: the central sign-in host and one tenant ("demo", location "RIY01" with one
// device) on one loopback server, from the wire contract the program speaks. It serves sign-in and
// sign-out, the access profile, the location list and bind, the device-name check and rename, the
// sync tunnel (bootstrap datasets of generated data, the change feed, the session summary, pushes of
// orders and customers with the Idempotency-Key rule, close session) and the location's POS session.
// Its realtime server speaks the Pusher protocol on a second loopback port: the tenant's
// broadcasting auth signs the channels a caller may join, the server accepts only those signatures,
// and a broadcast reaches the links subscribed to its channel. The realtime server lives on the
// thread that makes the tenant, whose event loop must run; a broadcast may come from any thread.
// Tests drive it through its methods; the program vanto_dev_tenant offers the same through /_dev/
// control endpoints.
class DevelopmentTenant {
public:
    struct Options {
        int port = 0;  // 0: a free port
        int items = 5000;
        int categories = 24;
        int customers = 200;
        bool recordRequests = true;
        bool tls = false;           // HTTPS with a certificate made for the run (certificate())
        bool itemPictures = false;  // every item has an "image_view_url" the tenant serves
        // The secret of the realtime application whose key the configuration's socket URL names.
        QByteArray socketSecret = kSocketSecret;
        int socketPort = 0;  // of the realtime server; 0: a free port
        // When the tenant starts: the ids it gives sales and customers are numbered from it, a
        // thousand a second, so a tenant started again gives none an earlier run gave.
        QDateTime startedAt = QDateTime::currentDateTimeUtc();
    };
    using Account = TenantAccount;
    // What a fault does to the next requests of a path (an HTTP path, or a tunnel query such as
    // "/syncOrders").
    enum class Fault {
        status,                 // answered with the status, nothing processed
        timeout,                // nothing processed, answered after the client gave up
        drop,                   // nothing processed, the connection drops mid-answer
        processedThenTimedOut,  // processed, its answer held until the client gives up
    };
    enum class Revoke { session, all };

    static constexpr const char* kTenant = "demo";
    static constexpr const char* kLocationCode = "RIY01";
    static constexpr qint64 kLocationId = 7;
    static constexpr const char* kTakenDeviceName = "Counter 1";
    // The development realtime application's secret (VANTO_DEV_SOCKET_SECRET names another).
    static constexpr const char* kSocketSecret = "development-secret";

    explicit DevelopmentTenant(Options options);
    explicit DevelopmentTenant() : DevelopmentTenant(Options{}) {}
    ~DevelopmentTenant();
    DevelopmentTenant(const DevelopmentTenant&) = delete;
    DevelopmentTenant& operator=(const DevelopmentTenant&) = delete;

    int port() const { return port_; }
    // The certificate the tenant answers HTTPS with (its central and tenant host names); none over HTTP.
    std::optional<QSslCertificate> certificate() const;
    // The path of item pictures ("/media/items/<id>.png") and the picture served for each.
    static QString picturePath(qint64 itemId);
    static const QByteArray& picture();
    int picturesServed() const { return picturesServed_; }
    LoopbackHttpServer& server() { return sync_.server(); }
    // The realtime server: "ws://127.0.0.1:<socketPort>/app/<key of the configured socket URL>".
    int socketPort() const { return realtime_->port(); }
    QString socketUrl() const { return realtime_->url(); }
    PusherTestServer& realtime() { return *realtime_; }
    // The realtime application key: the last segment of the configured socket URL's path.
    static QString socketKey();
    // Sends {"event", "channel", "data": the JSON text of data} to the links subscribed to the
    // channel. Safe from any thread: the send happens on the realtime server's thread.
    void broadcast(const QString& channel, const QString& event, const QJsonObject& data);
    int broadcastsSent() const { return broadcasts_; }
    ScriptedSyncTenant& sync() { return sync_; }

    static Account administrator();
    static Account cashier();
    static Account driver();    // delivers the location's orders and keeps the cash wallet
    static Account employee();  // an employee on a personal device: tasks, attendance, tickets
    static std::vector<Account> accounts();
    // The module named so (orders, delivery, inventory, tasks, attendance, tickets, notifications).
    TenantModule* module(const QString& name) const;

    ScriptedSyncTenant::Ledger ledger() const { return sync_.ledger(); }
    void failNext(const QString& path, int count, Fault fault, int status = 500);
    // A stopped tenant drops every connection without an answer until it is started again.
    void setStopped(bool stopped);
    void revoke(Revoke what);
    void setKeyReplay(bool on) { sync_.setKeyReplay(on); }
    qint64 appendChange(const QString& list, QJsonObject record) { return sync_.appendChange(list, std::move(record)); }

    // Every token the tenant handed out (sign-in, bind, POS sessions), revoked ones included.
    std::vector<QString> issuedTokens() const;
    // A location token the tenant accepts, as a bind would give (benchmarks and engine tests).
    QString issueLocationToken();
    // The open POS session of the location (closed ones stay in the feed).
    QJsonObject currentSession() const;
    std::vector<QString> boundDeviceNames() const;

private:
    struct PathFault {
        Fault fault;
        int status;
    };
    using Request = LoopbackHttpServer::Request;
    using Response = LoopbackHttpServer::Response;

    Response handle(const Request& request);
    std::optional<Response> gate(const Request& request, const QJsonObject& envelope);
    std::optional<PathFault> takeFault(const QString& path);
    Response applyFault(const PathFault& fault, Response processed) const;

    Response control(const Request& request);
    Response signIn(const Request& request);
    Response signOut(const Request& request);
    Response permissions(const Request& request);
    Response broadcastingAuth(const Request& request);
    std::optional<QJsonObject> channelMember(const TenantCaller& caller, const QString& channel) const;
    Response locationList(const Request& request);
    Response devices(const Request& request);
    Response checkDeviceName(const Request& request);
    Response renameDevice(const Request& request);
    Response bind(const Request& request);
    Response sessionSummary();
    Response closeSession(const QJsonObject& data);

    std::optional<Account> userOf(const Request& request) const;
    bool knowsLocationToken(const Request& request) const;
    QString bearer(const Request& request) const;
    QJsonObject tenantJson(const Account& account) const;
    QJsonObject locationJson() const;
    void openSession();
    void seed();

    static Response json(int status, const QJsonObject& body);
    static QJsonObject message(const QString& en, const QString& ar);

    TenantCaller callerOf(const Request& request) const;

    Options options_;
    TenantContext context_;
    std::unique_ptr<PusherTestServer> realtime_;  // outlives the HTTP server's threads
    std::vector<std::unique_ptr<TenantModule>> modules_;
    ScriptedSyncTenant sync_;
    int port_ = 0;

    mutable std::mutex mutex_;
    bool stopped_ = false;
    std::map<QString, std::deque<PathFault>> faults_;
    std::map<QString, qint64> userTokens_;  // token → user id
    std::set<QString> locationTokens_;
    std::vector<std::pair<QString, QString>> devices_;  // (device id, name)
    QJsonObject session_;
    qint64 nextSessionId_ = 1;
    std::vector<QString> issued_;
    std::atomic<int> picturesServed_{0};
    std::atomic<int> broadcasts_{0};
};
