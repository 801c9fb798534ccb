/*
 * Wires the path a finished sale takes: OrderFinalizer uses CreateOrderUseCase, which works on
 * PosOrderRepositoryImpl, which in turn sits on the local data source, PosOrderRepository and
 * CustomerRepository. The first lookup of the finalizer therefore builds the chain beneath it.
 * PosOrderRepositoryImpl and the finalizer read the time from TrustedTimeService through
 * callbacks, while the local data source and PosOrderRepository take the Clock.
 */
#include "features/point_of_sale/pos_orders_registration.h"

#include "core/helpers/clock.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/services/trusted_time/trusted_time_service.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/engine/sync_engine.h"
#include "core/sync/repositories/customer_repository.h"
#include "core/sync/repositories/pos_order_repository.h"
#include "core/app_session/domain/session_snapshot_source.h"
#include "core/components/database/daos/session_dao.h"
#include "features/point_of_sale/application/create_order_use_case.h"
#include "features/point_of_sale/application/order_finalization.h"
#include "features/point_of_sale/data/services/receipt_data_builder.h"
#include "features/point_of_sale/data/services/receipt_pdf_service.h"
#include "features/point_of_sale/data/services/reference_number_generator.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "core/helpers/service_locator.h"

namespace pos_orders_registration {

void registerAll(ServiceLocator& l) {
    // The sync engine goes in as a raw pointer and the clock as a reference, so both must outlive
    // this repository; the DAOs are shared.
    l.registerLazySingleton<PosOrderRepository>([&l] {
        return std::make_shared<PosOrderRepository>(l.get<OrdersDao>(), l.get<SyncDao>(), l.get<SyncEngine>().get(),
                                                    *l.get<Clock>());
    });
    l.registerLazySingleton<CustomerRepository>(
        [&l] { return std::make_shared<CustomerRepository>(l.get<AppDatabase>(), l.get<SyncRemoteDataSource>()); });
    l.registerLazySingleton<PosOrderLocalDataSource>(
        [&l] { return std::make_shared<PosOrderLocalDataSource>(l.get<OrdersDao>(), l.get<AppDatabase>(), *l.get<Clock>()); });
    // The time is passed as a function, so it is read at each use and not fixed when the
    // repository is built.
    l.registerLazySingleton<PosOrderRepositoryImpl>([&l] {
        std::shared_ptr<TrustedTimeService> time = l.get<TrustedTimeService>();
        return std::make_shared<PosOrderRepositoryImpl>(l.get<PosOrderLocalDataSource>(), l.get<PosOrderRepository>(),
                                                        l.get<CustomerRepository>(), [time] { return time->now(); });
    });
    // The same store serves the customer use case.
    l.registerLazySingleton<PosCustomerRepository>([&l] { return l.get<PosOrderRepositoryImpl>(); });
    l.registerLazySingleton<CreateOrderUseCase>(
        [&l] { return std::make_shared<CreateOrderUseCase>(l.get<PosOrderRepositoryImpl>()); });
    // One for the run: a sale being stored goes on when the collection pane goes away.
    l.registerLazySingleton<OrderFinalizer>([&l] {
        std::shared_ptr<TrustedTimeService> time = l.get<TrustedTimeService>();
        // Held weakly so that the finalizer does not keep the order state holder alive.
        std::weak_ptr<PosOrdersBloc> orders = l.get<PosOrdersBloc>();
        OrderFinalizer::Dependencies deps;
        deps.sessions = l.get<SessionDao>();
        deps.createOrder = l.get<CreateOrderUseCase>();
        deps.receipts = l.get<ReceiptDataBuilder>();
        deps.pdf = OrderFinalizer::pdfOf(l.get<ReceiptPdfService>());
        deps.snapshots = l.get<SessionSnapshotSource>();
        deps.trustedNow = [time] { return time->now(); };
        std::shared_ptr<AppDatabase> database = l.get<AppDatabase>();
        // A separate copy for the closure below, since deps itself is moved into the finalizer at
        // the end.
        std::shared_ptr<const SessionSnapshotSource> snapshots = deps.snapshots;
        // The location code is worked out from the snapshot source at each call, so a change of
        // location after start-up is followed. The closure shares ownership of the database
        // because lastSequence receives it by reference.
        deps.lastSequence = [database, snapshots](QDateTime now, std::optional<QString> code) {
            return ReferenceNumberGenerator::lastSequence(*database, std::move(now), std::move(code),
                                                          ReferenceNumberGenerator::locationCodeOf(snapshots.get()));
        };
        // Reports the stored sale back to its tab as an event carrying the receipt and the tab id.
        // If the order state holder is already gone, the event is dropped.
        deps.completeTab = [orders](qint64 tabId, std::shared_ptr<const ReceiptData> receipt) {
            if (auto bloc = orders.lock()) bloc->add(PosOrdersCollectionComplete{std::move(receipt), tabId});
        };
        return std::make_shared<OrderFinalizer>(std::move(deps));
    });
}

}  // namespace pos_orders_registration
