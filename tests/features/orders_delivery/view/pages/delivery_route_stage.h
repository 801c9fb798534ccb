/*
 * Hosts a router in a test window and opens delivery detail pages on it with substitute services.
 * RouteStage borrows the bloc and clock of a DeliveryWorld, which must therefore outlive it. Its
 * constructor fills the services, registers the page builders and goes to a blank list page;
 * open() then pushes a detail route on top and hands back the typed page.
 */
#pragma once

#include <QTemporaryDir>

#include "core/helpers/detached.h"
#include "core/routing/app_router.h"
#include "features/orders_delivery/delivery_detail_routes.h"
#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/widgets/detail/customer_contact_links.h"
#include "features/orders_delivery/view/widgets/overlays/proof_photo_source.h"
#include "support/children_of_type.h"
#include "support/posted_events.h"
#include "ui_kit/widgets/display/kit_text.h"

// The delivery detail pages reached the way the list reaches them below 920: through the router,
// with the feature's page builders, in a window 919 wide.
namespace delivery_view {

struct NoPhotos final : delivery::ProofPhotoSource {
    // Finishes at once with a default pick, so a flow that asks for a photo never waits for a
    // camera or a file dialog.
    QCoro::Task<delivery::PhotoPick> take(QWidget*) override { co_return delivery::PhotoPick{}; }
};

// The callbacks and page builders capture this, so an instance has to stay at one address; the
// tests keep it in a unique_ptr.
struct RouteStage {
    RouteStage(DeliveryWorld& world, const GalleryCase& c = {false, "en"}, QSize size = {919, 1000})
        : stage(c, size) {
        services.bloc = world.bloc.get();
        services.clock = &world.clock;
        services.links = std::make_shared<delivery::CustomerContactLinks>(nullptr, QString(), QStringLiteral("Acme"));
        services.photos = std::make_shared<NoPhotos>();
        services.photoCacheDir = cache.path();
        services.openSubOrderScan = [this] { ++scans; };
        // The router is created only after the services are filled, hence the check when the
        // callback runs.
        services.back = [this] { if (router) router->maybePop(); };
        router = stage.put(new AppRouter);
        router->setAnimated(false);
        for (AppRoute route : {AppRoute::landing, AppRoute::ordersDelivery})
            router->setPageBuilder(route, [](const RouteMatch&) { return new QWidget; });
        router->setPageBuilder(AppRoute::ordersDeliveryDetails,
                               [this](const RouteMatch& m) { return buildOrderDetailsPage(m, services); });
        router->setPageBuilder(AppRoute::ordersDeliveryOnSite,
                               [this](const RouteMatch& m) { return buildOnSiteOrderPage(m, services); });
        router->go(AppRoute::ordersDelivery);
    }
    // Opens the route with the extra and returns its page.
    template <class Page>
    Page* open(AppRoute route, std::any extra) {
        // The lambda captures nothing and takes its values as parameters, because a coroutine
        // copies parameters into its frame, while captures would die with this temporary lambda.
        // The QPointer turns null if the router is deleted before the body runs.
        detached([](QPointer<AppRouter> r, AppRoute route, std::any extra) -> QCoro::Task<> {
            if (r) co_await r->push(route, std::move(extra));
        }(QPointer<AppRouter>(router), route, std::move(extra)));
        // The push is detached, so its result is seen only by polling. If the page never arrives,
        // the cast below gives null and callers have to check for it.
        EXPECT_TRUE(test_support::waitUntil([&] { return dynamic_cast<Page*>(router->currentPage()) != nullptr; }));
        EXPECT_TRUE(test_support::drainPostedEvents());
        return dynamic_cast<Page*>(router->currentPage());
    }
    QStringList texts() {
        QStringList all;
        for (const KitText* t : test_support::childrenOf<KitText>(&stage.themed.window()))
            if (t->isVisibleTo(&stage.themed.window())) all << t->text();
        return all;
    }
    int modalsOpen() { return openRoutes(stage); }

    Stage stage;
    QTemporaryDir cache;
    delivery::DeliveryDetailServices services;
    AppRouter* router = nullptr;
    int scans = 0;
};

}  // namespace delivery_view
