#include "features/point_of_sale/pos_orders_registration.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/services/trusted_time/trusted_time_service.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/engine/sync_engine.h"
#include "core/sync/repositories/customer_repository.h"
#include "core/sync/repositories/pos_order_repository.h"
#include "features/point_of_sale/application/create_order_use_case.h"
#include "injection_container/service_locator.h"

namespace pos_orders_registration {

void registerAll(ServiceLocator& l) {
    l.registerLazySingleton<PosOrderRepository>([&l] {
        return std::make_shared<PosOrderRepository>(l.get<OrdersDao>(), l.get<SyncDao>(), l.get<SyncEngine>().get());
    });
    l.registerLazySingleton<CustomerRepository>(
        [&l] { return std::make_shared<CustomerRepository>(l.get<AppDatabase>(), l.get<SyncRemoteDataSource>()); });
    l.registerLazySingleton<PosOrderLocalDataSource>(
        [&l] { return std::make_shared<PosOrderLocalDataSource>(l.get<OrdersDao>(), l.get<AppDatabase>()); });
    l.registerLazySingleton<PosOrderRepositoryImpl>([&l] {
        std::shared_ptr<TrustedTimeService> time = l.get<TrustedTimeService>();
        return std::make_shared<PosOrderRepositoryImpl>(l.get<PosOrderLocalDataSource>(), l.get<PosOrderRepository>(),
                                                        l.get<CustomerRepository>(), [time] { return time->now(); });
    });
    l.registerLazySingleton<CreateOrderUseCase>(
        [&l] { return std::make_shared<CreateOrderUseCase>(l.get<PosOrderRepositoryImpl>()); });
}

}  // namespace pos_orders_registration
