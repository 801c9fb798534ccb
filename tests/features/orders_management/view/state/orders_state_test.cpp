/*
 * Checks what the orders state derives from its own data: the scope in use, the list on show, the
 * selected order, the query key and the dataset counts. The tests fill tab lists, search text and
 * filters directly on OrdersState or DatasetScope and then read the answers back, so no event
 * handling runs between the two. Later tests cover equality, the text that describe makes of
 * states and events, and how OperationFlow picks a branch.
 */
#include <gtest/gtest.h>

#include "features/orders_management/view/state/orders_event.h"
#include "features/orders_management/view/state/orders_fixtures.h"

namespace {

using namespace orders_fixtures;

TEST(OrdersStateTest, AFreshStateShowsNothing) {
    const OrdersState state;
    // Comparing addresses shows that scope() hands out the state's own member by reference; a copy
    // with equal contents would fail here.
    EXPECT_EQ(&state.scope(), &state.all);
    EXPECT_TRUE(state.scope().currentList().isIdle());
    EXPECT_FALSE(state.scope().selectedOrder());
    EXPECT_EQ(state.scope().queryKey(), u"base");
    for (OrderDataset dataset : {OrderDataset::all, OrderDataset::orders, OrderDataset::subOrders})
        EXPECT_EQ(state.dataSetCount(dataset), 0);
    EXPECT_EQ(state, OrdersState());
}

TEST(OrdersStateTest, AFilterAloneMakesAQueryWithItsOwnKey) {
    DatasetScope scope;
    scope.filterValues.set(QStringLiteral("order_type"), QStringLiteral("sub_order"));
    scope.queryList = loaded({order(1, QStringLiteral("pending"))}, meta(1));
    EXPECT_TRUE(scope.isQuerying());
    // No search text is set, so one filter is enough to switch currentList from the tab lists to
    // queryList.
    EXPECT_EQ(scope.currentList(), scope.queryList);
    // The key is "q:", the search text, ":" and the filters, so an empty search leaves two colons
    // in a row.
    EXPECT_EQ(scope.queryKey(), u"q::{order_type: sub_order}");
    scope.search = QStringLiteral("ab");
    scope.filterValues.set(QStringLiteral("filters[order_status]"), QJsonArray{QStringLiteral("pending"), 3});
    // Filters appear in the order they were set, and an array prints its strings and numbers alike
    // without quotes.
    EXPECT_EQ(scope.queryKey(), u"q:ab:{order_type: sub_order, filters[order_status]: [pending, 3]}");
}

TEST(OrdersStateTest, TheSelectionIsFoundInAnyLoadedListByIdAndType) {
    DatasetScope scope;
    scope.activeTab = QStringLiteral("pending");
    // Both orders carry id 4, so the id alone can't tell them apart and the type has to decide.
    const OrderPtr main = order(4, QStringLiteral("processing"));
    const OrderPtr subOrder = sub(4, QStringLiteral("processing"));
    // The active tab is loaded but empty, which forces the lookup to go on to the other tab's
    // list.
    scope.tabLists.set(QStringLiteral("pending"), loaded({}, meta(0)));
    scope.tabLists.set(QStringLiteral("processing"), loaded({main, subOrder}, meta(1, 1)));
    scope.selectedOrderId = 4;
    scope.selectedOrderType = OrderType::subOrder;
    EXPECT_EQ(scope.selectedOrder(), subOrder);
    scope.selectedOrderType = OrderType::order;
    EXPECT_EQ(scope.selectedOrder(), main);
    scope.selectedOrderType.reset();
    EXPECT_EQ(scope.selectedOrder(), main);
    scope.selectedOrderId = 5;
    EXPECT_FALSE(scope.selectedOrder());
}

TEST(OrdersStateTest, DatasetCountsComeFromTheAllTabMetas) {
    OrdersState state;
    state.orders.tabLists.set(QStringLiteral("all"), loaded({}, meta(12)));
    // The count for all is the sum of the two narrower datasets: 12 with sub-orders not loaded,
    // then 12 + 5 = 17.
    EXPECT_EQ(state.dataSetCount(OrderDataset::all), 12);
    EXPECT_EQ(state.dataSetCount(OrderDataset::orders), 12);
    state.subOrders.tabLists.set(QStringLiteral("all"), loaded({}, meta(std::nullopt, 5)));
    EXPECT_EQ(state.dataSetCount(OrderDataset::all), 17);
    EXPECT_EQ(state.dataSetCount(OrderDataset::subOrders), 5);
    OrdersState fromAll;
    fromAll.all.tabLists.set(QStringLiteral("all"), loaded({}, meta(3, 2)));
    // With the narrower scopes empty, counts come from the all scope's meta instead: 3 orders, and
    // 3 + 2 = 5 together.
    EXPECT_EQ(fromAll.dataSetCount(OrderDataset::orders), 3);
    EXPECT_EQ(fromAll.dataSetCount(OrderDataset::all), 5);
}

TEST(OrdersStateTest, StatesCompareByValueAndOrdersByIdentity) {
    const OrderPtr a = order(1, QStringLiteral("pending"));
    OrdersState one;
    OrdersState two;
    one.all.tabLists.set(QStringLiteral("all"), loaded({a}, meta(1)));
    two.all.tabLists.set(QStringLiteral("all"), loaded({a}, meta(1)));
    EXPECT_EQ(one, two);
    // This order has the same id and status but is a new object, so the lists differ: orders are
    // compared by pointer.
    two.all.tabLists.set(QStringLiteral("all"), loaded({order(1, QStringLiteral("pending"))}, meta(1)));
    EXPECT_NE(one, two);
    // Tabs keep the order they were first loaded in.
    one.all.tabLists.set(QStringLiteral("pending"), OrderList::loading());
    // Setting an existing key replaces its list in place and does not move it behind "pending".
    one.all.tabLists.set(QStringLiteral("all"), OrderList::loading());
    EXPECT_EQ(one.all.tabLists.keys(), (QStringList{QStringLiteral("all"), QStringLiteral("pending")}));
}

TEST(OrdersStateTest, TextFormsNameFieldsAndLeaveOutTypedTexts) {
    OrdersState state;
    state.all.search = QStringLiteral("Noura 0598765432");
    state.all.filterValues.set(QStringLiteral("customer"), QStringLiteral("Noura"));
    const QString text = state.describe();
    EXPECT_TRUE(text.startsWith(u"OrdersState(activeDataset: all, orders: DatasetScope(filterValues: "));
    EXPECT_FALSE(text.contains(u"Noura"));
    EXPECT_FALSE(text.contains(u"0598765432"));
    EXPECT_EQ(OperationFlow::loading(QStringLiteral("complete")).describe(), u"OperationFlow.loading(action: complete)");
    EXPECT_EQ(describe(OrdersEvent(LoadTab{OrderDataset::all, QStringLiteral("processing"), false, true})),
              u"OrdersEvent.loadTab(dataset: all, tab: processing, refresh: false, ignoreQuery: true)");
    const QString complete = describe(OrdersEvent(CompleteOrder{CompleteOrderParams{5, QStringLiteral("913572")}, {}}));
    EXPECT_TRUE(complete.contains(u"orderId: 5"));
    // The id stays readable in the text, while the second value of CompleteOrderParams must not
    // reach it.
    EXPECT_FALSE(complete.contains(u"913572"));
    EXPECT_FALSE(describe(OrdersEvent(SearchOrders{QStringLiteral("0598765432")})).contains(u"0598765432"));
}

TEST(OperationFlowTest, MaybeWhenCallsTheGivenBranchElseOrElse) {
    auto label = [](const OperationFlow& flow) {
        return flow.maybeWhen<QString>([] { return QStringLiteral("else"); },
                                       [](const std::optional<QString>& action) { return action.value_or(QString()); });
    };
    EXPECT_EQ(label(OperationFlow::idle()), u"else");
    EXPECT_EQ(label(OperationFlow::loading(QStringLiteral("complete"))), u"complete");
    // A failure carries an action too, yet it takes the fallback because no failure branch was
    // passed.
    EXPECT_EQ(label(OperationFlow::failure(Failure::of(QStringLiteral("x"), QStringLiteral("x")), QStringLiteral("complete"))),
              u"else");
    EXPECT_EQ(OperationFlow::failure(Failure::of(QStringLiteral("x"), QStringLiteral("x")), QStringLiteral("complete")).action(),
              QStringLiteral("complete"));
}

}  // namespace
