/*
 * Renders the orders list page in each gallery case and saves the pictures after checking them for
 * display problems. For two window widths the test sets the tenant's answer, opens the page, waits
 * until the wanted state is reached and calls shoot(). Each state gets a PageWorld of its own in a
 * separate scope, so no answer, selection or filter leaks into the next picture.
 */
#include <gtest/gtest.h>

#include "features/orders_delivery/view/pages/delivery_page_fixture.h"
#include "features/orders_delivery/view/widgets/compact/orders_delivery_compact_shell.h"
#include "features/orders_delivery/view/widgets/wide/delivery_list_pane.h"
#include "features/orders_delivery/view/widgets/wide/orders_delivery_wide_shell.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

namespace {

using namespace delivery;
using namespace delivery_page;
namespace p = driver_payloads;

// The texts the tenant sends, in either script.
const QStringList kData{"Noura Al-Harbi", "Store 3", "Store 4", "Riyadh — Olaya", "Riyadh — Malqa", "on the way", "holded",
                        "complete", "ready for pickup", "processing", "Cash On Delivery", "Online", "ORD-", "#",
                        "10:00 - 12:00", "Riyadh - Olaya", "Store 3 - #3 - Olaya"};

QJsonObject onSite(int id) {
    QJsonObject o = p::order(id);
    o["shipping_method"] = QStringLiteral("On Site Delivery");
    return o;
}

// A mixed list: on-site order 57 with one of its two sub-orders complete, plain order 58, a group
// for order 70 that has no order entry of its own, and order 60 in the without-action list. Order
// 60 is holded, so that status is also appended to the statuses, with a name in both languages.
QJsonObject orders() {
    QJsonObject held = p::order(60, QStringLiteral("holded"));
    held["localized_status"] = p::names(QStringLiteral("holded"), QStringLiteral("معلق"));
    QJsonObject reply = p::activeOrders(
        {onSite(57), p::group(57, {p::subOrder(31, 57), p::subOrder(12, 57, QStringLiteral("complete"))}), p::order(58),
         p::group(70, {p::subOrder(71, 70), p::subOrder(72, 70, QStringLiteral("processing"))})},
        {held});
    QJsonArray statuses = reply["statuses"].toArray();
    statuses.append(QJsonObject{{"en", "holded"}, {"ar", "معلق"}, {"type", "without_action"}});
    reply["statuses"] = statuses;
    return reply;
}

class OrdersDeliveryPageGalleryTest : public ::testing::TestWithParam<GalleryCase> {
protected:
    // The window's picture; its problems over `checked` (the window, or an open modal alone).
    void shoot(PageWorld& w, const QString& stem, const QWidget* checked = nullptr) {
        const GalleryCase c = GetParam();
        ASSERT_TRUE(test_support::drainPostedEvents());
        const QStringList problems = test_support::galleryProblems(checked ? *checked : w.stage.window(), c.picture(kData));
        // A problem is reported without stopping, so the picture is still saved and can be looked
        // at.
        EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
        const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/orders_delivery"), stem);
        // A fatal check here leaves only shoot(), not the calling test, which goes on to its next
        // picture.
        ASSERT_TRUE(w.stage.window().grab().toImage().save(path)) << path.toStdString();
    }
    // Motion is held still so that a picture does not depend on the moment it was taken.
    ReduceMotionGuard still{true};
    PrefersDarkGuard platformLight{false};
};

TEST_P(OrdersDeliveryPageGalleryTest, TheListInItsStatesAndTheFilters) {
    // The layout changes at 920: 919 is the widest compact window and 1400 shows the wide shell.
    // Five states at two widths make ten pictures per case.
    for (const int width : {919, 1400}) {
        const QString at = QString::number(width);
        {
            // Before the answer: skeletons and shimmer.
            PageWorld w(GetParam(), {width, 900});
            auto hold = std::make_shared<test_support::AnswerHold>();
            LoopbackHttpServer::Response held;
            held.body = p::text(orders());
            held.hold = hold;
            w.world.tenant.server().on(QStringLiteral("GET"), u'/' + ApiRoutes::driver_active_orders(), held);
            // open() and not openLoaded(), which would wait for the very answer that is being held
            // back.
            w.open();
            // Once the server holds the request, the page is certain to be waiting for its list.
            ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() == 1; }));
            shoot(w, QStringLiteral("delivery_page_loading_") + at);
            hold->release();
            ASSERT_TRUE(w.world.waitFor([](const auto& s) { return s.activeOrders.asLoaded() != nullptr; }));
        }
        {
            PageWorld w(GetParam(), {width, 900});
            w.world.tenant.setActiveOrders(orders());
            w.openLoaded();
            if (width >= 920) w.world.bloc->add(DeliverySelectOrder{*w.world.listedOrder(58)});
            w.world.settle();
            shoot(w, QStringLiteral("delivery_page_list_") + at);

            OrderFilters filters;
            // Set before the filters open, so the picture shows chosen options. In this payload
            // order 60 is the only holded entry.
            filters.kinds = {OrderKind::order};
            filters.statuses = {QStringLiteral("holded")};
            w.world.bloc->add(DeliveryApplyFilters{filters});
            w.world.waitFor([&](const auto& s) { return s.filters == filters; });
            if (width >= 920) w.page->wideShell()->listPane()->filterButton()->open();
            else w.page->compactShell()->openFilters();
            ASSERT_TRUE(test_support::waitUntil([&] { return delivery_view::openRoutes(w.stage) == 1; }));
            ModalRoute* sheet = ModalHost::of(w.page).top();
            // Ends the opening transition at once; otherwise the picture could catch the sheet
            // halfway.
            sheet->finishTransition();
            shoot(w, QStringLiteral("delivery_page_filters_") + at, sheet);
        }
        {
            PageWorld w(GetParam(), {width, 900});
            w.world.tenant.setActiveOrders(p::activeOrders({}));
            w.openLoaded();
            shoot(w, QStringLiteral("delivery_page_empty_") + at);
        }
        {
            PageWorld w(GetParam(), {width, 900});
            // The message comes in both languages, so the English and Arabic cases each have a
            // text of their own to show.
            w.world.tenant.answer(ApiRoutes::driver_active_orders(), 500,
                                  R"({"message":{"en":"The server is busy","ar":"الخادم مشغول"}})");
            w.open();
            w.world.waitFor([](const auto& s) { return s.activeOrders.asError() != nullptr; });
            w.world.settle();
            shoot(w, QStringLiteral("delivery_page_error_") + at);
        }
    }
}

// Names each case by theme and language, for example dark_ar; gtest needs these names to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllCases, OrdersDeliveryPageGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
