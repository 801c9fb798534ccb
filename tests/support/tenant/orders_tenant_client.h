/*
 * Joins the program's REST client to a development tenant, so that calls made through client reach
 * the tenant's port while using the program's own host names. The constructor builds a transport,
 * then a manager that takes it over, then a session snapshot, and last the client that draws on
 * all three. The manager is shared: signIn sends through client and puts the returned token on the
 * manager, so it comes before calls that need a user.
 */
#pragma once

#include <QUrl>
#include <memory>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/auth/auth_failure_stream.h"
#include "core/env/env.h"
#include "core/helpers/clock.h"
#include "core/networking/base_url_resolver.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/rest_client_http.h"
#include "support/await.h"
#include "support/development_tenant.h"
#include "support/test_transport.h"

// The program's REST client as a device of the development tenant ("demo", location 7) uses it:
// a store device with the location's token, or a personal device signed in as an account.
struct OrdersTenantClient {
    OrdersTenantClient(DevelopmentTenant& tenant, Clock& clock, DeviceMode mode) {
        auto transport = std::make_unique<TestTransport>();
        // Both hosts are mapped before the transport is moved into the manager, because this
        // pointer is empty afterwards.
        transport->mapHost(TestTransport::tenantHost(QString::fromLatin1(DevelopmentTenant::kTenant)), tenant.port());
        transport->mapHost(QUrl(Env::central_host()).host(), tenant.port());
        manager = std::make_unique<HttpClientManager>(authFailures, std::move(transport), clock);
        manager->setDeviceMode(mode);
        auto session = std::make_shared<AppSessionSnapshot>();
        TenantEntity entity;
        entity.id = QString::fromLatin1(DevelopmentTenant::kTenant);
        session->tenants = {entity};
        session->activeTenant = entity;
        LocationEntity location;
        location.id = static_cast<int>(DevelopmentTenant::kLocationId);
        session->location = location;
        session->deviceMode = mode;
        snapshot = session;
        // The lambda holds its own shared pointer, so giving the member snapshot a new value later
        // does not change what client sees.
        snapshots = std::make_shared<FunctionSnapshotSource>([s = snapshot] { return s; });
        client = std::make_shared<RestClientHttp>(manager->client(), std::make_shared<BaseUrlResolver>(snapshots), snapshots);
    }

    // Signs in on the central host and keeps the user's token.
    void signIn(const TenantAccount& account) {
        RestCallOptions options;
        options.isCentral = true;
        options.body = QJsonObject{{"email", account.email}, {"password", account.password}};
        const HttpResponse response = test_support::await(client->post(Env::SSOLogin(), std::move(options)));
        manager->setUserToken(response.data.toObject().value("token").toString());
    }

    // Declared first and therefore destroyed last, after the manager that was built with it.
    AuthFailureStream authFailures;
    std::unique_ptr<HttpClientManager> manager;
    AppSessionSnapshotPtr snapshot;
    std::shared_ptr<FunctionSnapshotSource> snapshots;
    std::shared_ptr<RestClientHttp> client;
};
