/*
 * Declares the driver's order operations as coroutines behind an abstract interface, with one
 * implementation that works through a shared RestClient. Reading the active orders yields a full
 * OrderResponse, while the other operations answer with a DriverActionResponse. Arguments are
 * taken by value, so a suspended coroutine holds its own copies and does not depend on the
 * caller's variables.
 */
#pragma once

#include <QCoroTask>
#include <memory>

#include "core/helpers/simd_json_parsers.h"
#include "core/networking/http_types.h"
#include "features/orders_delivery/data/models/delivery_models.h"
#include "features/orders_delivery/domain/entities/driver_action_response.h"
#include "features/orders_delivery/domain/entities/driver_order_params.h"

// A forward declaration is enough while this header only holds a shared_ptr to the client; code
// that calls the client needs its full header.
class RestClient;

namespace delivery {

// One REST request per driver operation, with the client's default token and the tenant's host;
// failures are the client's exceptions, an answer that does not decode a DeliveryReplyError.
class DriverOrdersDataSource {
public:
    // Virtual, so that an implementation can be destroyed through a pointer to this interface.
    virtual ~DriverOrdersDataSource() = default;
    virtual QCoro::Task<OrderResponse> activeOrders() = 0;
    virtual QCoro::Task<DriverActionResponse> scanOrder(QString code) = 0;
    virtual QCoro::Task<DriverActionResponse> subOrderScan(QString code) = 0;
    virtual QCoro::Task<DriverActionResponse> assignSubOrder(qint64 subOrderId) = 0;
    virtual QCoro::Task<DriverActionResponse> uploadSubPOD(OrderUploadPodParams params) = 0;
    virtual QCoro::Task<DriverActionResponse> setOnTheWay(qint64 orderId) = 0;
    virtual QCoro::Task<DriverActionResponse> resendCustomerOTP(qint64 orderId) = 0;
    virtual QCoro::Task<DriverActionResponse> completeOrder(CompleteOrderParams params) = 0;
    virtual QCoro::Task<DriverActionResponse> deliveryIssue(OrderIssueParam params) = 0;
};

class DriverOrdersDataSourceImpl final : public DriverOrdersDataSource {
public:
    explicit DriverOrdersDataSourceImpl(std::shared_ptr<RestClient> client) : client_(std::move(client)) {}

    QCoro::Task<OrderResponse> activeOrders() override;
    QCoro::Task<DriverActionResponse> scanOrder(QString code) override;
    QCoro::Task<DriverActionResponse> subOrderScan(QString code) override;
    QCoro::Task<DriverActionResponse> assignSubOrder(qint64 subOrderId) override;
    QCoro::Task<DriverActionResponse> uploadSubPOD(OrderUploadPodParams params) override;
    QCoro::Task<DriverActionResponse> setOnTheWay(qint64 orderId) override;
    QCoro::Task<DriverActionResponse> resendCustomerOTP(qint64 orderId) override;
    QCoro::Task<DriverActionResponse> completeOrder(CompleteOrderParams params) override;
    QCoro::Task<DriverActionResponse> deliveryIssue(OrderIssueParam params) override;

private:
    // The path and body are by value for the same reason as above: they must live in the
    // coroutine's frame until the request is over.
    QCoro::Task<DriverActionResponse> action(QString path, RequestBody body);

    // Shared ownership: the client lives at least as long as this object.
    std::shared_ptr<RestClient> client_;
    // The buffers of the last large answer's parse, for the next.
    std::shared_ptr<simd_json::ParserCache> parsers_ = simd_json::makeParserCache();
};

}  // namespace delivery
