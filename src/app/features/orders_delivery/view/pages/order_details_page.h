#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "features/orders_delivery/view/pages/delivery_route_args.h"
#include "features/orders_delivery/view/state/orders_delivery_state.h"
#include "features/orders_delivery/view/widgets/detail/delivery_detail_services.h"
#include "features/orders_delivery/view/widgets/detail/on_site_group.h"

class KitText;
class QVBoxLayout;

namespace delivery {

class DeliveryTicker;
class OrderDeliveryActionBar;
class OrderWithActionDetails;
class OrderWithoutActionDetails;
class OrdersDeliveryBloc;

// The phone layout's detail of one order or sub-order: the selected one (else the argument's),
// open work with its action bar, or the finished view once its status is final. It rebuilds only
// when the selection changes. A reset of the selection under it (a refresh or a reconnect)
// selects its argument again, the listed copy first.
class OrderDetailsView : public QWidget {
public:
    OrderDetailsView(std::optional<OrderDetailsPageArgs> args, DeliveryDetailServices services,
                     QWidget* parent = nullptr);
    ~OrderDetailsView() override;

    QString title() const;
    bool isNotified() const { return notified_; }
    bool showsSpinner() const { return spinner_ != nullptr; }
    OrderWithActionDetails* activeView() const { return active_; }
    OrderWithoutActionDetails* finishedView() const { return finished_; }
    OrderDeliveryActionBar* actionBar() const { return bar_; }
    int rebuilds() const { return rebuilds_; }
    // The notify banner's press.
    void notifyCustomer();

private:
    struct Shown {
        std::optional<Order> order;
        std::optional<SubOrder> subOrder;
        bool finished = false;
    };
    Shown shown(const OrdersDeliveryState& state) const;
    void onState();
    void reselectAfterReset(const OrdersDeliveryState& state);
    void rebuild();
    void retranslate();

    std::optional<OrderDetailsPageArgs> args_;
    DeliveryDetailServices services_;
    QPointer<OrdersDeliveryBloc> bloc_;
    DeliveryTicker* ticker_;
    KitText* title_;
    QVBoxLayout* content_;
    QWidget* body_ = nullptr;
    QWidget* spinner_ = nullptr;
    OrderWithActionDetails* active_ = nullptr;
    OrderWithoutActionDetails* finished_ = nullptr;
    OrderDeliveryActionBar* bar_ = nullptr;
    QString activeKey_;
    // What a rebuild depends on, as last seen.
    std::optional<ChangedOrder> lastSelected_;
    std::optional<QString> lastSelectedStatus_;
    OrdersListState lastOrderSelect_;
    OperationFlow lastAction_;
    bool notified_ = false;
    std::optional<ItemKey> notifySentFor_;
    bool reselecting_ = false;
    int rebuilds_ = 0;
};

// The route page of the details: it provides the app-wide delivery state holder to its content
// (never closing it) and shows the view.
class OrderDetailsPage : public QWidget {
public:
    OrderDetailsPage(std::optional<OrderDetailsPageArgs> args, DeliveryDetailServices services,
                     QWidget* parent = nullptr);
    OrderDetailsView* view() const { return view_; }

private:
    OrderDetailsView* view_;
};

}  // namespace delivery
