#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "features/orders_delivery/view/pages/delivery_route_args.h"
#include "features/orders_delivery/view/state/orders_delivery_state.h"
#include "features/orders_delivery/view/widgets/detail/delivery_detail_services.h"

class AppActionButton;
class KitText;
class QScrollArea;

namespace delivery {

class OrdersDeliveryBloc;

// An on-site order followed until it is done: its facts, the progress of its sub-orders with one
// action card each, and the completion (without the code, not dismissible) once every sub-order
// is complete: opened by itself once per page, after that by its button. It is drawn again only
// when the statuses (the signature) or the running operation change.
class OnSiteOrderView : public QWidget {
public:
    OnSiteOrderView(Order order, DeliveryDetailServices services, QWidget* parent = nullptr);

    // The order and sub-orders shown, from the lists (the argument when the order is not listed).
    struct Shown {
        Order main;
        QList<SubOrder> subOrders;
        QString signature;
    };
    static Shown resolve(const OrdersDeliveryState& state, const Order& argument);

    const Shown& shown() const { return shown_; }
    bool autoOpened() const { return autoOpened_; }
    std::optional<qint64> pendingSubOrder() const { return pending_; }
    AppActionButton* completeButton() const { return complete_; }
    int redraws() const { return redraws_; }
    QString title() const;

    void refresh();
    void pickUp(const SubOrder& subOrder);
    void completeSubOrder(const SubOrder& subOrder);
    void openCompletion();

private:
    void onState();
    void react(const OrdersDeliveryState& state);
    void redraw();

    Order argument_;
    DeliveryDetailServices services_;
    QPointer<OrdersDeliveryBloc> bloc_;
    Shown shown_;
    OperationFlow lastAction_;
    bool autoOpened_ = false;
    std::optional<qint64> pending_;
    int redraws_ = 0;
    KitText* title_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* bottom_ = nullptr;
    AppActionButton* complete_ = nullptr;
};

// The route page: an empty page without an argument, else the view over the app-wide delivery
// state holder, provided to it and never closed.
class OnSiteOrderPage : public QWidget {
public:
    OnSiteOrderPage(std::optional<OnSiteOrderDetailsArgs> args, DeliveryDetailServices services,
                    QWidget* parent = nullptr);
    OnSiteOrderView* view() const { return view_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OnSiteOrderView* view_ = nullptr;
};

}  // namespace delivery
