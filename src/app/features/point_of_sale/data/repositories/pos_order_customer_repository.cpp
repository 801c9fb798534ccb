/*
 * Serves the customer interface by forwarding to the shared order repository. The two awaited
 * methods turn an exception into a failed result, while a failure that already comes as a result
 * passes through unchanged. Watching has no such catch; the caller's onError is handed on instead.
 */
#include "features/point_of_sale/data/repositories/pos_order_customer_repository.h"

#include "core/networking/failure_from_exception.h"
#include "core/networking/rest_exceptions.h"
#include "features/point_of_sale/data/repositories/pos_order_repository_impl.h"

namespace {

Failure failureOf(const std::exception& e) {
    const QString text = QString::fromUtf8(e.what());
    // An exception carries a single text, so it fills both places, where createOrder gives an
    // English and an Arabic one.
    return Failure::of(text, text);
}

}  // namespace

db::WatchSubscription PosOrderCustomerRepository::watchCustomers(QObject* context, OnCustomers onValue,
                                                                 OnError onError) {
    return orders_->watchCustomers(context, std::move(onValue), std::move(onError));
}

QCoro::Task<Result<std::vector<PosCustomerEntity>>> PosOrderCustomerRepository::searchCustomersRemote(QString query) {
    try {
        // The await must stay inside the try: an exception from the coroutine surfaces when its
        // task is awaited, not in the plain call.
        co_return co_await orders_->searchCustomersRemote(std::move(query));
    } catch (const RestClientException& e) {
        // Handlers are tried in order, so the REST type stands before the general one to keep its
        // own conversion.
        co_return std::unexpected(failureFromException(e));
    } catch (const std::exception& e) {
        co_return std::unexpected(failureOf(e));
    }
}

QCoro::Task<Result<PosCustomerEntity>> PosOrderCustomerRepository::createCustomer(QString phoneNumber,
                                                                                  QString firstName, QString lastName,
                                                                                  std::optional<QString> email) {
    try {
        co_return co_await orders_->createCustomer(std::move(email), std::move(firstName), std::move(lastName),
                                                   std::move(phoneNumber));
    } catch (const std::exception& e) {
        co_return std::unexpected(failureOf(e));
    }
}
