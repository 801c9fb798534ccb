/*
 * Declares what can be asked of the orders server and the REST class that answers it. Results are
 * wire models, not domain entities, so conversion happens in a later step. In the implementation
 * the reads build their own requests, and the operations funnel into one private POST helper that
 * uses the shared client.
 */
#pragma once

#include <QCoroTask>
#include <memory>

#include "core/networking/http_delegate.h"
#include "core/networking/paging/page_request.h"
#include "features/orders_management/data/models/driver_models.h"
#include "features/orders_management/data/models/order_response_model.h"
#include "features/orders_management/data/models/order_result_models.h"
#include "features/orders_management/domain/entities/order_request_params.h"

// Named only, so that including this header does not pull in the client; the source file that uses
// it includes the full definition.
class RestClient;

// The orders server: pages of orders and sub-orders by cursor, one order in full, the drivers,
// and the eight order operations. REST failures and decoder errors are thrown as they are.
class OrdersRemoteDataSource {
public:
    // Virtual so that an implementation is destroyed correctly through a pointer to this
    // interface.
    virtual ~OrdersRemoteDataSource() = default;
    virtual QCoro::Task<OrderResponseModel> fetchOrders(FetchOrdersParams params) = 0;
    // The type goes along with the id because one call serves both orders and sub-orders.
    // Parameters are by value, as they are for the other calls, so a coroutine implementation owns
    // its own copies across suspensions.
    virtual QCoro::Task<OrderDetailResponseModel> fetchOrderDetail(int orderId, QString orderType) = 0;
    // The whole paging state travels in the request; the interface keeps none between calls.
    virtual QCoro::Task<DriversResponseModel> fetchDrivers(PageRequest request) = 0;
    virtual QCoro::Task<OrderUpdateResponseModel> completeOrder(CompleteOrderParams params) = 0;
    virtual QCoro::Task<OrderUpdateResponseModel> resendOtp(int orderId) = 0;
    virtual QCoro::Task<OrderUpdateResponseModel> confirmAvailability(ConfirmAvailabilityParams params) = 0;
    virtual QCoro::Task<OrderUpdateResponseModel> createSubOrders(CreateSubOrdersParams params) = 0;
    virtual QCoro::Task<OrderUpdateResponseModel> assignSubOrderDriver(AssignDriverParams params) = 0;
    virtual QCoro::Task<OrderUpdateResponseModel> setOrderReady(int orderId) = 0;
    virtual QCoro::Task<OrderUpdateResponseModel> setSubOrderReady(int subOrderId) = 0;
    virtual QCoro::Task<OrderUpdateResponseModel> returnOrder(int orderId) = 0;
};

// Inherits the interface for callers and HttpDelegate for the request and decoding helpers.
class OrdersRemoteDataSourceImpl final : public OrdersRemoteDataSource, public HttpDelegate {
public:
    explicit OrdersRemoteDataSourceImpl(std::shared_ptr<RestClient> client) : client_(std::move(client)) {}

    QCoro::Task<OrderResponseModel> fetchOrders(FetchOrdersParams params) override;
    QCoro::Task<OrderDetailResponseModel> fetchOrderDetail(int orderId, QString orderType) override;
    QCoro::Task<DriversResponseModel> fetchDrivers(PageRequest request) override;
    QCoro::Task<OrderUpdateResponseModel> completeOrder(CompleteOrderParams params) override;
    QCoro::Task<OrderUpdateResponseModel> resendOtp(int orderId) override;
    QCoro::Task<OrderUpdateResponseModel> confirmAvailability(ConfirmAvailabilityParams params) override;
    QCoro::Task<OrderUpdateResponseModel> createSubOrders(CreateSubOrdersParams params) override;
    QCoro::Task<OrderUpdateResponseModel> assignSubOrderDriver(AssignDriverParams params) override;
    QCoro::Task<OrderUpdateResponseModel> setOrderReady(int orderId) override;
    QCoro::Task<OrderUpdateResponseModel> setSubOrderReady(int subOrderId) override;
    QCoro::Task<OrderUpdateResponseModel> returnOrder(int orderId) override;

private:
    // Common path of the operations: POSTs the body to the route and decodes an
    // OrderUpdateResponseModel. A new operation needs only its route and JSON body.
    QCoro::Task<OrderUpdateResponseModel> operation(QString path, QJsonObject body);

    // Shared, so that each request can hold its own reference while it runs.
    std::shared_ptr<RestClient> client_;
};
