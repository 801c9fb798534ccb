/*
 * Adapts the order repository to the customer interface, so code that needs only customers does
 * not depend on the order class.
 */
#pragma once

#include <memory>

#include "features/point_of_sale/domain/repositories/pos_customer_repository.h"

class PosOrderRepositoryImpl;

// The customer operations of the order store, with their failures as results.
class PosOrderCustomerRepository final : public PosCustomerRepository {
public:
    explicit PosOrderCustomerRepository(std::shared_ptr<PosOrderRepositoryImpl> orders) : orders_(std::move(orders)) {}

    db::WatchSubscription watchCustomers(QObject* context, OnCustomers onValue, OnError onError) override;
    QCoro::Task<Result<std::vector<PosCustomerEntity>>> searchCustomersRemote(QString query) override;
    QCoro::Task<Result<PosCustomerEntity>> createCustomer(QString phoneNumber, QString firstName, QString lastName,
                                                          std::optional<QString> email) override;

private:
    // Shared ownership keeps the order repository alive as long as this object. The methods
    // dereference it without a check, so it must not be null.
    std::shared_ptr<PosOrderRepositoryImpl> orders_;
};
