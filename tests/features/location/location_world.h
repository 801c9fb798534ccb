/*
 * Builds the fixtures for tests of binding a device to a tenant location. The free functions make
 * tenants through the same JSON mapping as server answers, and make the bodies a loopback server
 * sends back. LocationWorld stacks data source, repository and use cases on a SignInWorld, whose
 * client, tokens and session they share. A test signs in first, then calls makeAdmin if it needs
 * an admin, then makeBloc, since the bloc receives the admin pointer as it is at that moment.
 * After that, run posts an event and waits on the state, and requestsTo shows what reached the
 * server.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <memory>

#include "core/helpers/clock.h"
#include "features/admin/application/admin_use_case.h"
#include "features/location/application/rename_device_use_case.h"
#include "features/admin/data/admin_access_repository_impl.h"
#include "features/admin/view/admin_session_bloc.h"
#include "features/authenticate/data/auth_conversions.h"
#include "features/authenticate/data/auth_remote_data_source.h"
#include "features/authenticate/data/sign_in_check_impl.h"
#include "features/location/application/check_device_name_use_case.h"
#include "features/location/application/get_devices_usecase.h"
#include "features/location/application/get_location_list_use_case.h"
#include "features/location/application/set_location_use_case.h"
#include "features/location/data/location_remote_data_source.h"
#include "features/location/data/location_repository_impl.h"
#include "features/location/view/location_binding_bloc.h"
#include "support/sign_in_world.h"
#include "support/test_transport.h"

namespace location_test {

using test_support::answer;

inline QByteArray json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }
// A body that is not a JSON object yields an empty object, so a test sees missing values rather
// than a parse error.
inline QJsonObject parse(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

// Goes through the tenant JSON and its mapper instead of filling the entity by hand, so the entity
// has the shape a real answer would give it.
inline TenantEntity tenant(const QString& id, const QString& nameEn, QStringList permissions = {}) {
    return toEntity(TenantMapper::fromJson(test_support::tenantJson(id, nameEn, std::move(permissions))));
}

// A page block; with `next` the next-page link of page `page` + 1 on the tenant's host.
inline QJsonObject pagination(int total, int page, bool next, const QString& path = QStringLiteral("/api/location-list")) {
    // The caller keeps total, page and next consistent, as nothing is checked here. With page 1
    // and next set, the link ends in "?page=2"; without next the key is still present but holds
    // null. The page size is fixed at 15, so a full first page needs 15 items.
    return QJsonObject{{"total", total},
                       {"per_page", 15},
                       {"current_page", page},
                       {"next_page_url", next ? QJsonValue(TestTransport::tenantBaseUrl(QStringLiteral("acme")) + path +
                                                           QStringLiteral("?page=") + QString::number(page + 1))
                                              : QJsonValue(QJsonValue::Null)}};
}

// A location list answer with locations first..last named "Branch <n>".
inline QByteArray locationsPage(int first, int last, int total, int page, bool next) {
    // Both ends are included: first 16 and last 20 give five rows, "Branch 16" to "Branch 20". If
    // last is below first, the list is empty.
    QJsonArray items;
    for (int id = first; id <= last; ++id)
        items.append(QJsonObject{{"id", id},
                                 {"name", QJsonObject{{"en", QStringLiteral("Branch %1").arg(id)},
                                                      {"ar", QStringLiteral("فرع %1").arg(id)}}},
                                 {"code", QStringLiteral("B%1").arg(id)}});
    return json(QJsonObject{{"status", "success"},
                            {"message", QJsonObject{{"en", "ok"}, {"ar", "ok"}}},
                            {"locations", items},
                            {"pagination", pagination(total, page, next)}});
}

// The number of rows comes from the names, while total is passed separately and may be larger when
// further pages follow. The rows all belong to location 7; firstId lets a second page continue the
// numbering.
inline QByteArray devicesPage(const QStringList& names, int total, int page, bool next, int firstId = 1) {
    QJsonArray items;
    int id = firstId;
    for (const QString& name : names)
        items.append(QJsonObject{{"id", id++},
                                 {"device_id", QStringLiteral("dev-%1").arg(id)},
                                 {"device_name", name},
                                 {"version", "1.0.0"},
                                 {"location_id", 7},
                                 {"location_name", QJsonObject{{"en", "Branch 7"}}}});
    return json(QJsonObject{{"location_devices", items},
                            {"pagination", pagination(total, page, next, QStringLiteral("/api/location-devices"))}});
}

// The bind answer for location `locationId` with the new location token.
inline QByteArray bindAnswer(int locationId, const QString& token, const QJsonObject& message = {{"en", "Bound"}, {"ar", "تم الربط"}}) {
    // Only the location id, its English name, the token and the message vary. The device is
    // "dev-42", named "Front Desk", whatever the request carried, and tests rely on these two
    // values when they look for the stored identity later.
    return json(QJsonObject{{"user", QJsonObject{{"id", 5}, {"name", "Sara"}, {"email", "sara@example.com"}}},
                            {"location", QJsonObject{{"id", locationId},
                                                     {"name_ar", "الفرع"},
                                                     {"name_en", QStringLiteral("Branch %1").arg(locationId)},
                                                     {"telephone", "0500000000"},
                                                     {"is_active", 1},
                                                     {"code", "B"}}},
                            {"token", token},
                            {"message", message},
                            {"device_name", "Front Desk"},
                            {"device_id", "dev-42"}});
}

// The location stack over the real session (SignInWorld): data source, repository, the five use
// cases, a manual clock and, on demand, the binding state holder and an admin session.
class LocationWorld {
public:
    LocationWorld() {
        // The data source takes the client and token store of the sign-in world, so a token stored
        // by a bind is the one that the session and later requests see.
        remote = std::make_shared<LocationRemoteDataSource>(world.client, world.tokens);
        repository = std::make_shared<LocationRepositoryImpl>(remote);
        // The use cases are given by position and share one repository, so their order must match
        // the fields of UseCases.
        useCases = LocationBindingBloc::UseCases{std::make_shared<GetLocationListUseCase>(repository),
                                                 std::make_shared<GetDevicesUsecase>(repository),
                                                 std::make_shared<SetLocationUseCase>(repository),
                                                 std::make_shared<RenameDeviceUseCase>(repository),
                                                 std::make_shared<CheckDeviceNameUseCase>(repository)};
    }
    ~LocationWorld() {
        // Either holder may be null, as a test need not have made it. The bloc closes first
        // because it was handed the admin session.
        if (bloc) bloc->close();
        if (admin) admin->close();
    }

    // Signs user 5 in with acme (and globex when asked) and waits for the session to settle.
    void signIn(bool twoTenants = false) {
        // Starts the session only if none is running, so this also works after a makeBloc that
        // started one.
        if (!world.session) world.startSession();
        QList<TenantEntity> tenants{acme};
        if (twoTenants) tenants.append(globex);
        world.session->add(AppSessionSignedIn{UserInfo{5, "Sara", {}, {}}, tenants});
        // The event is handled later, so the snapshot is still null right after add. Tests read
        // currentSnapshot() without a null check and depend on this wait.
        EXPECT_TRUE(test_support::waitUntil([&] { return world.session->currentSnapshot() != nullptr; }));
        EXPECT_TRUE(world.settle());
    }

    // An admin session over the central server, signed in with the token when given.
    void makeAdmin() {
        // The result is not signed in yet: a test queues a login answer on the central server and
        // adds the login event itself. It needs a started session, and must run before makeBloc,
        // which passes the admin pointer on.
        auto authRemote = std::make_shared<AuthRemoteDataSourceImpl>(world.client);
        auto access = std::make_shared<AdminAccessRepositoryImpl>(std::make_shared<SignInCheckImpl>(authRemote), world.snapshots);
        admin = std::make_shared<AdminSessionBloc>(std::make_shared<AdminUseCase>(access), world.session);
    }

    LocationBindingBloc& makeBloc() {
        // May be called again to replace the bloc, for instance after makeAdmin. The caller closes
        // the old bloc first, since only the current one is closed by the destructor.
        if (!world.session) world.startSession();
        // Without makeAdmin the admin pointer is null here, which stands for having no admin
        // session. The manual clock lets a test step through the bloc's waits without real time
        // passing.
        bloc = std::make_shared<LocationBindingBloc>(useCases, LocationBindingBloc::Session{world.session, admin, world.tokens},
                                                     clock);
        return *bloc;
    }

    // Adds the event and waits until `done` holds for the state.
    bool run(LocationBindingEvent event, const std::function<bool(const LocationBindingState&)>& done) {
        // Needs makeBloc first. The condition should not hold already, because the old state could
        // then meet it before the event is handled; tests add a reset between two binds for this
        // reason.
        bloc->add(std::move(event));
        return test_support::waitUntil([&] { return done(bloc->state()); });
    }
    // Until the answers in flight and the posted events have all been handled.
    void settleBloc() { EXPECT_TRUE(world.settleRequests()); }

    // The requests to the tenants' host for a path.
    std::vector<LoopbackHttpServer::Request> requestsTo(const QString& path) const {
        // Matches the path alone, without method or query, and keeps the server's order, so back()
        // is the latest request. Callers must know that there is one before they use back().
        std::vector<LoopbackHttpServer::Request> found;
        for (const auto& r : world.server.requests())
            if (r.path == path) found.push_back(r);
        return found;
    }

    // Declared first and so destroyed last, after the bloc, admin session and repository that were
    // built from its client, tokens and session.
    test_support::SignInWorld world;
    ManualClock clock;
    // Both tenants carry the same permission, so switching between them changes the tenant but not
    // what the user may do.
    TenantEntity acme = tenant(QStringLiteral("acme"), QStringLiteral("Acme Trading"), {"change device location"});
    TenantEntity globex = tenant(QStringLiteral("globex"), QStringLiteral("Globex"), {"change device location"});
    std::shared_ptr<LocationRemoteDataSource> remote;
    std::shared_ptr<LocationRepositoryImpl> repository;
    LocationBindingBloc::UseCases useCases;
    std::shared_ptr<AdminSessionBloc> admin;
    std::shared_ptr<LocationBindingBloc> bloc;
};

}  // namespace location_test
