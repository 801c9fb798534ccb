/*
 * Adds a callback to the locator's route table that gives the router a builder for the design
 * system route and one for the layout showcase; both return a new, parentless page for the caller
 * to own.
 */
#include "features/design_system/design_system_registration.h"

#include "core/routing/app_router.h"
#include "core/routing/route_table.h"
#include "features/design_system/view/design_system_page.h"
#include "features/design_system/view/layout_showcase_page.h"

void registerDesignSystem(ServiceLocator& l) {
    RouteTable::of(l).add([](const RouteContext& c) {
        c.router.setPageBuilder(AppRoute::designSystem, [](const RouteMatch&) -> QWidget* { return new DesignSystemPage; });
        c.router.setPageBuilder(AppRoute::layoutShowcase,
                                [](const RouteMatch&) -> QWidget* { return new LayoutShowcasePage; });
    });
}
