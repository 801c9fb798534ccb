/*
 * Abstract boundary between the delivery use cases and the server. Each operation is a coroutine
 * that yields a Result, so a caller awaits it and then looks at success or failure. The
 * registration binds this type to its implementation, and the use cases are built on the interface
 * alone.
 */
#pragma once

#include <QCoroTask>

#include "core/helpers/result.h"
#include "features/orders_delivery/domain/entities/delivery_figures.h"
#include "features/orders_delivery/domain/entities/driver_action_response.h"
#include "features/orders_delivery/domain/entities/driver_order_params.h"

namespace delivery {

// The driver's order work on the server; every failure comes back as a Failure.
class DriverOrdersRepository {
public:
    virtual ~DriverOrdersRepository() = default;
    virtual QCoro::Task<Result<OrderResponseEntity>> activeOrders() = 0;
    // Text and parameter objects are taken by value, so a coroutine's frame keeps its own copy
    // while it is suspended and the caller's arguments may already be gone.
    virtual QCoro::Task<Result<OrderActionResult>> scanOrder(QString code) = 0;
    virtual QCoro::Task<Result<OrderActionResult>> subOrderScan(QString code) = 0;
    virtual QCoro::Task<Result<OrderActionResult>> assignSubOrder(qint64 subOrderId) = 0;
    virtual QCoro::Task<Result<OrderActionResult>> uploadSubPOD(OrderUploadPodParams params) = 0;
    virtual QCoro::Task<Result<OrderActionResult>> setOnTheWay(qint64 orderId) = 0;
    virtual QCoro::Task<Result<OrderActionResult>> completeOrder(CompleteOrderParams params) = 0;
    virtual QCoro::Task<Result<OrderActionResult>> deliveryIssue(OrderIssueParam params) = 0;
    virtual QCoro::Task<Result<DriverActionResponse>> resendCustomerOTP(qint64 orderId) = 0;
};

}  // namespace delivery
