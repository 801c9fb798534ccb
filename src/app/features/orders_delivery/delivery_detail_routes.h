#pragma once

#include <functional>

#include "features/orders_delivery/view/widgets/detail/delivery_detail_services.h"

class AppRouter;
class QWidget;
class ServiceLocator;
struct RouteMatch;

// The services of the order detail pane and the details and on-site pages: the run's delivery
// state holder and clock, the customer links in the active company's names, the proof photos,
// and navigation over the router. The registry's rows are checked here (one missing fails,
// naming its type); each call gathers them for one page.
std::function<delivery::DeliveryDetailServices()> deliveryDetailServices(AppRouter* router, ServiceLocator& locator);

// The routes' pages: an extra of another type is no argument.
QWidget* buildOrderDetailsPage(const RouteMatch& match, delivery::DeliveryDetailServices services);
QWidget* buildOnSiteOrderPage(const RouteMatch& match, delivery::DeliveryDetailServices services);
// The wide layout's detail side.
QWidget* buildDeliveryOrderDetailPane(delivery::DeliveryDetailServices services, QWidget* parent = nullptr);
