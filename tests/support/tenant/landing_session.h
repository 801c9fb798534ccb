#pragma once

#include <QJsonDocument>
#include <memory>
#include <mutex>
#include <vector>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/auth/auth_failure_stream.h"
#include "core/networking/base_url_resolver.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/rest_client_http.h"
#include "support/await.h"
#include "support/development_tenant.h"
#include "support/test_transport.h"

// A device that has reached the landing of the development tenant: the program's REST client over
// the tenant's central and tenant hosts, signed in as one of the tenant's people on a personal
// device, or bound as a store device with a location token. Each module's tests drive the program's
// data sources over `client`.
class LandingSession {
public:
    explicit LandingSession(DevelopmentTenant& tenant) : tenant_(tenant) {
        auto transport = std::make_unique<TestTransport>();
        transport->mapCentral(tenant.server());
        transport->mapTenant(QString::fromLatin1(DevelopmentTenant::kTenant), tenant.server());
        manager = std::make_unique<HttpClientManager>(failures, std::move(transport), Clock::system());
        snapshots = std::make_shared<FunctionSnapshotSource>([this] { return snapshot; });
        client = std::make_shared<RestClientHttp>(manager->client(), std::make_shared<BaseUrlResolver>(snapshots), snapshots);
    }

    // Signs in through the tenant's sign-in call and uses the user's token, as a personal device does.
    bool signIn(const DevelopmentTenant::Account& account) {
        RestCallOptions options;
        options.isCentral = true;
        options.body = QJsonObject{{"email", account.email}, {"password", account.password}};
        const HttpResponse answer = test_support::await(client->post(QStringLiteral("api/auth/login"), std::move(options)));
        const QString token = answer.data.toObject().value("token").toString();
        if (token.isEmpty()) return false;
        manager->setUserToken(token);
        manager->setDeviceMode(DeviceMode::personal);
        snapshot = snapshotOf(DeviceMode::personal, account.userId);
        return true;
    }

    // A device bound to the location (a store device by default): the location token, no user.
    void bindStore(DeviceMode mode = DeviceMode::store) {
        manager->setLocationToken(tenant_.issueLocationToken());
        manager->setDeviceMode(mode);
        snapshot = snapshotOf(mode, DevelopmentTenant::administrator().userId);
    }

    // A token the tenant never gave.
    void useUnknownToken() { manager->setUserToken(QStringLiteral("user-unknown")); }

    static AppSessionSnapshotPtr snapshotOf(DeviceMode mode, qint64 userId) {
        auto s = std::make_shared<AppSessionSnapshot>();
        TenantEntity tenant;
        tenant.id = QString::fromLatin1(DevelopmentTenant::kTenant);
        tenant.userId = static_cast<int>(userId);
        s->tenants = {tenant};
        s->activeTenant = tenant;
        LocationEntity location;
        location.id = static_cast<int>(DevelopmentTenant::kLocationId);
        s->location = location;
        s->deviceMode = mode;
        return s;
    }

    AuthFailureStream failures;
    std::unique_ptr<HttpClientManager> manager;
    AppSessionSnapshotPtr snapshot;
    std::shared_ptr<FunctionSnapshotSource> snapshots;
    std::shared_ptr<RestClientHttp> client;

private:
    DevelopmentTenant& tenant_;
};

// A context for one module built on its own, over a development tenant's catalog and change feed,
// that keeps what the module broadcasts.
class RecordingTenantContext {
public:
    struct Sent {
        QString channel;
        QString event;
        QJsonObject data;
    };

    explicit RecordingTenantContext(DevelopmentTenant& tenant) {
        context.tenant = QString::fromLatin1(DevelopmentTenant::kTenant);
        context.locationId = DevelopmentTenant::kLocationId;
        context.accounts = DevelopmentTenant::accounts();
        context.broadcast = [this](const QString& channel, const QString& event, const QJsonObject& data) {
            std::lock_guard lock(mutex_);
            sent_.push_back({channel, event, data});
        };
        context.dataset = [&tenant](const QString& name) { return tenant.sync().dataset(name); };
        context.appendChange = [&tenant](const QString& list, const QJsonObject& record) {
            return tenant.appendChange(list, record);
        };
    }

    std::vector<Sent> sent() const {
        std::lock_guard lock(mutex_);
        return sent_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        sent_.clear();
    }

    TenantContext context;

private:
    mutable std::mutex mutex_;
    std::vector<Sent> sent_;
};

// A request as the tenant's server receives it.
inline LoopbackHttpServer::Request tenantRequest(const QString& method, const QString& path, const QJsonObject& body = {},
                                                 const QString& query = {}) {
    LoopbackHttpServer::Request request;
    request.method = method;
    request.path = path;
    request.query = query;
    request.headers.insert(QStringLiteral("content-type"), QStringLiteral("application/json"));
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return request;
}

// The JSON body of an answer.
inline QJsonObject bodyOf(const LoopbackHttpServer::Response& response) {
    return QJsonDocument::fromJson(response.body).object();
}
