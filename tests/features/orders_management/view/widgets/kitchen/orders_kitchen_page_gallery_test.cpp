/*
 * Renders the orders page with its kitchen view open and saves one picture for each pairing of
 * gallery case and window width. The server answers a fixed page of two main orders and one
 * sub-order; each width then gets a new bloc and a newly opened page, is switched to the kitchen
 * view and is awaited until three cards show. After that the layout is checked for gallery
 * problems and the window is grabbed.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "features/orders_management/view/orders_page_world.h"
#include "features/orders_management/view/widgets/kitchen/kitchen_board.h"
#include "features/orders_management/view/widgets/kitchen/orders_kitchen_view.h"
#include "support/animations.h"
#include "support/gallery_check.h"
#include "support/posted_events.h"

namespace {

using namespace orders_page_world;
using namespace std::chrono_literals;
using test_support::waitUntil;

class OrdersKitchenPageGalleryTest : public OrdersPageWorld, public ::testing::WithParamInterface<GalleryCase> {};

// The board in the orders page: the title bar keeps only its view toggle, no tabs.
TEST_P(OrdersKitchenPageGalleryTest, TheBoardInThePageAtBothWidths) {
    // The guards act for as long as they live, so they stay as named locals until the last grab.
    const GalleryCase c = GetParam();
    ReduceMotionGuard still(true);
    PrefersDarkGuard platformLight(false);
    clock_.setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 40), Qt::UTC));
    QJsonObject late = order_payloads::mainOrder(1042, 3, 0, QStringLiteral("processing"));
    QJsonObject fresh = order_payloads::subOrder(77, 2);
    QJsonObject body = order_payloads::flatPage({late, order_payloads::mainOrder(1043, 1, 0, QStringLiteral("processing"))}, {fresh});
    // A null next cursor on both lists says there is nothing more to load, so the count stays at
    // three cards.
    body.insert(QStringLiteral("pagination"),
                QJsonObject{{QStringLiteral("orders_cursor"), QJsonObject{{QStringLiteral("total"), 2}, {QStringLiteral("next"), QJsonValue()}}},
                            {QStringLiteral("sub_orders_cursor"), QJsonObject{{QStringLiteral("total"), 1}, {QStringLiteral("next"), QJsonValue()}}}});
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, bytes(body)));
    for (const int width : {1400, 920}) {
        close();
        makeBloc();  // a visit's holder closes with its page
        open(std::nullopt, std::nullopt, QSize(width, 900), c);
        bloc_->add(SetView{OrderView::kitchen});
        // The view is looked up again on each poll, since it may not exist until the SetView event
        // has been handled.
        ASSERT_TRUE(waitUntil([&] {
            auto* view = find<OrdersKitchenView>(QStringLiteral("ordersKitchenView"));
            return view && view->shownPane() == 1 && view->board()->cardCount() == 3;
        }));
        // Animations and posted events must be finished before the check and the grab, or the
        // picture could catch a half-drawn state.
        test_support::finishAnimations(window());
        ASSERT_TRUE(test_support::drainPostedEvents());
        const QStringList problems = test_support::galleryProblems(window(), c.picture({QStringLiteral("Item")}));
        EXPECT_TRUE(problems.isEmpty()) << width << ": " << problems.join(QLatin1Char('\n')).toStdString();
        const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/orders_management"),
                                            QStringLiteral("orders_page_kitchen_%1").arg(width));
        ASSERT_TRUE(window().grab().toImage().save(path)) << path.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(AllCases, OrdersKitchenPageGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
