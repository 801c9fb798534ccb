#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalBlocker>
#include <memory>

#include "core/helpers/clock.h"
#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/data/app_session_remote_data_source.h"
#include "core/app_session/data/app_session_repository.h"
#include "core/auth/auth_failure_stream.h"
#include "core/auth/bearer_tokens.h"
#include "core/auth/token_preferences.h"
#include "core/networking/base_url_resolver.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/rest_client_http.h"
#include "support/await.h"
#include "support/database_idle.h"
#include "support/loopback_http_server.h"
#include "support/session_fixture.h"
#include "support/settle.h"
#include "support/test_transport.h"

namespace test_support {

// A scripted answer with a JSON body.
inline LoopbackHttpServer::Response answer(int status, QByteArray body) {
    LoopbackHttpServer::Response response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

// A whole session over real parts: a temporary database, preferences file and in-memory keyring
// (SessionFixture), the REST client over two loopback servers, one for the central host and one
// for the tenants "acme" and "globex", the bearer tokens, and the session state holder.
class SignInWorld {
public:
    SignInWorld() {
        auto transport = std::make_unique<TestTransport>();
        transport->mapCentral(central);
        transport->mapTenant(QStringLiteral("acme"), server);
        transport->mapTenant(QStringLiteral("globex"), server);
        this->transport = transport.get();
        http = std::make_shared<HttpClientManager>(failures, std::move(transport), Clock::system());
        snapshots = std::make_shared<FunctionSnapshotSource>(
            [this]() -> AppSessionSnapshotPtr { return session ? session->currentSnapshot() : nullptr; });
        client = std::make_shared<RestClientHttp>(http->client(), std::make_shared<BaseUrlResolver>(snapshots), snapshots);
        tokens = std::make_shared<BearerTokens>(*http, store.secure,
                                                std::make_shared<PreferencesTokenPreferences>(store.preferences));
        remote = std::make_shared<AppSessionRemoteDataSourceImpl>(client);
        repository = std::make_shared<AppSessionRepositoryImpl>(store.source, remote);
        for (LoopbackHttpServer* each : {&central, &server})
            each->setFallback([](const LoopbackHttpServer::Request&) { return answer(200, "{}"); });
    }

    // The session's running work (a sign-in's writes, a permissions refresh) ends before the
    // database and servers it uses go; the closed holder starts nothing new, and the ended
    // test's listeners (gone by now) hear nothing of it.
    ~SignInWorld() {
        if (!session) return;
        const QSignalBlocker quiet(session.get());
        constexpr std::chrono::seconds drain(10);
        waitUntil([this] { return !session->state().isBusy() && !session->permissionsSyncing(); }, drain);
        session->close();
        waitUntil([this] { return !session->permissionsSyncing(); }, drain);
    }

    // Builds the session state holder (which queues its bootstrap) and waits for its first idle state.
    AppSessionBloc& startSession() {
        session = std::make_shared<AppSessionBloc>(repository, AppSessionBloc::Collaborators{tokens, http, nullptr});
        waitUntil([this] { return session->hasBootstrapped(); });
        return *session;
    }

    // Waits for the session's queued work to settle: idle, no refresh running, the database idle
    // (the table watches' re-reads delivered) and nothing posted, with no new state meanwhile.
    bool settle() {
        for (int round = 0; round < 100; ++round) {
            if (!waitUntil([this] { return session->state().isIdle() && !session->permissionsSyncing(); })) return false;
            int changes = 0;
            const auto connection = QObject::connect(session.get(), &BlocBase::stateChanged, [&changes] { ++changes; });
            const bool settled = settleDatabase(store.database.db());
            QObject::disconnect(connection);
            if (!settled) return false;
            if (changes == 0 && session->state().isIdle() && !session->permissionsSyncing()) return true;
        }
        return false;
    }

    // No request waits for its answer and the database is idle.
    bool requestsIdle() {
        return trafficIdle(*transport) && store.database.db().isIdle();
    }
    // Until every request sent has its answer handled and the database is idle, with nothing
    // posted left to start more.
    bool settleRequests() {
        return settleUntil([this] { return requestsIdle(); });
    }

    // The requests to the tenants' host for a path.
    std::vector<LoopbackHttpServer::Request> requestsTo(const QString& path) const {
        std::vector<LoopbackHttpServer::Request> found;
        for (const auto& r : server.requests())
            if (r.path == path) found.push_back(r);
        return found;
    }

    // What the keyring holds under a key.
    std::optional<QString> keyringItem(const QString& key) { return await(store.keyring->items.read(key)); }

    LoopbackHttpServer central;
    LoopbackHttpServer server;  // the tenants' hosts
    AuthFailureStream failures;
    SessionFixture store;
    std::shared_ptr<HttpClientManager> http;
    TestTransport* transport = nullptr;  // owned by http
    std::shared_ptr<FunctionSnapshotSource> snapshots;
    std::shared_ptr<RestClientHttp> client;
    std::shared_ptr<BearerTokens> tokens;
    std::shared_ptr<AppSessionRemoteDataSourceImpl> remote;
    std::shared_ptr<AppSessionRepositoryImpl> repository;
    std::shared_ptr<AppSessionBloc> session;
};

// JSON of a tenant entry of the sign-in answer.
inline QJsonObject tenantJson(const QString& id, const QString& nameEn, QStringList permissions = {}) {
    return QJsonObject{{"domain", id + ".example"},
                       {"user_id", 77},
                       {"id", id},
                       {"company_name", QJsonObject{{"en", nameEn}, {"ar", QStringLiteral("شركة ") + nameEn}}},
                       {"company_domain", id + ".com"},
                       {"secondary_color", "#222222"},
                       {"primary_color", "#111111"},
                       {"gradient_start_color", "#333333"},
                       {"gradient_end_color", "#444444"},
                       {"role", "manager"},
                       {"permissions", QJsonArray::fromStringList(permissions)}};
}

// A sign-in answer body for user 5 with the tenants and the token.
inline QByteArray signInAnswer(const QJsonArray& tenants, const QString& token = QStringLiteral("user-token-5")) {
    const QJsonObject body{{"status", "success"},
                           {"message", QJsonObject{{"en", "Welcome"}, {"ar", "أهلا"}}},
                           {"user", QJsonObject{{"id", 5}, {"name", "Sara"}, {"email", "sara@example.com"}}},
                           {"token", token},
                           {"tenants", tenants}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

}  // namespace test_support
