#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/components/database/engine/db_connection.h"
#include "core/components/database/tables/all_tables.h"
#include "core/helpers/clock.h"
#include "core/helpers/result.h"

class OrdersDao;
class SyncDao;
class SyncEngine;

// The writing side of the outbox: a sale or a customer made at the till is stored under a local
// (negative) id together with its outbox entry in one transaction, and a push is started.
class PosOrderRepository {
public:
    static constexpr qint64 kOrderPriority = 20;

    // The engine may be absent (tests): then no push is started.
    PosOrderRepository(std::shared_ptr<OrdersDao> ordersDao, std::shared_ptr<SyncDao> syncDao, SyncEngine* engine,
                       Clock& clock);

    // The order without id and uuid; items and tenders without order id. Returns the new order id,
    // or the failure of the write (then nothing is stored). Nothing after the commit can fail it.
    QCoro::Task<Result<qint64>> createOrder(db::OrdersCompanion order, std::vector<db::OrderItemsCompanion> items,
                                    std::vector<db::OrderTendersCompanion> tenders);
    // The stored customer with the same phone key, else a new local one with its outbox entry.
    QCoro::Task<Result<db::Customer>> createCustomer(std::optional<QString> email, QString firstName,
                                                     QString lastName, QString phoneNumber);

    // min(smallest id in the table, smallest local id of the kind in the id map, 0) - 1, so an id
    // that the id map still knows is never handed out again.
    static qint64 nextLocalId(db::DbConnection& c, const QString& table, const QString& entityType);

    // The joining forms: the whole write inside the caller's connection (the engine's errors pass).
    static qint64 createOrder(db::DbConnection& c, db::OrdersCompanion order,
                              const std::vector<db::OrderItemsCompanion>& items,
                              const std::vector<db::OrderTendersCompanion>& tenders);
    static db::Customer createCustomer(db::DbConnection& c, const std::optional<QString>& email, const QString& firstName,
                                       const QString& lastName, const QString& phoneNumber, const QDateTime& now);

private:
    void startPush();

    std::shared_ptr<OrdersDao> ordersDao_;
    std::shared_ptr<SyncDao> syncDao_;
    SyncEngine* engine_;
    Clock& clock_;
};
