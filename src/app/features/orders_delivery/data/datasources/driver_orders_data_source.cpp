/*
 * Turns driver order operations into HTTP calls and decodes the answers. Loading the active orders
 * is a GET whose large answers are decoded on a work pool; the other operations build a body and
 * go through action(), which posts it and decodes a common reply. Decoding errors reach the
 * awaiting caller as exceptions. Each coroutine copies the shared pointers it needs before it
 * first suspends, so a pending call does not rely on this object.
 */
#include "features/orders_delivery/data/datasources/driver_orders_data_source.h"

#include <QCoroFuture>

#include "core/env/env.h"
#include "core/helpers/work_pool.h"
#include "core/networking/rest_client.h"
#include "features/orders_delivery/data/datasources/delivery_reply.h"
#include "features/orders_delivery/data/models/driver_action_response_mapper.h"

namespace delivery {

namespace {
OrderedJsonObject bodyOf(const QString& key, const QJsonValue& value) {
    OrderedJsonObject body;
    body.insert(key, value);
    return body;
}
}  // namespace

// Takes one of two paths: an answer without kept bytes is decoded here, one with them on the pool.
QCoro::Task<OrderResponse> DriverOrdersDataSourceImpl::activeOrders() {
    const std::shared_ptr<RestClient> client = client_;
    const std::shared_ptr<simd_json::ParserCache> parsers = parsers_;
    RestCallOptions options;
    options.keepLargeJsonBytes = true;
    const HttpResponse response = co_await client->get(ApiRoutes::driver_active_orders(), std::move(options));
    if (response.bytes.isEmpty()) co_return decodeReply(response, &OrderResponseMapper::fromMap);
    // A large answer is read from its text on the pool; its error is raised here.
    struct Read {
        std::optional<OrderResponse> reply;
        std::exception_ptr error;
    };
    // The job owns its text, status and parser cache by value, so nothing it reads depends on the
    // waiting coroutine.
    QFuture<Read> reading = work_pool::start([text = response.bytes, status = response.statusCode, parsers] {
        const auto fromText = [&parsers](QByteArrayView bytes) { return OrderResponseMapper::fromText(bytes, parsers); };
        try {
            return Read{decodeReplyText(text, status, fromText, &OrderResponseMapper::fromMap), {}};
        } catch (...) {
            return Read{std::nullopt, std::current_exception()};
        }
    });
    Read read = co_await reading;
    // Rethrowing first is what makes the dereference of the reply below valid.
    if (read.error) std::rethrow_exception(read.error);
    co_return std::move(*read.reply);
}

// Path and body are taken by value because the callers return at once, while the request is still
// pending.
QCoro::Task<DriverActionResponse> DriverOrdersDataSourceImpl::action(QString path, RequestBody body) {
    const std::shared_ptr<RestClient> client = client_;
    RestCallOptions options;
    options.body = std::move(body);
    const HttpResponse response = co_await client->post(std::move(path), std::move(options));
    DriverActionResponse reply = decodeReply(response, &DriverActionResponseMapper::fromMap);
    // The mapper sees only the JSON object, so the HTTP status is added afterwards.
    reply.httpStatus = response.statusCode;
    co_return reply;
}

QCoro::Task<DriverActionResponse> DriverOrdersDataSourceImpl::scanOrder(QString code) {
    return action(ApiRoutes::driver_order_scan(), bodyOf(QStringLiteral("order"), code));
}

QCoro::Task<DriverActionResponse> DriverOrdersDataSourceImpl::subOrderScan(QString code) {
    return action(ApiRoutes::driver_sub_pickup(), bodyOf(QStringLiteral("subOrder"), code));
}

QCoro::Task<DriverActionResponse> DriverOrdersDataSourceImpl::assignSubOrder(qint64 subOrderId) {
    // The sub-order id travels as a JSON string, whereas the order ids below are sent as numbers.
    return action(ApiRoutes::driver_sub_order_assign(), bodyOf(QStringLiteral("sub_order_id"), QString::number(subOrderId)));
}

// A coroutine itself, unlike its neighbours, so an exception from building the form surfaces when
// the task is awaited and not at the call.
QCoro::Task<DriverActionResponse> DriverOrdersDataSourceImpl::uploadSubPOD(OrderUploadPodParams params) {
    // The photo is checked before anything is sent.
    MultipartForm form = params.toJson(true);
    co_return co_await action(ApiRoutes::driver_sub_upload_pod(), std::move(form));
}

QCoro::Task<DriverActionResponse> DriverOrdersDataSourceImpl::setOnTheWay(qint64 orderId) {
    return action(ApiRoutes::driver_order_set_on_the_way(), bodyOf(QStringLiteral("order_id"), QJsonValue(orderId)));
}

QCoro::Task<DriverActionResponse> DriverOrdersDataSourceImpl::resendCustomerOTP(qint64 orderId) {
    return action(ApiRoutes::driver_order_resend_otp(), bodyOf(QStringLiteral("order_id"), QJsonValue(orderId)));
}

// The body is built before the task exists, so an exception from toJson() would reach the caller
// directly.
QCoro::Task<DriverActionResponse> DriverOrdersDataSourceImpl::completeOrder(CompleteOrderParams params) {
    return action(ApiRoutes::driver_order_complete(), params.toJson());
}

QCoro::Task<DriverActionResponse> DriverOrdersDataSourceImpl::deliveryIssue(OrderIssueParam params) {
    return action(ApiRoutes::driver_order_issue(), params.toJson());
}

}  // namespace delivery
