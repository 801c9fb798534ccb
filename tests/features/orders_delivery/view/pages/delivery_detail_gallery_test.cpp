/*
 * Takes pictures of the order detail pane, the details page and the on-site page in their various
 * states, once for each theme and language case and at widths 919 and 1400. SetUp loads one set of
 * orders into a fixture world; a test then selects an order through the bloc or hands it to the
 * page as a route argument, and shoot() checks the window for problems and saves its image. The
 * selection lives in the world and carries over from one picture to the next, so the order of the
 * steps within a test matters.
 */
#include <gtest/gtest.h>

#include "features/orders_delivery/view/pages/delivery_route_stage.h"
#include "features/orders_delivery/view/pages/on_site_order_page.h"
#include "features/orders_delivery/view/pages/order_details_page.h"
#include "features/orders_delivery/view/widgets/detail/delivery_order_detail_pane.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "ui_kit/widgets/buttons/app_spinner.h"

namespace {

using namespace delivery;
using namespace delivery_view;
namespace p = driver_payloads;

// The texts the tenant sends, in either script.
const QStringList kData{"Noura Al-Harbi", "Store 3", "Store 4", "Riyadh — Olaya", "Riyadh — Malqa", "on the way",
                        "picked up", "holded", "complete", "ready for pickup", "processing", "Cash On Delivery",
                        "Online", "Item", "SKU-", "ORD-", "#", "+966501234567", "10:00 - 12:00", "WhatsApp", "QTY",
                        "حالة", "الدفع", "Damaged box"};

// An ordinary order turned on-site by its shipping method alone.
QJsonObject onSite(int id, const QString& status = QStringLiteral("picked up")) {
    QJsonObject order = p::order(id, status);
    order["shipping_method"] = QStringLiteral("On Site Delivery");
    return order;
}

// toObject() returns a copy, so the status object has to be put back after the reason is added;
// otherwise the change would be lost.
QJsonObject held(int id) {
    QJsonObject order = p::order(id, QStringLiteral("holded"));
    QJsonObject latest = order["latest_status"].toObject();
    latest["reason"] = QStringLiteral("Damaged box");
    order["latest_status"] = latest;
    return order;
}

class DeliveryDetailGalleryTest : public ::testing::TestWithParam<GalleryCase> {
protected:
    void SetUp() override {
        // A fixed time, set before the load, keeps texts reckoned from this clock the same on
        // every run.
        world.clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(11, 35), Qt::UTC));
        // Order 500 and group 500 belong together: two of the group's three sub-orders are set to
        // complete, and the on-site page's "progress" picture is of this order. The held and the
        // completed order go in the second list.
        world.tenant.setActiveOrders(p::activeOrders(
            {p::order(57, "picked up"), onSite(500),
             p::group(500, {p::subOrder(11, 500, "complete"), p::subOrder(12, 500, "complete"), p::subOrder(13)}),
             p::group(600, {p::subOrder(21, 600, "processing")})},
            {held(58), p::order(59, "complete")}));
        world.load();
    }
    // Posted events are drained first, so that pending layout and repainting are done before the
    // window is examined. Problems found do not stop the method, so the picture is still saved to
    // look at. A failed ASSERT leaves only this method; the calling test goes on to its next
    // picture.
    void shoot(QWidget& window, const QString& stem) {
        const GalleryCase c = GetParam();
        ASSERT_TRUE(test_support::drainPostedEvents());
        const QStringList problems = test_support::galleryProblems(window, c.picture(kData));
        EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
        const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/orders_delivery"), stem);
        ASSERT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
    }
    // Waits for both the selection and its loaded state, since the selected item alone does not
    // show that its details have arrived.
    void select(ChangedOrder item) {
        world.bloc->add(DeliverySelectOrder{item});
        world.waitFor([&](const auto& s) { return s.selectedOrder == item && s.orderSelect.asLoaded(); });
        world.settle();
    }
    // The id must be among the orders SetUp loaded: 57, 58, 59 or 500. Others, such as 700 and 701
    // below, are built from JSON instead.
    Order listed(qint64 id) { return *world.listedOrder(id); }
    SubOrder sub(const QJsonObject& json) { return subOrderOf(json, world.clock); }

    // Declared before the world, so both settings hold while it is built and until it is gone.
    // Reduced motion keeps spinners still, and the fixed platform preference leaves dark or light
    // to the case.
    ReduceMotionGuard still{true};
    PrefersDarkGuard platformLight{false};
    DeliveryWorld world;
};

TEST_P(DeliveryDetailGalleryTest, ThePaneInEachState) {
    // Both widths are taken before the first select(), because a selection stays in the world for
    // the rest of the test.
    for (const int width : {919, 1400}) {  // before anything is selected
        RouteStage stage(world, GetParam(), {width, 800});
        auto* pane = stage.stage.put(new DeliveryOrderDetailPane(stage.services));
        ASSERT_FALSE(pane->view().has_value());
        shoot(stage.stage.window(), QStringLiteral("delivery_detail_pane_empty_%1").arg(width));
    }
    for (const int width : {919, 1400}) {
        RouteStage stage(world, GetParam(), {width, 1900});
        // Emptied before the pane is built from these services, so the pictures show it without a
        // way back.
        stage.services.back = {};
        auto* pane = stage.stage.put(new DeliveryOrderDetailPane(stage.services));
        struct Shot {
            const char* stem;
            std::optional<ChangedOrder> item;
        };
        const std::vector<Shot> shots{{"order", listed(57)},
                                      {"on_site", sub(p::subOrder(13))},
                                      {"sub_order", sub(p::subOrder(21, 600, "processing"))},
                                      {"held", listed(58)},
                                      {"complete", listed(59)}};
        for (const Shot& shot : shots) {
            // One pane stays up through all the shots and follows the bloc's selection, unlike the
            // pages below, which are opened anew for each picture.
            if (shot.item) select(*shot.item);
            ASSERT_EQ(pane->view().has_value(), shot.item.has_value()) << shot.stem;
            shoot(stage.stage.window(), QStringLiteral("delivery_detail_pane_%1_%2").arg(QLatin1String(shot.stem)).arg(width));
        }
    }
}

TEST_P(DeliveryDetailGalleryTest, TheDetailsPageInEachState) {
    for (const int width : {919, 1400}) {
        struct Shot {
            const char* stem;
            ChangedOrder item;
        };
        const std::vector<Shot> shots{{"notify", listed(57)},
                                      {"pickup", sub(p::subOrder(13))},
                                      {"preparing", sub(p::subOrder(21, 600, "processing"))},
                                      {"held", listed(58)},
                                      {"complete", listed(59)}};
        for (const Shot& shot : shots) {
            // Selected before the page opens, so that it starts with the order's details already
            // loaded.
            select(shot.item);
            RouteStage stage(world, GetParam(), {width, 1500});
            OrderDetailsPageArgs args;
            // The item holds either an order or a sub-order, and just the matching argument is
            // filled; std::get would throw on the wrong kind.
            if (const auto* o = std::get_if<Order>(&shot.item)) args.order = *o;
            else args.subOrder = std::get<SubOrder>(shot.item);
            auto* page = stage.open<OrderDetailsPage>(AppRoute::ordersDeliveryDetails, args);
            ASSERT_NE(page, nullptr) << shot.stem;
            shoot(stage.stage.window(), QStringLiteral("delivery_details_%1_%2").arg(QLatin1String(shot.stem)).arg(width));
        }
    }
}

TEST_P(DeliveryDetailGalleryTest, TheOnSitePageInEachState) {
    for (const int width : {919, 1400}) {
        struct Shot {
            const char* stem;
            Order order;
        };
        // Only "progress" comes from the loaded lists. Orders 700 and 701 are in neither list, and
        // the page gets each order through its route argument, so nothing is selected here.
        const std::vector<Shot> shots{{"progress", listed(500)},
                                      {"waiting", orderOf(onSite(700), world.clock)},
                                      {"held", orderOf([] {
                                           // The held order gets its on-site method here, as
                                           // held() sets just the status and the reason.
                                           QJsonObject o = held(701);
                                           o["shipping_method"] = QStringLiteral("On Site Delivery");
                                           return o;
                                       }(), world.clock)}};
        for (const Shot& shot : shots) {
            RouteStage stage(world, GetParam(), {width, 1500});
            auto* page = stage.open<OnSiteOrderPage>(AppRoute::ordersDeliveryOnSite, OnSiteOrderDetailsArgs{shot.order});
            ASSERT_NE(page, nullptr) << shot.stem;
            ASSERT_NE(page->view(), nullptr) << shot.stem;
            // The waiting spinner stands at one frame, so every run pictures it alike.
            if (QWidget* waiting = page->findChild<QWidget*>("onSiteWaiting")) {
                auto* spinner = waiting->findChild<AppSpinner*>();
                ASSERT_NE(spinner, nullptr);
                // The fixture's reduced-motion guard is what keeps it still. Shots without the
                // waiting part skip this check.
                EXPECT_FALSE(spinner->isAnimating()) << shot.stem;
            }
            shoot(stage.stage.window(), QStringLiteral("delivery_on_site_%1_%2").arg(QLatin1String(shot.stem)).arg(width));
        }
    }
}

// The suffix names the case, for example "dark_en". Test names must be unique and may hold only
// letters, digits and underscores, so a language code with a hyphen would not do.
INSTANTIATE_TEST_SUITE_P(AllCases, DeliveryDetailGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
