#pragma once

#include <functional>
#include <memory>

#include "features/orders_delivery/view/pages/delivery_route_args.h"

class Clock;
class QWidget;

namespace delivery {

class AttendanceTrackerModalManager;
class OrdersDeliveryBloc;

// What the delivery list page is handed by the feature's routes: the app-wide state holder, the
// run's clock, the one attendance dialog, the moves to the other delivery routes and the detail
// pane of the wide shell.
struct OrdersDeliveryPageServices {
    std::shared_ptr<OrdersDeliveryBloc> bloc;
    Clock* clock = nullptr;
    std::shared_ptr<AttendanceTrackerModalManager> attendance;
    std::function<void(bool subOrder)> openScan;
    std::function<void()> openWallet;
    std::function<void()> openTransfer;
    std::function<void()> goLanding;
    std::function<void(OrderDetailsPageArgs)> openDetails;
    std::function<void(OnSiteOrderDetailsArgs)> openOnSite;
    // The wide shell's right pane, made under the given parent.
    std::function<QWidget*(QWidget* parent)> makeDetailPane;
};

}  // namespace delivery
