#include "features/orders_delivery/delivery_detail_routes.h"

#include <QPointer>
#include <QStandardPaths>

#include "core/app_session/application/app_session_bloc.h"
#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "core/helpers/service_locator.h"
#include "core/routing/app_router.h"
#include "features/orders_delivery/view/pages/on_site_order_page.h"
#include "features/orders_delivery/view/pages/order_details_page.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/widgets/detail/customer_contact_links.h"
#include "features/orders_delivery/view/widgets/detail/delivery_order_detail_pane.h"
#include "features/orders_delivery/view/widgets/overlays/proof_photo_source.h"

using namespace delivery;

DeliveryDetailServices deliveryDetailServices(AppRouter* router, ServiceLocator& locator) {
    DeliveryDetailServices services;
    if (locator.isRegistered<OrdersDeliveryBloc>()) services.bloc = locator.get<OrdersDeliveryBloc>().get();
    if (locator.isRegistered<Clock>()) services.clock = locator.get<Clock>().get();
    QString companyAr, companyEn;
    if (locator.isRegistered<AppSessionBloc>()) {
        const auto& snapshot = locator.get<AppSessionBloc>()->state().snapshot;
        if (snapshot && snapshot->activeTenant) {
            companyAr = snapshot->activeTenant->companyNameAr;
            companyEn = snapshot->activeTenant->companyNameEn;
        }
    }
    std::shared_ptr<LinkOpener> opener = locator.isRegistered<LinkOpener>() ? locator.get<LinkOpener>() : nullptr;
    services.links = std::make_shared<CustomerContactLinks>(std::move(opener), companyAr, companyEn);
    if (locator.isRegistered<ProofPhotoSource>()) services.photos = locator.get<ProofPhotoSource>();
    services.photoCacheDir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/delivery_proof");
    QPointer<AppRouter> navigator(router);
    services.openSubOrderScan = [navigator] {
        if (navigator) detached([](QPointer<AppRouter> r) -> QCoro::Task<> {
            if (r) co_await r->push(AppRoute::ordersDeliveryScan, std::any(true));
        }(navigator));
    };
    services.back = [navigator] {
        if (navigator && !navigator->maybePop()) navigator->go(AppRoute::ordersDelivery);
    };
    return services;
}

QWidget* buildOrderDetailsPage(const RouteMatch& match, DeliveryDetailServices services) {
    return new OrderDetailsPage(match.extraAs<OrderDetailsPageArgs>(), std::move(services));
}

QWidget* buildOnSiteOrderPage(const RouteMatch& match, DeliveryDetailServices services) {
    return new OnSiteOrderPage(match.extraAs<OnSiteOrderDetailsArgs>(), std::move(services));
}

QWidget* buildDeliveryOrderDetailPane(DeliveryDetailServices services, QWidget* parent) {
    return new DeliveryOrderDetailPane(std::move(services), parent);
}
