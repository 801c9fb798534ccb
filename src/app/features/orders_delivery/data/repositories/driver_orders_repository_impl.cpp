/*
 * Passes driver actions to the remote data source and turns the outcome into a Result. Actions
 * that may return an order go through actionResult, which has guarded await the reply and run
 * toActionResult on it; activeOrders and resendCustomerOTP call guarded directly with their own
 * conversion. The conversion runs inside guarded's try block, so a reply that does not decode
 * becomes a Failure on the same path as a failed call.
 */
#include "features/orders_delivery/data/repositories/driver_orders_repository_impl.h"

#include "features/orders_delivery/data/datasources/delivery_reply.h"
#include "features/orders_delivery/data/models/to_entity_extension.h"
#include "features/orders_delivery/data/repositories/delivery_guard.h"

namespace delivery {

OrderActionResult DriverOrdersRepositoryImpl::toActionResult(const DriverActionResponse& resp, const Clock& clock) {
    const QJsonObject& data = resp.data;
    if (data.isEmpty()) return OrderActionResult::messageOnly(resp);
    try {
        const QJsonValue order = data.value(QLatin1String("order"));
        // Only an object counts: an "order" that is, say, the number 7 is skipped and the next
        // forms are tried. When "order" and "sub_order" are both objects, "order" wins.
        if (order.isObject()) return OrderActionResult{resp, toEntity(OrderModelMapper::fromMap(order.toObject()), clock)};
        const QJsonValue subOrder = data.value(QLatin1String("sub_order"));
        if (subOrder.isObject())
            return OrderActionResult{resp, toEntity(SubOrderModelMapper::fromMap(subOrder.toObject()), clock)};
        const QJsonValue type = data.value(QLatin1String("order_type"));
        // Here the fields lie directly in data, so {"order_type":"sub","id":7} is itself decoded
        // as the sub-order. The match is exact; another value or a missing type ends in the
        // message-only result below.
        if (type == QJsonValue(QStringLiteral("sub")))
            return OrderActionResult{resp, toEntity(SubOrderModelMapper::fromMap(data), clock)};
        if (type == QJsonValue(QStringLiteral("order")))
            return OrderActionResult{resp, toEntity(OrderModelMapper::fromMap(data), clock)};
    } catch (const std::exception& error) {
        // Rethrown with the reply's HTTP status, which deliveryFailureOf reads only from a
        // DeliveryReplyError.
        throw DeliveryReplyError(error.what(), resp.httpStatus);
    }
    return OrderActionResult::messageOnly(resp);
}

QCoro::Task<Result<OrderActionResult>> DriverOrdersRepositoryImpl::actionResult(QCoro::Task<DriverActionResponse> call,
                                                                               const char* operation) {
    // The lambda captures this pointer and not the repository, so the conversion after the await
    // does not touch the object.
    const Clock* clock = clock_;
    const auto convert = [clock](const DriverActionResponse& resp) { return toActionResult(resp, *clock); };
    co_return co_await guarded(std::move(call), convert, operation);
}

QCoro::Task<Result<OrderResponseEntity>> DriverOrdersRepositoryImpl::activeOrders() {
    // The local shared_ptr sits in the coroutine frame and keeps the data source alive until the
    // awaited call ends.
    const auto remote = remote_;
    const Clock* clock = clock_;
    const auto convert = [clock](const OrderResponse& model) { return toEntity(model, *clock); };
    co_return co_await guarded(remote->activeOrders(), convert, "activeOrders");
}

QCoro::Task<Result<OrderActionResult>> DriverOrdersRepositoryImpl::scanOrder(QString code) {
    return actionResult(remote_->scanOrder(std::move(code)), "scanOrder");
}

QCoro::Task<Result<OrderActionResult>> DriverOrdersRepositoryImpl::subOrderScan(QString code) {
    return actionResult(remote_->subOrderScan(std::move(code)), "subOrderScan");
}

QCoro::Task<Result<OrderActionResult>> DriverOrdersRepositoryImpl::assignSubOrder(qint64 subOrderId) {
    return actionResult(remote_->assignSubOrder(subOrderId), "assignSubOrder");
}

QCoro::Task<Result<OrderActionResult>> DriverOrdersRepositoryImpl::uploadSubPOD(OrderUploadPodParams params) {
    return actionResult(remote_->uploadSubPOD(std::move(params)), "uploadSubPOD");
}

QCoro::Task<Result<OrderActionResult>> DriverOrdersRepositoryImpl::setOnTheWay(qint64 orderId) {
    return actionResult(remote_->setOnTheWay(orderId), "setOnTheWay");
}

QCoro::Task<Result<OrderActionResult>> DriverOrdersRepositoryImpl::completeOrder(CompleteOrderParams params) {
    return actionResult(remote_->completeOrder(std::move(params)), "completeOrder");
}

QCoro::Task<Result<OrderActionResult>> DriverOrdersRepositoryImpl::deliveryIssue(OrderIssueParam params) {
    return actionResult(remote_->deliveryIssue(std::move(params)), "deliveryIssue");
}

QCoro::Task<Result<DriverActionResponse>> DriverOrdersRepositoryImpl::resendCustomerOTP(qint64 orderId) {
    const auto remote = remote_;
    const auto same = [](const DriverActionResponse& resp) { return resp; };
    co_return co_await guarded(remote->resendCustomerOTP(orderId), same, "resendCustomerOTP");
}

}  // namespace delivery
