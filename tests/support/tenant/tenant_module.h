#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "support/loopback_http_server.h"
#include "support/tenant/tenant_account.h"

// Who sent a request: the signed-in user of a user token, and whether a bound device's location
// token came with it (a store device calls with the location token only).
struct TenantCaller {
    std::optional<TenantAccount> user;
    bool locationToken = false;
    bool known() const { return user.has_value() || locationToken; }
};

// What every module of the tenant shares: the tenant's identity, its people, the realtime broadcast
// (channel, event, data), the point of sale's catalog (a copy of a bootstrap dataset: "items",
// "categories", "customers") and its change feed (a record appended to "items", "customers" or
// "pos"). Each is safe to call from any server thread.
struct TenantContext {
    QString tenant;
    qint64 locationId = 0;
    std::vector<TenantAccount> accounts;
    std::function<void(const QString& channel, const QString& event, const QJsonObject& data)> broadcast;
    std::function<std::vector<QJsonObject>(const QString& dataset)> dataset;
    std::function<qint64(const QString& list, const QJsonObject& record)> appendChange;
};

// One module of the development tenant (orders, delivery, tasks, ...): the REST paths it owns, the
// control endpoints under /_dev/ that make its world move, and the figures it keeps. Requests
// arrive on the server's threads, one module may be called from several at once: a module guards
// its own state.
class TenantModule {
public:
    using Request = LoopbackHttpServer::Request;
    using Response = LoopbackHttpServer::Response;

    explicit TenantModule(const TenantContext& context) : context_(context) {}
    virtual ~TenantModule() = default;
    TenantModule(const TenantModule&) = delete;
    TenantModule& operator=(const TenantModule&) = delete;

    // The answer to a request on one of this module's paths; nothing for another module's path.
    virtual std::optional<Response> answer(const Request& request, const TenantCaller& caller) = 0;
    // The answer to POST /_dev/<what> when `what` is one of this module's controls; nothing otherwise.
    virtual std::optional<Response> control(const QString& what, const QJsonObject& body) {
        (void)what;
        (void)body;
        return std::nullopt;
    }
    // What the module has recorded, for GET /_dev/ledger and the acceptance test (e.g. "advanced": 3).
    virtual QJsonObject records() const { return {}; }
    // The key of this module's records in the ledger ("orders", "delivery", ...).
    virtual QString name() const = 0;

    static Response json(int status, const QJsonObject& body) {
        return Response{status, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json", {}, {}};
    }
    static QJsonObject message(const QString& en, const QString& ar) { return QJsonObject{{"en", en}, {"ar", ar}}; }
    static Response unauthenticated() { return json(401, {{"message", "Unauthenticated."}}); }
    // A refusal as the tenant's server words it: 422 with the message in both languages.
    static Response refused(const QString& en, const QString& ar, int status = 422) {
        return json(status, {{"message", message(en, ar)}});
    }

protected:
    const TenantContext& context() const { return context_; }

private:
    const TenantContext& context_;
};
