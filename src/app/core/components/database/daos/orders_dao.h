#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/components/database/daos/dao_support.h"
#include "core/components/database/engine/db_connection.h"
#include "core/components/database/engine/watch_hub.h"
#include "core/components/database/tables/all_tables.h"

class AppDatabase;

struct OrderWithCustomer {
    std::optional<db::Customer> customer;
    db::Order order;
    bool operator==(const OrderWithCustomer&) const = default;
};

struct OrderItemWithCatalogName {
    std::optional<QString> catalogName;
    db::OrderItem orderItem;
    bool operator==(const OrderItemWithCatalogName&) const = default;
};

struct TenderBreakdownEntry {
    std::optional<QString> cardScheme;
    QString method;
    double total = 0;
    bool operator==(const TenderBreakdownEntry&) const = default;
};

struct SessionTaxSummary {
    double taxAmount = 0;
    double taxableAmount = 0;
    double totalInclTax = 0;
    bool operator==(const SessionTaxSummary&) const = default;
};

struct SessionDiscountSummary {
    qint64 count = 0;
    double total = 0;
    bool operator==(const SessionDiscountSummary&) const = default;
};

struct SessionItemWithCategories {
    std::optional<QString> catalogName;
    QStringList categoryNames;
    db::OrderItem item;
    std::optional<QString> sku;
    bool operator==(const SessionItemWithCategories&) const = default;
};

// Tender totals by method text, in the order the methods first occur.
using TenderTotals = std::vector<std::pair<QString, double>>;

// The point of sale's orders: the sale written whole in one transaction, the server's copy, the watched
// order history and details, and the session totals of the close-session flow and the X report.
class OrdersDao {
public:
    explicit OrdersDao(AppDatabase& database);
    OrdersDao(const OrdersDao&) = delete;
    OrdersDao& operator=(const OrdersDao&) = delete;

    AppDatabase& database() const { return database_; }

    template <class T>
    using OnValue = std::function<void(const T&)>;
    using OnError = std::function<void(const db::DatabaseError&)>;

    // One transaction: the order, its tenders and lines (their order id set to the order's), its outbox
    // entry and its id-map row ("order", id). Returns the order's id. Any failure leaves none of it.
    QCoro::Task<qint64> createOrderWithStockUpdate(db::OrdersCompanion order, std::vector<db::OrderItemsCompanion> lines,
                                                   std::vector<db::OrderTendersCompanion> tenders,
                                                   db::OutboxOpsCompanion outboxEntry);
    // Insert, or on a conflict on "id" set every present column.
    QCoro::Task<qint64> upsertRemoteOrder(db::OrdersCompanion order);

    // All orders with their customers, newest first (orders without a time last).
    db::WatchSubscription watchAllOrders(QObject* context, OnValue<std::vector<OrderWithCustomer>> onValue,
                                         OnError onError = {});
    db::WatchSubscription watchOrderWithCustomer(qint64 orderId, QObject* context,
                                                 OnValue<std::optional<OrderWithCustomer>> onValue,
                                                 OnError onError = {});
    db::WatchSubscription watchOrderItems(qint64 orderId, QObject* context,
                                          OnValue<std::vector<OrderItemWithCatalogName>> onValue, OnError onError = {});
    db::WatchSubscription watchOrderTenders(qint64 orderId, QObject* context,
                                            OnValue<std::vector<db::OrderTender>> onValue, OnError onError = {});

    // Session totals; paid tenders are those "approved" or "idle".
    QCoro::Task<TenderTotals> getTenderTotalsByMethod(qint64 posSessionId);
    QCoro::Task<std::vector<TenderBreakdownEntry>> getDetailedTenderBreakdown(qint64 posSessionId);
    QCoro::Task<SessionTaxSummary> getSessionTaxSummary(qint64 posSessionId);
    QCoro::Task<SessionDiscountSummary> getSessionDiscountSummary(qint64 posSessionId);
    QCoro::Task<std::vector<SessionItemWithCategories>> getSessionItemsWithCategories(qint64 posSessionId);

    // Forms that join a caller's transaction.
    static qint64 createOrderWithStockUpdate(db::DbConnection& c, const db::OrdersCompanion& order,
                                             const std::vector<db::OrderItemsCompanion>& lines,
                                             const std::vector<db::OrderTendersCompanion>& tenders,
                                             const db::OutboxOpsCompanion& outboxEntry);
    static std::vector<OrderWithCustomer> allOrders(db::DbConnection& c);
    static TenderTotals tenderTotalsByMethod(db::DbConnection& c, qint64 posSessionId);
    static std::vector<TenderBreakdownEntry> detailedTenderBreakdown(db::DbConnection& c, qint64 posSessionId);
    static SessionTaxSummary sessionTaxSummary(db::DbConnection& c, qint64 posSessionId);
    static SessionDiscountSummary sessionDiscountSummary(db::DbConnection& c, qint64 posSessionId);
    static std::vector<SessionItemWithCategories> sessionItemsWithCategories(db::DbConnection& c, qint64 posSessionId);

private:
    template <class T, class F>
    QCoro::Task<T> read(F query);

    AppDatabase& database_;
    dao::SupportIndexes indexes_;
};
