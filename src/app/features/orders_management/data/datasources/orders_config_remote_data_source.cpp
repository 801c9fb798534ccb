/*
 * Fetches the order configuration with one GET and decodes the reply through
 * OrderConfigResponseModel::fromMap.
 */
#include "features/orders_management/data/datasources/orders_config_remote_data_source.h"

#include "core/env/env.h"

QCoro::Task<OrderConfigResponseModel> OrdersConfigRemoteDataSourceImpl::getConfig() {
    // Keeps the client alive until the reply is decoded.
    const std::shared_ptr<RestClient> client = client_;
    co_return co_await getRequest(ApiRoutes::location_order_config(), &OrderConfigResponseModel::fromMap, client);
}
