#pragma once

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/components/database/engine/database_error.h"
#include "core/components/database/engine/watch_hub.h"
#include "core/helpers/clock.h"
#include "features/point_of_sale/domain/entities/pos_customer_entity.h"
#include "features/point_of_sale/domain/entities/pos_order_entity.h"
#include "features/point_of_sale/domain/entities/tender_entity.h"

class AppDatabase;
class OrdersDao;

// The stored orders, lines, tenders and customers as live lists of domain values. Each watch delivers
// at once and again after every change of the tables it reads. Database errors pass through unchanged.
class PosOrderLocalDataSource {
public:
    template <class T>
    using OnValue = std::function<void(const T&)>;
    using OnError = std::function<void(const db::DatabaseError&)>;

    PosOrderLocalDataSource(std::shared_ptr<OrdersDao> ordersDao, std::shared_ptr<AppDatabase> database,
                            Clock& clock);

    db::WatchSubscription watchAllOrders(QObject* context, OnValue<std::vector<PosOrderEntity>> onValue,
                                         OnError onError = {});
    db::WatchSubscription watchOrderById(qint64 orderId, QObject* context,
                                         OnValue<std::optional<PosOrderEntity>> onValue, OnError onError = {});
    db::WatchSubscription watchOrderItems(qint64 orderId, QObject* context,
                                          OnValue<std::vector<PosOrderDetailsEntity>> onValue, OnError onError = {});
    db::WatchSubscription watchOrderTenders(qint64 orderId, QObject* context, OnValue<std::vector<TenderEntity>> onValue,
                                            OnError onError = {});
    db::WatchSubscription watchCustomers(QObject* context, OnValue<std::vector<PosCustomerEntity>> onValue,
                                         OnError onError = {});
    // The server id that reconciliation gave a local order, if any.
    QCoro::Task<std::optional<qint64>> serverIdFor(qint64 localOrderId);
    // An order is stored under this reference number (or uuid).
    QCoro::Task<bool> referenceTaken(QString referenceNumber);

    AppDatabase& database() const { return *database_; }

private:
    std::shared_ptr<OrdersDao> ordersDao_;
    std::shared_ptr<AppDatabase> database_;
    Clock& clock_;
};
