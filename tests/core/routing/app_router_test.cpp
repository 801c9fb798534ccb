/*
 * Drives an AppRouter whose pages are plain labels and checks its stack, the value a pushed page
 * returns and the redirect. go builds the stack from the location's ancestors, push adds a page on
 * top and yields a task that ends when this page pops, and the redirect is asked on go and again
 * on refresh.
 */
#include "core/routing/app_router.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "support/await.h"

using namespace AppRouteNavigation;

namespace {

QWidget* labelled(const RouteMatch& m) {
    auto* label = new QLabel(describe(m.route));
    label->setObjectName(QStringLiteral("page"));
    return label;
}

class AppRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests read the route straight after navigating, so no transition may be running.
        router.setAnimated(false);
        for (AppRoute r : all()) router.setPageBuilder(r, labelled);
    }
    AppRouter router;
};

TEST_F(AppRouterTest, GoBuildsTheAncestorsAndTheFirstRouteNeverPops) {
    router.go(QStringLiteral("/landing/pos-landing/pos-order-details?id=12"));
    EXPECT_EQ(router.depth(), 3);  // landing, the point of sale, the details
    EXPECT_EQ(router.currentRoute(), AppRoute::posOrderDetails);
    EXPECT_TRUE(router.maybePop());
    EXPECT_TRUE(router.maybePop());
    EXPECT_EQ(router.currentRoute(), AppRoute::landing);
    EXPECT_FALSE(router.maybePop());  // the first route stays
    EXPECT_EQ(router.depth(), 1);

    router.go(QStringLiteral("/landing/nowhere"));  // matches no route: stays
    EXPECT_EQ(router.location(), QStringLiteral("/landing"));
}

TEST_F(AppRouterTest, APushYieldsTheValueItsPagePopsWith) {
    router.go(AppRoute::inventory);
    bool finished = false;
    QString scanned;
    auto wait = [](AppRouter* r, bool* done, QString* out) -> QCoro::Task<> {
        std::any value = co_await r->push(AppRoute::inventoryScanner);
        // The pointer form of any_cast gives null when the value is empty or of another type,
        // where the other form would throw.
        if (const QString* text = std::any_cast<QString>(&value)) *out = *text;
        *done = true;
    };
    // A QCoro task starts at once and runs to its first suspension, so the page is already pushed
    // when the next line looks.
    auto task = wait(&router, &finished, &scanned);
    EXPECT_EQ(router.currentRoute(), AppRoute::inventoryScanner);
    EXPECT_FALSE(finished);
    router.maybePop(QStringLiteral("6281000000001"));
    test_support::await(std::move(task));
    EXPECT_TRUE(finished);
    EXPECT_EQ(scanned, QStringLiteral("6281000000001"));
    EXPECT_EQ(router.currentRoute(), AppRoute::inventory);
}

TEST_F(AppRouterTest, TheRedirectRunsOnNavigationAndOnRefresh) {
    bool signedIn = false;
    router.setRedirect([&signedIn](const QString& location) -> std::optional<QString> {
        const std::optional<AppRoute> route = routeOf(location);
        if (!signedIn && route && !isPublic(*route)) return resolvePath(AppRoute::logIn);
        if (signedIn && route == AppRoute::logIn) return resolvePath(AppRoute::landing);
        return std::nullopt;
    });
    router.go(AppRoute::orders);
    EXPECT_EQ(router.location(), QStringLiteral("/login"));
    signedIn = true;
    // Changing signedIn alone moves nothing. refresh asks the redirect about the current "/login",
    // which now answers "/landing".
    router.refresh();
    EXPECT_EQ(router.location(), QStringLiteral("/landing"));
}

}  // namespace
