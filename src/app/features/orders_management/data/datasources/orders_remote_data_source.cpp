/*
 * Turns each orders call into one HTTP request and decodes the reply into a wire model. Lists go
 * through getPaged and are decoded here from the raw response, while the detail call and the
 * operations give their decoder to the request helper. The operations share one POST path,
 * operation(), and differ only in route and body. The coroutines copy client_ first, so a request
 * in flight does not rely on this object.
 */
#include "features/orders_management/data/datasources/orders_remote_data_source.h"

#include "core/env/env.h"
#include "core/networking/paging/rest_client_paging.h"
#include "core/networking/rest_client.h"

QCoro::Task<OrderResponseModel> OrdersRemoteDataSourceImpl::fetchOrders(FetchOrdersParams params) {
    // A copy in the coroutine frame keeps the client alive if the data source is destroyed while
    // the request is suspended.
    const std::shared_ptr<RestClient> client = client_;
    PageRequest request = params.toPageRequest();
    const HttpResponse response = co_await getPaged(client, ApiRoutes::location_orders(), std::move(request));
    co_return OrderResponseModel::fromMap(objectOf(response));
}

QCoro::Task<OrderDetailResponseModel> OrdersRemoteDataSourceImpl::fetchOrderDetail(int orderId, QString orderType) {
    const std::shared_ptr<RestClient> client = client_;
    GetRequestOptions options;
    // The server gets both the id and the type, since the detail route serves orders and
    // sub-orders alike.
    options.queryParams = {{QStringLiteral("order_id"), orderId}, {QStringLiteral("order_type"), orderType}};
    co_return co_await getRequest(ApiRoutes::location_order_details(), &OrderDetailResponseModel::fromMap, client,
                                  std::move(options));
}

QCoro::Task<DriversResponseModel> OrdersRemoteDataSourceImpl::fetchDrivers(PageRequest request) {
    const std::shared_ptr<RestClient> client = client_;
    const HttpResponse response = co_await getPaged(client, ApiRoutes::location_drivers(), std::move(request));
    co_return DriversResponseModel::fromMap(objectOf(response));
}

// Path and body are taken by value because the coroutine outlives the call that started it;
// references to a caller's temporaries would dangle after the first suspension.
QCoro::Task<OrderUpdateResponseModel> OrdersRemoteDataSourceImpl::operation(QString path, QJsonObject body) {
    const std::shared_ptr<RestClient> client = client_;
    PostRequestOptions options;
    options.body = std::move(body);
    co_return co_await postRequest(std::move(path), &OrderUpdateResponseModel::fromMap, client, std::move(options));
}

// Like the other operations, a plain function and not a coroutine: params ends when it returns,
// which is fine because the JSON is built first and handed to operation() by value.
QCoro::Task<OrderUpdateResponseModel> OrdersRemoteDataSourceImpl::completeOrder(CompleteOrderParams params) {
    return operation(ApiRoutes::location_order_complete(), params.toJson());
}

QCoro::Task<OrderUpdateResponseModel> OrdersRemoteDataSourceImpl::resendOtp(int orderId) {
    return operation(ApiRoutes::location_order_resend_otp(), QJsonObject{{QStringLiteral("order_id"), orderId}});
}

QCoro::Task<OrderUpdateResponseModel> OrdersRemoteDataSourceImpl::confirmAvailability(ConfirmAvailabilityParams params) {
    return operation(ApiRoutes::location_order_item_availability(), params.toJson());
}

QCoro::Task<OrderUpdateResponseModel> OrdersRemoteDataSourceImpl::createSubOrders(CreateSubOrdersParams params) {
    return operation(ApiRoutes::location_sub_order_create(), params.toJson());
}

// The body is sent exactly as the caller built it, unlike the operations that convert their
// parameters with toJson().
QCoro::Task<OrderUpdateResponseModel> OrdersRemoteDataSourceImpl::assignSubOrderDriver(AssignDriverParams params) {
    return operation(ApiRoutes::location_sub_order_assign(), params.body);
}

QCoro::Task<OrderUpdateResponseModel> OrdersRemoteDataSourceImpl::setOrderReady(int orderId) {
    return operation(ApiRoutes::location_order_set_ready(), QJsonObject{{QStringLiteral("order_id"), orderId}});
}

QCoro::Task<OrderUpdateResponseModel> OrdersRemoteDataSourceImpl::setSubOrderReady(int subOrderId) {
    // The key is "sub_order_id" here, where the order operations that take a bare id send
    // "order_id".
    return operation(ApiRoutes::location_sub_set_ready(), QJsonObject{{QStringLiteral("sub_order_id"), subOrderId}});
}

QCoro::Task<OrderUpdateResponseModel> OrdersRemoteDataSourceImpl::returnOrder(int orderId) {
    return operation(ApiRoutes::location_order_return(), QJsonObject{{QStringLiteral("order_id"), orderId}});
}
