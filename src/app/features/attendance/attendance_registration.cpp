/*
 * Wires the attendance feature in two stages. registerAttendance() stores makers that resolve
 * their dependencies from the locator when they run, and adds a route entry; that entry later
 * calls installAttendanceRoutes() with a route context, which gives the router a builder for the
 * attendance page.
 */
#include "features/attendance/attendance_registration.h"

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/helpers/clock.h"
#include "core/helpers/service_locator.h"
#include "core/networking/rest_client_http.h"
#include "core/services/trusted_time/utc_time_helper.h"
#include "features/attendance/application/attendance_qr_token_service.h"
#include "features/attendance/data/datasources/attendance_remote_data_source.h"
#include "features/attendance/data/repositories/attendance_repoistory_impl.h"
#include "features/attendance/view/pages/attendance_screen.h"
#include "features/attendance/view/state/attendance_bloc.h"
#include "core/routing/app_router.h"
#include "core/routing/route_table.h"
#include "core/state/root_holders.h"
#include <QPointer>

void registerAttendance(ServiceLocator& l) {
    // The makers hold the locator by reference, so it must outlive every later call to them.
    l.registerLazySingleton<AttendanceDataSource>([&l] {
        return std::make_shared<AttendanceRemoteDataSource>(l.get<RestClientHttp>(), l.get<SessionSnapshotSource>());
    });
    l.registerLazySingleton<AttendanceRepository>(
        [&l] { return std::make_shared<AttendanceRepoistoryImpl>(l.get<AttendanceDataSource>()); });
    l.registerLazySingleton<AttendanceHistoryUseCase>(
        [&l] { return std::make_shared<AttendanceHistoryUseCase>(l.get<AttendanceRepository>()); });
    l.registerLazySingleton<EmployeeAttendanceHistoryUseCase>(
        [&l] { return std::make_shared<EmployeeAttendanceHistoryUseCase>(l.get<AttendanceRepository>()); });
    // The bloc receives the clock as a plain reference, so the clock has to outlive each bloc made
    // here.
    l.registerFactory<AttendanceBloc>([&l] {
        return std::make_shared<AttendanceBloc>(l.get<AttendanceHistoryUseCase>(),
                                                l.get<EmployeeAttendanceHistoryUseCase>(), *l.get<Clock>());
    });
    // The one token service, over the shared trusted-time helper and the session; the key is
    // read from the build's configuration.
    l.registerLazySingleton<AttendanceQrTokenService>([&l] {
        return std::make_shared<AttendanceQrTokenService>(l.get<UtcTimeHelper>(), l.get<SessionSnapshotSource>(),
                                                          SecureEncryptionHelper(), *l.get<Clock>());
    });
    // Nothing is installed yet: the router and the holders reach the feature only through the
    // context passed to this callback.
    RouteTable::of(l).add([&l](const RouteContext& c) { installAttendanceRoutes(c, l); });
}

void installAttendanceRoutes(const RouteContext& c, ServiceLocator& l) {
    const std::function<std::shared_ptr<AttendanceBloc>()> bloc = c.holders.reader<AttendanceBloc>();
    // Like the bloc reader above, this is a function that the page builder calls, so the service
    // is fetched when a page is built and not when the route is installed.
    const std::function<std::shared_ptr<AttendanceQrTokenService>()> tokens = makerOf<AttendanceQrTokenService>(l);
    Clock& clock = c.clock;
    // QPointer turns null when the router is destroyed, which makes the page's callback do nothing
    // instead of using a dead router.
    QPointer<AppRouter> navigator(&c.router);
    // Captures the clock itself and not the context, so the builder does not depend on the context
    // staying alive.
    c.router.setPageBuilder(AppRoute::attendance, [bloc, tokens, navigator, &clock](const RouteMatch&) -> QWidget* {
        return new AttendanceScreen({bloc(), tokens(), &clock, [navigator] {
                                         if (navigator) navigator->go(AppRoute::landing);
                                     }});
    });
}
