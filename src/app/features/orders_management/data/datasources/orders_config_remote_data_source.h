/*
 * Separates the configuration request from its REST implementation, so callers can depend on the
 * abstract class alone. The implementation shares the client and takes its request helpers from
 * HttpDelegate.
 */
#pragma once

#include <QCoroTask>
#include <memory>

#include "core/networking/http_delegate.h"
#include "features/orders_management/data/models/order_config_response_model.h"

// A forward declaration is enough here, as the header only stores a shared_ptr to it.
class RestClient;

// The tenant's order configuration. REST failures and decoder errors are thrown as they are.
class OrdersConfigRemoteDataSource {
public:
    virtual ~OrdersConfigRemoteDataSource() = default;
    virtual QCoro::Task<OrderConfigResponseModel> getConfig() = 0;
};

class OrdersConfigRemoteDataSourceImpl final : public OrdersConfigRemoteDataSource, public HttpDelegate {
public:
    explicit OrdersConfigRemoteDataSourceImpl(std::shared_ptr<RestClient> client) : client_(std::move(client)) {}
    QCoro::Task<OrderConfigResponseModel> getConfig() override;

private:
    std::shared_ptr<RestClient> client_;
};
