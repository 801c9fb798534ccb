/*
 * Checks the orders list from the grouping of rows by day up to the whole pane on a page that
 * talks to a test server. The pane tests queue the server's answers first, open the page, then use
 * the pane and wait for the bloc's state to come back into it. The pane shows one page cut out of
 * the longer list the bloc holds, so the ids are read from the list model, and paging is compared
 * with the logged events and the requests the server received.
 */
#include <gtest/gtest.h>

#include "features/orders_management/view/orders_page_world.h"
#include "features/orders_management/view/utils/order_format.h"
#include "features/orders_management/view/widgets/list/cursor_page_window.h"
#include "features/orders_management/view/widgets/list/list_placeholders.h"
#include "features/orders_management/view/widgets/list/order_list_entry.h"
#include "features/orders_management/view/widgets/list/orders_list_model.h"
#include "features/orders_management/view/widgets/list/orders_list_pane.h"
#include "support/gallery_check.h"
#include "ui_kit/widgets/footers/app_pages_footer.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

namespace {

using namespace orders_page_world;
using namespace std::chrono_literals;
using test_support::waitUntil;

OrderPtr orderAt(int id, const QDateTime& created) {
    auto order = std::make_shared<OrderEntity>();
    order->id = id;
    order->createdAt = created;
    return order;
}

// The orders are not sorted by time: number 5, ten seconds old, follows two of yesterday. Grouping
// looks at neighbours, so today's divider comes twice, and 6 orders with 4 dividers give 10 rows.
TEST(GroupOrdersByDayTest, ConsecutiveOrdersOfOneLabelShareADividerAndARepeatStartsAGroup) {
    const QDateTime now(QDate(2026, 3, 5), QTime(15, 0), Qt::UTC);
    const QList<OrderPtr> orders = {orderAt(1, now.addSecs(-60)), orderAt(2, now.addSecs(-30)), orderAt(3, now.addDays(-1)),
                                    orderAt(4, now.addDays(-1).addSecs(-60)), orderAt(5, now.addSecs(-10)),
                                    orderAt(6, now.addDays(-4))};
    const QList<OrderListEntry> entries = groupOrdersByDay(false, orders, now);
    QStringList shape;
    for (const OrderListEntry& e : entries) {
        if (const auto* d = std::get_if<DayDividerEntry>(&e)) shape.append(u'[' + d->label + u']');
        else shape.append(QString::number(std::get<OrderCardEntry>(e).order->id));
    }
    // The expected labels come from the formatter and not from fixed text, so the test is about
    // where the dividers fall, not about their wording.
    const QString today = order_format::orderDayLabel(false, now.addSecs(-60), now);
    const QString yesterday = order_format::orderDayLabel(false, now.addDays(-1), now);
    const QString older = order_format::orderDayLabel(false, now.addDays(-4), now);
    EXPECT_EQ(yesterday, QStringLiteral("Yesterday"));
    EXPECT_EQ(shape, (QStringList{u'[' + today + u']', QStringLiteral("1"), QStringLiteral("2"), u'[' + yesterday + u']',
                                  QStringLiteral("3"), QStringLiteral("4"), u'[' + today + u']', QStringLiteral("5"),
                                  u'[' + older + u']', QStringLiteral("6")}));
    EXPECT_TRUE(groupOrdersByDay(false, {}, now).isEmpty());
}

class OrdersListPaneTest : public OrdersPageWorld {
protected:
    OrdersListPane* pane() const { return find<OrdersListPane>(QStringLiteral("ordersListPane")); }
    bool listShown() const { return pane() && pane()->shown() == OrdersListPane::Shown::list; }
    // Unlike listShown(), this does not check for a missing pane, so it may be called only once
    // the list is shown.
    QList<int> shownIds() const {
        QList<int> ids;
        for (const OrderPtr& o : pane()->list()->ordersModel()->orders()) ids.append(o->id);
        return ids;
    }
};

TEST_F(OrdersListPaneTest, NextLoadsTheNextPageOnceAndBackThenNextMovesWithoutARequest) {
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, ordersPage(1, 15, true)));
    // The hold keeps the second page back until release(), so the test can look at the pane while
    // the request is under way without racing it.
    auto secondPage = std::make_shared<test_support::AnswerHold>();
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, ordersPage(16, 15, false), "application/json", {}, secondPage));
    // Standing answer for later requests, such as the one for another tab.
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, ordersPage(100, 3, false)));
    open();
    ASSERT_TRUE(waitUntil([&] { return listShown(); }));
    ASSERT_EQ(shownIds().size(), 15);
    AppPagesFooter* footer = pane()->footer();
    EXPECT_FALSE(footer->backButton()->isActive());
    ASSERT_NE(footer->nextButton(), nullptr);
    EXPECT_TRUE(footer->nextButton()->isActive());
    // Day dividers are rows of the list.
    EXPECT_GT(pane()->list()->ordersModel()->rowCount(), 15);
    EXPECT_TRUE(pane()->list()->ordersModel()->index(0).data(OrdersListModel::kDividerRole).isValid());

    log_->events.clear();
    server_.clearRequests();
    pane()->next();
    pane()->next();  // a second press while it loads asks nothing more
    EXPECT_EQ(events(QStringLiteral("loadMore")).size(), 1);
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().scope().currentList().isLoadingMore(); }));
    // A count of 1 means that the request has arrived and its answer is being kept back.
    ASSERT_TRUE(waitUntil([&] { return secondPage->holding() == 1; }));
    QApplication::processEvents();
    EXPECT_NE(pane()->footer()->spinner(), nullptr);
    // The press does not move the page by itself; the page changes once the new orders are there.
    EXPECT_EQ(pane()->window().page(), 1);
    secondPage->release();
    ASSERT_TRUE(waitUntil([&] { return pane()->window().page() == 2; }));
    EXPECT_EQ(orderRequests().size(), 1u);
    // Ids 16 to 30: the second page leaves out the first 15, which stay held for going back.
    const QList<int> second = shownIds();
    ASSERT_EQ(second.size(), 15);
    EXPECT_EQ(second.front(), 16);
    EXPECT_EQ(second.back(), 30);
    EXPECT_EQ(AppPagesFooter::rangeText(pane(), AppPagesFooter::Options{2, 2, 15, 15, 40.0}),
              pane()->footer()->range()->text());

    pane()->back();
    EXPECT_EQ(shownIds().front(), 1);
    EXPECT_EQ(pane()->window().page(), 1);
    // With the log empty again, the check below proves that page 2 came from orders already held.
    log_->events.clear();
    pane()->next();
    EXPECT_EQ(pane()->window().page(), 2);
    EXPECT_EQ(shownIds().front(), 16);
    EXPECT_TRUE(events(QStringLiteral("loadMore")).isEmpty());
    // A page chip; another tab starts on page 1.
    pane()->goToPage(1);
    EXPECT_EQ(shownIds().front(), 1);
    // Leaves the window on page 2, so that page 1 after the tab switch is a real restart.
    pane()->goToPage(2);
    bloc_->add(SelectTab{QStringLiteral("pending")});
    ASSERT_TRUE(waitUntil([&] { return listShown() && bloc_->state().scope().activeTab == QStringLiteral("pending"); }));
    EXPECT_EQ(pane()->window().page(), 1);
}

TEST_F(OrdersListPaneTest, TappingACardSelectsItsOrderAndTheEmptyListTellsASearchFromNone) {
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, ordersPage(1, 3, false)));
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, ordersPage(1, 0, false, 0)));
    open();
    ASSERT_TRUE(waitUntil([&] { return listShown(); }));
    OrdersList* list = pane()->list();
    // Row 0 is a day divider, so a card can stand at row 1 at the earliest.
    const int row = list->rowOf(OrderKey{2, OrderType::order});
    ASSERT_GT(row, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().scope().selectedOrderId == 2; }));
    EXPECT_EQ(list->ordersModel()->selected(), (OrderKey{2, OrderType::order}));

    struct Case {
        QString query;
        QString text;
    };
    // A query of spaces counts as no search and gives the plain text.
    for (const Case& c : {Case{QStringLiteral("   "), QStringLiteral("No orders to display")},
                          Case{QStringLiteral("zz"), QStringLiteral("couldn't find any results matching your search")}}) {
        bloc_->add(SearchOrders{c.query});
        // The pane is already empty when the second query is sent, so waiting for emptiness alone
        // would pass while the first query's text is still shown; comparing the search as well
        // tells the two apart.
        ASSERT_TRUE(waitUntil([&] { return pane()->shown() == OrdersListPane::Shown::empty && bloc_->state().scope().search == c.query; }));
        EXPECT_EQ(pane()->emptyView()->text(), c.text);
    }
}

}  // namespace
