/*
 * Turns stored orders, order lines, tenders and customers into domain entities, and answers two
 * single questions about orders. Each watch wraps the caller's callback in one that maps the rows
 * first, then registers it with the DAO or the database. The wrappers hold what they need
 * themselves and never this object. The two lookups are passed to the database as read work, and
 * their tasks are returned without being awaited here.
 */
#include "features/point_of_sale/data/datasources/pos_order_local_data_source.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "features/point_of_sale/data/mappers/pos_mappers.h"

// The clock is held by reference and must outlive this object as well as the order subscriptions
// made from it.
PosOrderLocalDataSource::PosOrderLocalDataSource(std::shared_ptr<OrdersDao> ordersDao,
                                                 std::shared_ptr<AppDatabase> database, Clock& clock)
    : ordersDao_(std::move(ordersDao)), database_(std::move(database)), clock_(clock) {}

db::WatchSubscription PosOrderLocalDataSource::watchAllOrders(QObject* context,
                                                              OnValue<std::vector<PosOrderEntity>> onValue,
                                                              OnError onError) {
    // A pointer to the clock is captured instead of this, so a delivery doesn't depend on the data
    // source still existing.
    Clock* clock = &clock_;
    auto mapped = [clock, onValue = std::move(onValue)](const std::vector<OrderWithCustomer>& rows) {
        // Read once per delivery, so that all orders of one list are mapped against the same
        // moment.
        const QDateTime now = clock->now();
        std::vector<PosOrderEntity> orders;
        orders.reserve(rows.size());
        for (const auto& row : rows) orders.push_back(pos_mappers::toOrderEntity(row, now));
        onValue(orders);
    };
    return ordersDao_->watchAllOrders(context, std::move(mapped), std::move(onError));
}

db::WatchSubscription PosOrderLocalDataSource::watchOrderById(qint64 orderId, QObject* context,
                                                              OnValue<std::optional<PosOrderEntity>> onValue,
                                                              OnError onError) {
    Clock* clock = &clock_;
    auto mapped = [clock, onValue = std::move(onValue)](const std::optional<OrderWithCustomer>& row) {
        // A missing order is still delivered, as an empty value, so the watcher can tell that
        // there is no such order.
        if (!row) return onValue(std::nullopt);
        onValue(pos_mappers::toOrderEntity(*row, clock->now()));
    };
    return ordersDao_->watchOrderWithCustomer(orderId, context, std::move(mapped), std::move(onError));
}

db::WatchSubscription PosOrderLocalDataSource::watchOrderItems(qint64 orderId, QObject* context,
                                                               OnValue<std::vector<PosOrderDetailsEntity>> onValue,
                                                               OnError onError) {
    // The wrapper owns the callback, because deliveries come after this function has returned.
    auto mapped = [onValue = std::move(onValue)](const std::vector<OrderItemWithCatalogName>& rows) {
        std::vector<PosOrderDetailsEntity> lines;
        lines.reserve(rows.size());
        for (const auto& row : rows) lines.push_back(pos_mappers::toDetailsEntity(row));
        onValue(lines);
    };
    return ordersDao_->watchOrderItems(orderId, context, std::move(mapped), std::move(onError));
}

db::WatchSubscription PosOrderLocalDataSource::watchOrderTenders(qint64 orderId, QObject* context,
                                                                 OnValue<std::vector<TenderEntity>> onValue,
                                                                 OnError onError) {
    auto mapped = [onValue = std::move(onValue)](const std::vector<db::OrderTender>& rows) {
        std::vector<TenderEntity> tenders;
        tenders.reserve(rows.size());
        for (const auto& row : rows) tenders.push_back(pos_mappers::toTenderEntity(row));
        onValue(tenders);
    };
    return ordersDao_->watchOrderTenders(orderId, context, std::move(mapped), std::move(onError));
}

db::WatchSubscription PosOrderLocalDataSource::watchCustomers(QObject* context,
                                                              OnValue<std::vector<PosCustomerEntity>> onValue,
                                                              OnError onError) {
    auto mapped = [onValue = std::move(onValue)](const std::vector<db::Customer>& rows) {
        std::vector<PosCustomerEntity> customers;
        customers.reserve(rows.size());
        for (const auto& row : rows) customers.push_back(pos_mappers::toCustomerEntity(row));
        onValue(customers);
    };
    // Customers are watched through the database directly; the other watches here go through
    // OrdersDao.
    return database_->watchSelect<db::Customer>({}, context, std::move(mapped), std::move(onError));
}

QCoro::Task<std::optional<qint64>> PosOrderLocalDataSource::serverIdFor(qint64 localOrderId) {
    // The id is captured by value: this function is no coroutine, so its parameters may be gone
    // when the work runs.
    auto work = [localOrderId](db::DbConnection& c) -> std::optional<qint64> {
        const auto backendId = SyncDao::getBackendId(c, QStringLiteral("order"), QString::number(localOrderId));
        // Stays false when no backend id is stored, and toLongLong clears it for text that is no
        // number. Both cases give an empty result: "57" gives 57, while "abc" or a missing id
        // gives none, never 0.
        bool ok = false;
        const qint64 id = backendId ? backendId->toLongLong(&ok) : 0;
        if (!ok) return std::nullopt;
        return id;
    };
    return database_->read(std::move(work));
}

QCoro::Task<bool> PosOrderLocalDataSource::referenceTaken(QString referenceNumber) {
    auto work = [referenceNumber](db::DbConnection& c) {
        bool taken = false;
        // The same text is bound twice, once for each column, so a match on either counts. One row
        // is enough to decide, hence the limit; without a match the row callback doesn't run and
        // taken stays false.
        c.forEachRow(QStringLiteral("SELECT 1 AS taken FROM \"orders\" WHERE \"reference_number\" = ? OR \"uuid\" = ? LIMIT 1"),
                     {referenceNumber, referenceNumber}, [&](const db::ResultCursor&) { taken = true; });
        return taken;
    };
    return database_->read(std::move(work));
}
