/*
 * Checks that the quick actions bar offers orders first and customers second, and that clicking
 * its buttons in turn asks for the matching routes. The callback only records the routes, so no
 * navigation takes place.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "features/point_of_sale/view/widgets/quick_actions_bar.h"

namespace {

TEST(QuickActionsBarTest, OrdersThenCustomersInTheScreensLanguage) {
    std::vector<AppRoute> went;
    QWidget window;
    window.resize(600, 800);
    // The window is the parent and deletes the bar.
    auto* bar = new QuickActionsBar([&](AppRoute r) { went.push_back(r); }, &window);
    bar->setGeometry(0, 0, 600, 160);
    window.show();
    const auto actions = QuickActionsBar::actionItems(&window, {});
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].name.value(QStringLiteral("en")), QStringLiteral("Orders"));
    EXPECT_EQ(actions[0].name.value(QStringLiteral("ar")), QStringLiteral("Orders"));
    EXPECT_EQ(actions[1].name.value(QStringLiteral("en")), QStringLiteral("Customers"));
    // Equal by their names alone.
    ActionEntity other{actions[0].name, [] {}};
    EXPECT_EQ(actions[0], other);
    EXPECT_FALSE(actions[0] == actions[1]);

    ASSERT_EQ(bar->buttons().size(), 2u);
    // The height comes from the window's 800 and not from the bar's 160: 800 x 0.055 is 44.
    EXPECT_EQ(bar->buttons()[0]->height(), int(800 * 0.055));
    for (QWidget* b : bar->buttons()) QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(went, (std::vector<AppRoute>{AppRoute::posOrderHistory, AppRoute::customersPage}));
}

}  // namespace
