#pragma once

#include <memory>

#include "support/tenant/orders_book.h"
#include "support/tenant/tenant_module.h"

// The development tenant's delivery: the driver's orders and sub-orders with their counts and cash
// figures, the driver's actions on them (scan, pick-up, on the way, proof photo, completion with
// the customer's code and payment, resend of the code, issue, taking a sub-order) and the driver's
// wallet with its history and the hand-over of its cash.
class DeliveryWorld : public TenantModule {
public:
    // Its own book, or the one the orders module keeps.
    explicit DeliveryWorld(const TenantContext& context, std::shared_ptr<OrdersBook> book = nullptr);

    std::optional<Response> answer(const Request& request, const TenantCaller& caller) override;
    QJsonObject records() const override;
    QString name() const override { return QStringLiteral("delivery"); }

    // The collection code of the store's hand-over point; "<code>:<amount>" hands over that amount.
    QString collectToken() const;

private:
    struct Figures {
        int pickedUp = 0;
        int completed = 0;
        qint64 cashCollectedCents = 0;
        qint64 transferredCents = 0;
        int transfers = 0;
    };

    Response activeOrders(qint64 driver) const;
    Response scan(const QJsonObject& body, qint64 driver);
    Response pickUpSubOrder(const QJsonObject& body, qint64 driver);
    Response setOnTheWay(const QJsonObject& body, qint64 driver);
    Response complete(const QJsonObject& body, qint64 driver);
    Response resendCode(const QJsonObject& body, qint64 driver);
    Response reportIssue(const QJsonObject& body, qint64 driver);
    Response takeSubOrder(const QJsonObject& body, qint64 driver);
    Response proofOfDelivery(const Request& request, qint64 driver);
    Response wallet(const Request& request, qint64 driver) const;
    Response collect(const QJsonObject& body, qint64 driver);

    OrdersBook::Order* ownOrder(const QJsonValue& id, qint64 driver);
    Response done(const QJsonObject& data, const QString& en, const QString& ar) const;
    Response changed(OrdersBook::Order& order, const QString& oldStatus, const QString& en, const QString& ar);
    Response changed(OrdersBook::SubOrder& subOrder, const QString& oldStatus, const QString& en, const QString& ar);

    std::shared_ptr<OrdersBook> book_;
    Figures figures_;      // under the book's mutex
    OrderRefusals tally_;  // likewise
    QString lastToken_;
};
