/*
 * Gathers what the order detail pages need and builds those pages. deliveryDetailServices resolves
 * the makers once and returns a function that assembles a new DeliveryDetailServices on each call.
 * The build functions move such a set into a page or pane, and the two route pages also take their
 * arguments from the route's extra.
 */
#include "features/orders_delivery/delivery_detail_routes.h"

#include <QPointer>
#include <QStandardPaths>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/routing/route_table.h"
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

std::function<DeliveryDetailServices()> deliveryDetailServices(AppRouter* router, ServiceLocator& locator) {
    const std::function<std::shared_ptr<OrdersDeliveryBloc>()> bloc = makerOf<OrdersDeliveryBloc>(locator);
    const std::function<std::shared_ptr<Clock>()> clock = makerOf<Clock>(locator);
    const std::function<std::shared_ptr<SessionSnapshotSource>()> snapshots = makerOf<SessionSnapshotSource>(locator);
    const std::function<std::shared_ptr<LinkOpener>()> opener = makerOf<LinkOpener>(locator);
    const std::function<std::shared_ptr<ProofPhotoSource>()> photos = makerOf<ProofPhotoSource>(locator);
    // Turns null when the router is destroyed, so the callbacks below can outlive it and then do
    // nothing.
    QPointer<AppRouter> navigator(router);
    return [=] {
        DeliveryDetailServices services;
        // Only the raw pointer is kept and the maker's shared_ptr ends with this statement, so
        // another owner has to keep the bloc alive; the same holds for the clock.
        services.bloc = bloc().get();
        services.clock = clock().get();
        QString companyAr, companyEn;
        // Read on each call, so the names follow the tenant active at that time; without one both
        // stay empty.
        if (const AppSessionSnapshotPtr snapshot = snapshots()->currentSnapshot(); snapshot && snapshot->activeTenant) {
            companyAr = snapshot->activeTenant->companyNameAr;
            companyEn = snapshot->activeTenant->companyNameEn;
        }
        services.links = std::make_shared<CustomerContactLinks>(opener(), companyAr, companyEn);
        services.photos = photos();
        services.photoCacheDir =
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/delivery_proof");
        services.openSubOrderScan = [navigator] {
            // The router goes in as a parameter, which is copied into the coroutine's frame; a
            // capture would die with the temporary lambda while the push is still awaited.
            if (navigator) detached([](QPointer<AppRouter> r) -> QCoro::Task<> {
                if (r) co_await r->push(AppRoute::ordersDeliveryScan, std::any(true));
            }(navigator));
        };
        services.back = [navigator] {
            if (navigator && !navigator->maybePop()) navigator->go(AppRoute::ordersDelivery);
        };
        return services;
    };
}

// No parent is passed on, so the caller has to take ownership of the returned page.
QWidget* buildOrderDetailsPage(const RouteMatch& match, DeliveryDetailServices services) {
    return new OrderDetailsPage(match.extraAs<OrderDetailsPageArgs>(), std::move(services));
}

QWidget* buildOnSiteOrderPage(const RouteMatch& match, DeliveryDetailServices services) {
    return new OnSiteOrderPage(match.extraAs<OnSiteOrderDetailsArgs>(), std::move(services));
}

QWidget* buildDeliveryOrderDetailPane(DeliveryDetailServices services, QWidget* parent) {
    return new DeliveryOrderDetailPane(std::move(services), parent);
}
