/*
 * Loads the orders configuration from the remote source as an entity, and hands back a
 * std::exception thrown on the way as a Failure in the result.
 */
#include "features/orders_management/data/repositories/orders_config_repository_impl.h"

#include "features/orders_management/data/datasources/orders_config_remote_data_source.h"
#include "features/orders_management/data/repositories/orders_failure.h"

QCoro::Task<Result<OrderConfigEntity>> OrdersConfigRepositoryImpl::getConfig() {
    // The coroutine's own reference keeps the source alive while it is suspended, even if the
    // repository goes away.
    const auto remote = remote_;
    try {
        co_return toEntity(co_await remote->getConfig());
    } catch (const std::exception& e) {
        co_return std::unexpected(ordersFailureOf(e));
    }
}
