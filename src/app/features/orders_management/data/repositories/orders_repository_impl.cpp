/*
 * Runs the orders calls against the remote source and turns their models into entities. Errors do
 * not leave as exceptions once a call is awaited: the catch blocks pass them through
 * ordersFailureOf and return them as the unexpected side of the result. The three fetches have
 * their own try blocks because their result types differ, while the operations that change an
 * order share guarded(). Every method first copies the shared source into its coroutine frame.
 */
#include "features/orders_management/data/repositories/orders_repository_impl.h"

#include "core/networking/rest_exceptions.h"
#include "features/orders_management/data/datasources/orders_remote_data_source.h"
#include "features/orders_management/data/models/order_conversions.h"
#include "features/orders_management/data/repositories/orders_failure.h"

namespace {

// One operation's answer as its entity; every error as the failure to show.
QCoro::Task<Result<OrderUpdateResponseEntity>> guarded(QCoro::Task<OrderUpdateResponseModel> call) {
    // An exception raised inside the awaited task is rethrown at co_await, so the await has to
    // stand inside this try for the catch to see it.
    try {
        co_return toEntity(co_await std::move(call));
    } catch (const std::exception& e) {
        co_return std::unexpected(ordersFailureOf(e));
    }
}

// The detail answered with a record of the kind that was asked for.
void requireKind(const OrderEntity& order, int orderId, const QString& orderType) {
    // Only "sub_order" asks for a sub-order; any other text counts as a main order. Asking with
    // "order" and getting a sub-order record therefore throws.
    const OrderType asked = orderType == u"sub_order" ? OrderType::subOrder : OrderType::order;
    if (order.type == asked) return;
    const QString en = QStringLiteral("The server answered order %1 of type %2 with a record of the other type.")
                           .arg(orderId)
                           .arg(orderType);
    const QString ar = QStringLiteral("أرسل الخادم للطلب %1 من النوع %2 سجلًا من النوع الآخر.").arg(orderId).arg(orderType);
    // Thrown rather than returned, so a wrong record takes the same way out as a failed request:
    // through the catch in fetchOrderDetail.
    throw WrongResponseTypeException(BilingualMessage{en, ar});
}

}  // namespace

QCoro::Task<Result<OrderResponseEntity>> OrdersRepositoryImpl::fetchOrders(FetchOrdersParams params) {
    // This copy belongs to the coroutine frame and keeps the source alive across the suspension,
    // even if the repository is destroyed meanwhile. Reading remote_ after the await would need
    // the repository itself to be still there.
    const auto remote = remote_;
    try {
        co_return toEntity(co_await remote->fetchOrders(std::move(params)));
    } catch (const std::exception& e) {
        co_return std::unexpected(ordersFailureOf(e));
    }
}

QCoro::Task<Result<OrderDetailEntity>> OrdersRepositoryImpl::fetchOrderDetail(int orderId, QString orderType) {
    const auto remote = remote_;
    try {
        // orderType is passed without a move because requireKind still reads it after the await.
        const OrderDetailResponseModel detail = co_await remote->fetchOrderDetail(orderId, orderType);
        OrderPtr order = toEntity(detail.data, true);
        // Must come before the return below, which moves the order away.
        requireKind(*order, orderId, orderType);
        co_return OrderDetailEntity{std::move(order)};
    } catch (const std::exception& e) {
        co_return std::unexpected(ordersFailureOf(e));
    }
}

QCoro::Task<Result<Paginated<DriverEntity>>> OrdersRepositoryImpl::fetchDrivers(PageRequest request) {
    const auto remote = remote_;
    try {
        // A page of drivers goes through toPaginated, which converts the page as a whole.
        co_return toPaginated(co_await remote->fetchDrivers(std::move(request)));
    } catch (const std::exception& e) {
        co_return std::unexpected(ordersFailureOf(e));
    }
}

QCoro::Task<Result<OrderUpdateResponseEntity>> OrdersRepositoryImpl::completeOrder(CompleteOrderParams params) {
    const auto remote = remote_;
    // Awaiting here, instead of handing the task on, keeps this frame and its `remote` alive until
    // the call has ended. The methods below follow the same pattern.
    co_return co_await guarded(remote->completeOrder(std::move(params)));
}

QCoro::Task<Result<OrderUpdateResponseEntity>> OrdersRepositoryImpl::resendOtp(int orderId) {
    const auto remote = remote_;
    co_return co_await guarded(remote->resendOtp(orderId));
}

QCoro::Task<Result<OrderUpdateResponseEntity>> OrdersRepositoryImpl::confirmAvailability(ConfirmAvailabilityParams params) {
    const auto remote = remote_;
    co_return co_await guarded(remote->confirmAvailability(std::move(params)));
}

QCoro::Task<Result<OrderUpdateResponseEntity>> OrdersRepositoryImpl::createSubOrders(CreateSubOrdersParams params) {
    const auto remote = remote_;
    co_return co_await guarded(remote->createSubOrders(std::move(params)));
}

QCoro::Task<Result<OrderUpdateResponseEntity>> OrdersRepositoryImpl::assignSubOrderDriver(AssignDriverParams params) {
    const auto remote = remote_;
    co_return co_await guarded(remote->assignSubOrderDriver(std::move(params)));
}

QCoro::Task<Result<OrderUpdateResponseEntity>> OrdersRepositoryImpl::setOrderReady(int orderId) {
    const auto remote = remote_;
    co_return co_await guarded(remote->setOrderReady(orderId));
}

QCoro::Task<Result<OrderUpdateResponseEntity>> OrdersRepositoryImpl::setSubOrderReady(int subOrderId) {
    const auto remote = remote_;
    co_return co_await guarded(remote->setSubOrderReady(subOrderId));
}

QCoro::Task<Result<OrderUpdateResponseEntity>> OrdersRepositoryImpl::returnOrder(int orderId) {
    const auto remote = remote_;
    co_return co_await guarded(remote->returnOrder(orderId));
}
