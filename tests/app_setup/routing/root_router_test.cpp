#include "core/helpers/clock.h"
#include "app_setup/routing/root_router.h"
#include "features/landing/view/pages/store_mode_landing_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QPushButton>

#include "features/global_search/api/global_search_prefill.h"
#include "features/location/view/setup_page.h"

namespace {

QString textOf(AppRouter& router, const char* name) {
    auto* label = router.currentPage()->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

TEST(RootRouterTest, PagesNameTheirScreenAndReadTheirArgumentsIgnoringExtrasOfAnotherType) {
    std::unique_ptr<AppRouter> router(buildRootRouter(nullptr, nullptr, Clock::system()));
    router->setAnimated(false);
    EXPECT_EQ(router->location(), QStringLiteral("/splash"));  // the first location; unknown status stays

    struct Case {
        QString location;
        std::any extra;
        QString screen;
        QString argument;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("/landing/pos-landing/pos-order-details?id=12"), {}, QStringLiteral("OrderDetailsPage"),
         QStringLiteral("order id: 12")},
        {QStringLiteral("/landing/pos-landing/pos-order-details?id=x"), {}, QStringLiteral("OrderHistoryTablePage"), {}},
        {QStringLiteral("/landing/pos-landing/pos-order-details"), {}, QStringLiteral("OrderHistoryTablePage"), {}},
        {QStringLiteral("/landing/orders-delivery/scan"), {}, QStringLiteral("ScanOrderPage"), QStringLiteral("flag: false")},
        {QStringLiteral("/landing/orders-delivery/scan"), std::any(true), QStringLiteral("ScanOrderPage"),
         QStringLiteral("flag: true")},
        {QStringLiteral("/landing/orders"), std::any(GlobalSearchPrefill{QStringLiteral("ORD-7"), {}}),
         QStringLiteral("OrdersPage"), QStringLiteral("initial search: ORD-7\ninitial order: none")},
        {QStringLiteral("/landing/inventory"), std::any(42), QStringLiteral("InventoryScreen"),
         QStringLiteral("initial search: none")},
        {QStringLiteral("/landing/tasks-landing/customers-page"), {}, QStringLiteral("TaskDetailsPage"),
         QStringLiteral("flags: false, false")},
    };
    for (const Case& c : cases) {
        router->go(c.location, c.extra);
        EXPECT_EQ(textOf(*router, "routeScreen"), c.screen) << c.location.toStdString();
        if (!c.argument.isEmpty()) {
            EXPECT_EQ(textOf(*router, "routeArguments"), c.argument) << c.location.toStdString();
        }
        EXPECT_TRUE(textOf(*router, "routeLocation").endsWith(c.location)) << c.location.toStdString();
    }
    // The landing route is the landing screen; its hub leads to the point of sale.
    router->go(QStringLiteral("/landing"));
    ASSERT_NE(qobject_cast<StoreModeLandingScreen*>(router->currentPage()), nullptr);
    router->resize(1400, 900);
    router->show();
    QTest::qWait(20);
    auto* link = router->currentPage()->findChild<QLabel*>(QStringLiteral("landingHub_pos-landing"));
    ASSERT_NE(link, nullptr);
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    EXPECT_EQ(router->location(), QStringLiteral("/landing/pos-landing"));
    router->hide();
    // The device setup page starts on the step an integer extra names (clamped), else on the first.
    for (const auto& [extra, step] : std::vector<std::pair<std::any, int>>{
             {std::any(3), 3}, {std::any(7), 3}, {std::any(-2), 0}, {std::any(QStringLiteral("3")), 0}, {{}, 0}}) {
        router->go(QStringLiteral("/setup"), extra);
        auto* page = dynamic_cast<SetupPage*>(router->currentPage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->currentStep(), step);
    }
}

}  // namespace
