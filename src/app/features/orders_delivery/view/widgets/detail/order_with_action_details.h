#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <functional>
#include <optional>

#include "features/orders_delivery/domain/entities/delivery_order.h"
#include "features/orders_delivery/view/widgets/detail/delivery_detail_services.h"

class AppActionButton;
class KitText;
class QVariantAnimation;

namespace delivery {

class DeliveryTicker;
class OrderActionBanner;

// The phone layout's body for work still open: the prompt for the driver's next step (notify,
// pick up, wait), the delivery points, the customer, the facts and the items. Its banners all
// play from one 2 s loop that starts with the view; a new order or a newer version of it gets a
// new view (see `keyOf`).
class OrderWithActionDetails : public QScrollArea {
public:
    OrderWithActionDetails(bool notifyAllowed, std::optional<Order> order, std::optional<SubOrder> subOrder,
                           DeliveryDetailServices services, DeliveryTicker& ticker, std::function<void()> onNotify,
                           QWidget* parent = nullptr);
    ~OrderWithActionDetails() override;

    // "details-", the order's id (else the sub-order's), "-", its last update time.
    static QString keyOf(const std::optional<Order>& order, const std::optional<SubOrder>& subOrder);

    // New inputs for the same key: the entries are built again, the loop runs on.
    void update(bool notifyAllowed, std::optional<Order> order, std::optional<SubOrder> subOrder);
    QList<OrderActionBanner*> banners() const { return banners_; }
    const QVariantAnimation* loop() const { return loop_; }

private:
    void rebuild();

    bool notifyAllowed_;
    std::optional<Order> order_;
    std::optional<SubOrder> subOrder_;
    DeliveryDetailServices services_;
    QPointer<DeliveryTicker> ticker_;
    std::function<void()> onNotify_;
    QVariantAnimation* loop_;
    QList<OrderActionBanner*> banners_;
};

// The bottom bar of the open view: the step's button and, for main orders, "Having an issue?
// Report".
class OrderDeliveryActionBar : public QWidget {
public:
    OrderDeliveryActionBar(std::optional<Order> order, std::optional<SubOrder> subOrder, bool notifyAllowed,
                           DeliveryDetailServices services, QWidget* parent = nullptr);

    AppActionButton* button() const { return button_; }
    QWidget* reportLink() const { return report_; }
    void press();
    void report();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();

    std::optional<Order> order_;
    std::optional<SubOrder> subOrder_;
    bool notifyAllowed_;
    DeliveryDetailServices services_;
    AppActionButton* button_ = nullptr;
    QWidget* report_ = nullptr;
    QWidget* reportText_ = nullptr;
    KitText* question_ = nullptr;
};

}  // namespace delivery
