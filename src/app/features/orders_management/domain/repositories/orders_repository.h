/*
 * Declares the asynchronous calls that list, open and change orders, apart from any way of
 * reaching the server. The reads return their own entities, while the operations share one
 * response with a message and, when sent, the changed order and new counts. Parameters are taken
 * by value because a coroutine keeps its own copy of them; a reference could dangle while the task
 * is suspended and the caller's argument is gone.
 */
#pragma once

#include <QCoroTask>

#include "core/helpers/result.h"
#include "core/networking/paging/page_meta.h"
#include "core/networking/paging/page_request.h"
#include "features/orders_management/domain/entities/driver_entity.h"
#include "features/orders_management/domain/entities/order_entity.h"
#include "features/orders_management/domain/entities/order_request_params.h"
#include "features/orders_management/domain/entities/order_response_entity.h"

// The orders server as result values: every call gives the entity or the failure to show.
class OrdersRepository {
public:
    virtual ~OrdersRepository() = default;
    virtual QCoro::Task<Result<OrderResponseEntity>> fetchOrders(FetchOrdersParams params) = 0;
    // The order in full; a record of the other kind than asked is a failure.
    virtual QCoro::Task<Result<OrderDetailEntity>> fetchOrderDetail(int orderId, QString orderType) = 0;
    virtual QCoro::Task<Result<Paginated<DriverEntity>>> fetchDrivers(PageRequest request) = 0;
    // From here down the order in the response may be null and its counts none even on success, so
    // test them before use.
    virtual QCoro::Task<Result<OrderUpdateResponseEntity>> completeOrder(CompleteOrderParams params) = 0;
    virtual QCoro::Task<Result<OrderUpdateResponseEntity>> resendOtp(int orderId) = 0;
    virtual QCoro::Task<Result<OrderUpdateResponseEntity>> confirmAvailability(ConfirmAvailabilityParams params) = 0;
    virtual QCoro::Task<Result<OrderUpdateResponseEntity>> createSubOrders(CreateSubOrdersParams params) = 0;
    virtual QCoro::Task<Result<OrderUpdateResponseEntity>> assignSubOrderDriver(AssignDriverParams params) = 0;
    virtual QCoro::Task<Result<OrderUpdateResponseEntity>> setOrderReady(int orderId) = 0;
    virtual QCoro::Task<Result<OrderUpdateResponseEntity>> setSubOrderReady(int subOrderId) = 0;
    virtual QCoro::Task<Result<OrderUpdateResponseEntity>> returnOrder(int orderId) = 0;
};
