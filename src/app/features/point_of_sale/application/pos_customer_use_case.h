/*
 * Passes customer watching, remote search and creation on to one shared repository. It adds no
 * check, cache or error handling, so callers get the repository's own subscription or Result.
 */
#pragma once

#include <memory>

#include "features/point_of_sale/domain/repositories/pos_customer_repository.h"

// The one door through which the point-of-sale screens reach customers; every operation goes to
// the repository unchanged.
class PosCustomerUseCase final {
public:
    // The repository must not be null: the methods call it without a check.
    explicit PosCustomerUseCase(std::shared_ptr<PosCustomerRepository> repository)
        : repository_(std::move(repository)) {}

    db::WatchSubscription watchCustomers(QObject* context, PosCustomerRepository::OnCustomers onValue,
                                         PosCustomerRepository::OnError onError = {}) {
        return repository_->watchCustomers(context, std::move(onValue), std::move(onError));
    }
    // Not a coroutine itself: the text is moved into the call and the repository's task is handed
    // back directly.
    QCoro::Task<Result<std::vector<PosCustomerEntity>>> searchCustomersRemote(QString query) {
        return repository_->searchCustomersRemote(std::move(query));
    }
    QCoro::Task<Result<PosCustomerEntity>> createCustomer(QString phoneNumber, QString firstName, QString lastName,
                                                          std::optional<QString> email) {
        return repository_->createCustomer(std::move(phoneNumber), std::move(firstName), std::move(lastName),
                                           std::move(email));
    }

private:
    std::shared_ptr<PosCustomerRepository> repository_;
};
