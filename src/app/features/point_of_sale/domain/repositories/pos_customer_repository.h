#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/components/database/engine/database_error.h"
#include "core/components/database/engine/watch_hub.h"
#include "core/helpers/result.h"
#include "features/point_of_sale/domain/entities/pos_customer_entity.h"

// The customer operations of the point of sale's order store.
class PosCustomerRepository {
public:
    using OnCustomers = std::function<void(const std::vector<PosCustomerEntity>&)>;
    using OnError = std::function<void(const db::DatabaseError&)>;

    virtual ~PosCustomerRepository() = default;
    // The local customers, delivered at once and again on every change of their table.
    virtual db::WatchSubscription watchCustomers(QObject* context, OnCustomers onValue, OnError onError = {}) = 0;
    // The server's customer search; the customers found are also stored locally.
    virtual QCoro::Task<Result<std::vector<PosCustomerEntity>>> searchCustomersRemote(QString query) = 0;
    // An existing customer with the same phone key, else a new local one queued for sync.
    virtual QCoro::Task<Result<PosCustomerEntity>> createCustomer(QString phoneNumber, QString firstName,
                                                                  QString lastName, std::optional<QString> email) = 0;
};
