#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "features/orders_delivery/view/state/orders_delivery_state.h"
#include "features/orders_delivery/view/widgets/detail/delivery_detail_services.h"
#include "features/orders_delivery/view/widgets/detail/on_site_group.h"

class QVBoxLayout;

namespace delivery {

class DeliveryTicker;
class OrdersDeliveryBloc;

// The detail side of the wide delivery layout: the selected order, a single sub-order, or an
// on-site order with all of its sub-orders, with the driver's actions; "No Order Selected"
// without a selection. It rebuilds only when the selection, the lists or the running operation
// change, and opens the completion of an on-site order by itself (without the code) once all of
// its sub-orders are complete.
class DeliveryOrderDetailPane : public QWidget {
public:
    // What the body shows, resolved from the state on every rebuild.
    struct View {
        std::optional<Order> main;
        std::optional<SubOrder> lone;  // a sub-order shown alone
        bool closed = false;
        bool needsNotify = true;
        std::optional<QList<SubOrder>> subOrders;  // an on-site order's, sorted by id
        std::optional<qint64> completing;
        bool loading = false;
    };

    explicit DeliveryOrderDetailPane(DeliveryDetailServices services, QWidget* parent = nullptr);
    ~DeliveryOrderDetailPane() override;

    // None while nothing is selected (the empty state shows).
    const std::optional<View>& view() const { return view_; }
    int rebuilds() const { return rebuilds_; }

    // The driver's actions, as the pane's buttons run them.
    void notifyCustomer();
    void completeOrder();
    void reportIssue();
    void pickUpSubOrder(const SubOrder& subOrder);
    void completeSubOrder(const SubOrder& subOrder);

    // The view's parts of a state (what a rebuild shows), without the pane's own marks.
    static std::optional<View> resolve(const OrdersDeliveryState& state);

private:
    struct Gate;
    void onState();
    void react(const OrdersDeliveryState& state);
    void rebuild();
    void promptCompletion(const QString& reference);

    DeliveryDetailServices services_;
    QPointer<OrdersDeliveryBloc> bloc_;
    DeliveryTicker* ticker_;
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
    std::unique_ptr<Gate> gate_;
    std::optional<View> view_;
    int rebuilds_ = 0;
    // The pane's own marks.
    bool notified_ = false;
    std::optional<ItemKey> shownKey_;
    std::optional<ItemKey> notifySentFor_;
    std::optional<qint64> completingSubOrder_;
    std::optional<QString> lastPrompted_;
};

}  // namespace delivery
