/*
 * Fills the service locator with the rows that build the session gate, the session data layers and
 * the receipt and X report documents. The rows are lambdas, so nothing is built while registerAll
 * runs: a later request runs a lambda, which in turn asks the locator for what its object needs.
 * That is why a row may name a type registered further down. The lambdas that resolve something
 * hold the locator by reference, so it must outlive them.
 */
#include "features/point_of_sale/pos_sessions_registration.h"

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/cache/image_cache/tenant_logo_cache_manager.h"
#include "core/components/database/daos/session_dao.h"
#include "core/helpers/clock.h"
#include "core/networking/rest_client_http.h"
#include "core/services/trusted_time/trusted_time_service.h"
#include "core/sync/engine/sync_engine.h"
#include "features/point_of_sale/data/datasources/pos_session_layers.h"
#include "features/point_of_sale/data/datasources/pos_session_remote_data_source.h"
#include "features/point_of_sale/data/repositories/pos_session_gate_repository_impl.h"
#include "features/point_of_sale/data/services/receipt_data_builder.h"
#include "features/point_of_sale/data/services/receipt_pdf_service.h"
#include "features/point_of_sale/data/services/x_report_data_builder.h"
#include "features/point_of_sale/data/services/x_report_pdf_service.h"
#include "features/point_of_sale/view/state/pos_session_gate_bloc.h"
#include "core/helpers/service_locator.h"

namespace pos_sessions_registration {

void registerAll(ServiceLocator& l) {
    // A new gate per request; the application root asks once.
    l.registerFactory<PosSessionGateBloc>(
        [&l] { return std::make_shared<PosSessionGateBloc>(l.get<PosSessionGateRepository>()); });
    // Registered under the base type, so the gate above depends on that type and not on the
    // implementation.
    l.registerLazySingleton<PosSessionGateRepository>([&l] {
        return std::make_shared<PosSessionGateRepositoryImpl>(l.get<SessionDao>(), l.get<PosSessionRemoteDataSource>());
    });
    l.registerLazySingleton<PosSessionRemoteDataSource>(
        [&l] { return std::make_shared<PosSessionRemoteDataSource>(l.get<RestClientHttp>()); });
    l.registerLazySingleton<PosSessionLocalDataSource>(
        [&l] { return std::make_shared<PosSessionLocalDataSource>(l.get<SessionDao>()); });
    l.registerLazySingleton<PosSessionRepository>(
        [&l] { return std::make_shared<PosSessionRepository>(l.get<SessionDao>(), l.get<SyncEngine>()); });
    // The use case below asks for the contract; the implementation behind it is built over two
    // other rows, the local data source and PosSessionRepository.
    l.registerLazySingleton<PosSessionRepositoryContract>([&l] {
        return std::make_shared<PosSessionRepositoryImpl>(l.get<PosSessionLocalDataSource>(),
                                                          l.get<PosSessionRepository>());
    });
    l.registerLazySingleton<ManageSessionUseCase>(
        [&l] { return std::make_shared<ManageSessionUseCase>(l.get<PosSessionRepositoryContract>()); });

    // The documents of a sale and of a session.
    l.registerLazySingleton<ReceiptDataBuilder>([&l] {
        // Resolved once, then captured by value: the shared pointer keeps the time service alive
        // as long as the callback, and now() is read at each call, not frozen when the builder is
        // made.
        std::shared_ptr<TrustedTimeService> time = l.get<TrustedTimeService>();
        return std::make_shared<ReceiptDataBuilder>(l.get<SessionSnapshotSource>(), [time] { return time->now(); });
    });
    l.registerLazySingleton<ReceiptPdfService>([] { return std::make_shared<ReceiptPdfService>(); });
    l.registerLazySingleton<XReportDataBuilder>([&l] {
        return std::make_shared<XReportDataBuilder>(l.get<SessionSnapshotSource>(), l.get<TenantLogoCacheManager>(),
                                                    *l.get<Clock>());
    });
    l.registerLazySingleton<XReportPdfService>([] { return std::make_shared<XReportPdfService>(); });
}

}  // namespace pos_sessions_registration
