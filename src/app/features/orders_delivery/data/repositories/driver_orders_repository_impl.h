#pragma once

#include <memory>

#include "features/orders_delivery/data/datasources/driver_orders_data_source.h"
#include "features/orders_delivery/domain/repositories/driver_orders_repository.h"

class Clock;

namespace delivery {

class DriverOrdersRepositoryImpl final : public DriverOrdersRepository {
public:
    DriverOrdersRepositoryImpl(std::shared_ptr<DriverOrdersDataSource> remote, Clock& clock)
        : remote_(std::move(remote)), clock_(&clock) {}

    QCoro::Task<Result<OrderResponseEntity>> activeOrders() override;
    QCoro::Task<Result<OrderActionResult>> scanOrder(QString code) override;
    QCoro::Task<Result<OrderActionResult>> subOrderScan(QString code) override;
    QCoro::Task<Result<OrderActionResult>> assignSubOrder(qint64 subOrderId) override;
    QCoro::Task<Result<OrderActionResult>> uploadSubPOD(OrderUploadPodParams params) override;
    QCoro::Task<Result<OrderActionResult>> setOnTheWay(qint64 orderId) override;
    QCoro::Task<Result<OrderActionResult>> completeOrder(CompleteOrderParams params) override;
    QCoro::Task<Result<OrderActionResult>> deliveryIssue(OrderIssueParam params) override;
    QCoro::Task<Result<DriverActionResponse>> resendCustomerOTP(qint64 orderId) override;

    // The reply with the order or sub-order it carries in "data": its "order" object, else its
    // "sub_order" object, else "data" itself by its "order_type" ("sub": one sub-order). A
    // carried order that does not decode raises DeliveryReplyError.
    static OrderActionResult toActionResult(const DriverActionResponse& resp, const Clock& clock);

private:
    QCoro::Task<Result<OrderActionResult>> actionResult(QCoro::Task<DriverActionResponse> call, const char* operation);

    std::shared_ptr<DriverOrdersDataSource> remote_;
    Clock* clock_;
};

}  // namespace delivery
