#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <memory>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/auth/auth_failure_stream.h"
#include "core/env/env.h"
#include "core/helpers/clock.h"
#include "core/networking/base_url_resolver.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/rest_client_http.h"
#include "features/authenticate/data/auth_conversions.h"
#include "features/authenticate/data/models/user_response.h"
#include "support/await.h"
#include "support/development_tenant.h"
#include "support/test_transport.h"

namespace staff_pages {

// A development tenant with a small catalog: the staff modules need none.
inline DevelopmentTenant::Options smallTenant() {
    DevelopmentTenant::Options options;
    options.items = 20;
    options.categories = 2;
    options.customers = 2;
    return options;
}

// One broadcast of a module, and the socket frame that carries it (the payload as JSON text).
struct Broadcast {
    QString channel;
    QString event;
    QJsonObject data;
    QJsonObject frame() const {
        return QJsonObject{{"event", event}, {"channel", channel}, {"data", QString::fromUtf8(QJsonDocument(data).toJson())}};
    }
};

// The context of a module on its own, as the development tenant's, with its broadcasts recorded.
struct RecordingContext {
    std::vector<Broadcast> sent;
    TenantContext context{QString::fromLatin1(DevelopmentTenant::kTenant), DevelopmentTenant::kLocationId,
                          DevelopmentTenant::accounts(),
                          [this](const QString& channel, const QString& event, const QJsonObject& data) {
                              sent.push_back({channel, event, data});
                          },
                          {}, {}};
};

// The program's own REST client against a development tenant, as a device of the tenant "demo"
// bound to its location: signed in through the tenant's sign-in, in the device mode asked for,
// with the location token a bind gives when `bound`.
class StaffClient {
public:
    explicit StaffClient(DevelopmentTenant& tenant) : tenant_(tenant) {
        auto transport = std::make_unique<TestTransport>();
        transport->mapHost(QUrl(Env::central_host()).host(), tenant.port());
        transport->mapHost(TestTransport::tenantHost(QString::fromLatin1(DevelopmentTenant::kTenant)), tenant.port());
        http = std::make_shared<HttpClientManager>(failures, std::move(transport), Clock::system());
        snapshots = std::make_shared<FunctionSnapshotSource>([this] { return snapshot; });
        client = std::make_shared<RestClientHttp>(http->client(), std::make_shared<BaseUrlResolver>(snapshots), snapshots);
    }

    // Signs in with the account's e-mail and password; false when the tenant refuses.
    bool signIn(const TenantAccount& account, DeviceMode mode = DeviceMode::personal, bool bound = true) {
        RestCallOptions options;
        options.isCentral = true;
        options.body = QJsonObject{{"email", account.email}, {"password", account.password}};
        const HttpResponse response = test_support::await(client->post(Env::SSOLogin(), std::move(options)));
        const QJsonObject body = response.data.toObject();
        const QString token = body.value("token").toString();
        if (token.isEmpty()) return false;
        auto next = std::make_shared<AppSessionSnapshot>();
        next->user = UserInfo{int(account.userId), account.name, account.email, std::nullopt};
        for (const QJsonValue& tenant : body.value("tenants").toArray())
            next->tenants.append(toEntity(TenantMapper::fromJson(tenant.toObject())));
        next->activeTenant = next->tenants.value(0);
        LocationEntity location;
        location.id = int(DevelopmentTenant::kLocationId);
        location.nameEn = QStringLiteral("Riyadh Olaya");
        location.nameAr = QStringLiteral("الرياض العليا");
        if (bound) next->location = location;
        next->deviceMode = mode;
        snapshot = std::move(next);
        http->setDeviceMode(mode);
        http->setUserToken(token);
        if (bound) http->setLocationToken(tenant_.issueLocationToken());
        return true;
    }
    // A store device: the location token only, its session user the administrator who bound it.
    void bindStore() {
        signIn(DevelopmentTenant::administrator(), DeviceMode::store);
        http->setUserToken(std::nullopt);
    }
    // A store device whose location token the tenant never gave.
    void forgeLocationToken() {
        bindStore();
        http->setLocationToken(QStringLiteral("loc-forged"));
    }

    AuthFailureStream failures;
    std::shared_ptr<HttpClientManager> http;
    AppSessionSnapshotPtr snapshot;
    std::shared_ptr<FunctionSnapshotSource> snapshots;
    std::shared_ptr<RestClientHttp> client;

private:
    DevelopmentTenant& tenant_;
};

}  // namespace staff_pages
