#pragma once

#include <memory>

#include "support/tenant/orders_book.h"
#include "support/tenant/tenant_module.h"

// The development tenant's orders: the store's online orders and sub-orders with their tabs,
// counts, search and filters, the order configuration with its filter schema, every action of the
// orders screens, the drivers and their assignment, the fulfilment locations and the documents.
class OrdersWorld : public TenantModule {
public:
    explicit OrdersWorld(const TenantContext& context);

    std::optional<Response> answer(const Request& request, const TenantCaller& caller) override;
    std::optional<Response> control(const QString& what, const QJsonObject& body) override;
    QJsonObject records() const override;
    QString name() const override { return QStringLiteral("orders"); }

    // The book the delivery module shares, so a driver sees the orders the store gives him.
    const std::shared_ptr<OrdersBook>& book() const { return book_; }

private:
    struct Figures {
        int created = 0;
        int advanced = 0;
    };
    using Body = QJsonObject;

    Response list(const Request& request) const;
    Response detail(const Request& request) const;
    Response config() const;
    Response drivers(const Request& request) const;
    Response driverCounts(const Request& request) const;
    Response locations(const Request& request) const;
    std::optional<Response> document(const Request& request) const;
    Response availability(const Body& body);
    Response createSubOrders(const Body& body);
    Response setReady(const Body& body);
    Response setSubReady(const Body& body);
    Response assign(const Body& body);
    Response complete(const Body& body);
    Response returnOrder(const Body& body);
    Response resendCode(const Body& body);

    // 200 with the changed record and the counts, announced on the realtime channels.
    Response changed(const OrdersBook::Order& order, const QString& oldStatus, const QJsonObject& message);
    Response changed(const OrdersBook::SubOrder& subOrder, const QString& oldStatus, const QJsonObject& message);

    std::shared_ptr<OrdersBook> book_;
    Figures figures_;      // under the book's mutex
    OrderRefusals tally_;  // likewise
};
