/*
 * Checks the functions that turn one orders state into the next, without a bloc or requests.
 * applyOrderChange takes the state, the old status, the changed order (null for a deletion), new
 * counts if there are some and the event name, and returns a new state, so the tests can compare
 * it with the input they kept. A change has to reach the scope of the order's type and the "all"
 * scope alike, with lists, totals, selection and detail in step. The last test covers how server
 * counts become counts per tab.
 */
#include <gtest/gtest.h>

#include "features/orders_management/view/state/orders_fixtures.h"
#include "features/orders_management/view/state/orders_reducer.h"
#include "features/orders_management/view/state/orders_tabs.h"

namespace {

using namespace orders_fixtures;

const QString kPending = QStringLiteral("pending");
const QString kProcessing = QStringLiteral("processing");
const QString kOrderUpdated = QStringLiteral("flutter-order-updated");
const QString kSubUpdated = QStringLiteral("flutter-suborder-updated");

// The orders scope and the all scope with "pending" [5, 6], "processing" [7] and "all" [5, 6, 7].
OrdersState loadedState() {
    OrdersState state;
    // The totals are larger than the number of items held, 20 against 3 in "all", so a total
    // recounted from the items would be noticed.
    for (DatasetScope* scope : {&state.orders, &state.all}) {
        scope->tabLists.set(QStringLiteral("all"),
                            loaded({order(5, kPending), order(6, kPending), order(7, kProcessing)}, meta(20, 4)));
        scope->tabLists.set(kPending, loaded({order(5, kPending), order(6, kPending)}, meta(8, 2)));
        scope->tabLists.set(kProcessing, loaded({order(7, kProcessing)}, meta(3, 1)));
    }
    return state;
}

TEST(OrdersReducerTest, AStatusChangeMovesTheOrderAndKeepsTotalsInStep) {
    const OrdersState state = loadedState();
    const OrderPtr moved = order(5, kProcessing, OrderType::order, 5);
    const OrdersState next = applyOrderChange(state, kPending, moved, std::nullopt, kOrderUpdated);
    for (const DatasetScope* scope : {&next.orders, &next.all}) {
        EXPECT_EQ(ids(scope->tabList(kPending)), QList<int>{6});
        // One order leaves pending and enters processing, so 8 becomes 7 and 3 becomes 4, while
        // "all" held it before and after and stays at 20.
        EXPECT_EQ(ordersTotal(scope->tabList(kPending)), 7);
        EXPECT_EQ(ids(scope->tabList(kProcessing)), (QList<int>{5, 7}));
        EXPECT_EQ(ordersTotal(scope->tabList(kProcessing)), 4);
        EXPECT_EQ(ids(scope->tabList(QStringLiteral("all"))), (QList<int>{5, 6, 7}));
        EXPECT_EQ(ordersTotal(scope->tabList(QStringLiteral("all"))), 20);
        EXPECT_EQ(scope->tabList(kProcessing).itemsOrEmpty().first(), moved);
        // The other dataset's total is untouched.
        EXPECT_EQ(subTotal(scope->tabList(kProcessing)), 1);
    }
    EXPECT_EQ(next.subOrders, state.subOrders);
}

struct TotalsCase {
    const char* name;
    std::optional<QString> oldStatus;
    QString newStatus;
    int orderId;
    int pendingTotal, processingTotal, allTotal;
    QList<int> processingIds;
};

// A total falls when the tab's list held the order. Order 40 claims to come from pending but is
// not on its loaded page, so pending stays 8 while processing goes from 3 to 4. A change with no
// old status counts as a new order and raises "all" to 21. Order 6 leaves pending because it is
// found there, though its old status names processing.
TEST(OrdersReducerTest, TotalsRiseOnlyForNewOrdersOrOrdersFromAnotherTab) {
    const std::vector<TotalsCase> cases = {
        // Beyond the loaded page: it joins the head of its tab, but "all" counted it already.
        {"unloaded order moves", kPending, kProcessing, 40, 8, 4, 20, {40, 7}},
        {"new order", QString(), kProcessing, 41, 8, 4, 21, {41, 7}},
        {"no old status at all", std::nullopt, kProcessing, 42, 8, 4, 21, {42, 7}},
        {"same tab, not loaded", kProcessing, kProcessing, 43, 8, 3, 20, {43, 7}},
        {"same tab, loaded", kProcessing, kProcessing, 7, 8, 3, 20, {7}},
        // A stale old status: the order sits in "pending", so it still leaves it.
        {"stale old status", kProcessing, kProcessing, 6, 7, 4, 20, {6, 7}},
    };
    for (const TotalsCase& c : cases) {
        const OrdersState next =
            applyOrderChange(loadedState(), c.oldStatus, order(c.orderId, c.newStatus, OrderType::order, 5), std::nullopt,
                             kOrderUpdated);
        EXPECT_EQ(ordersTotal(next.orders.tabList(kPending)), c.pendingTotal) << c.name;
        EXPECT_EQ(ordersTotal(next.orders.tabList(kProcessing)), c.processingTotal) << c.name;
        EXPECT_EQ(ordersTotal(next.orders.tabList(QStringLiteral("all"))), c.allTotal) << c.name;
        EXPECT_EQ(ids(next.orders.tabList(kProcessing)), c.processingIds) << c.name;
        // The type is part of the lookup because an order and a sub-order can have the same id; -1
        // means not found.
        EXPECT_EQ(indexOfOrder(next.orders.tabList(kPending).itemsOrEmpty(), c.orderId, OrderType::order), -1) << c.name;
    }
}

TEST(OrdersReducerTest, ADeletionLeavesEveryTabWhateverItsOldStatus) {
    // The old status can name the wrong tab or be missing, and the result must not depend on it:
    // the order leaves the lists that hold it.
    for (const std::optional<QString>& oldStatus : {std::optional<QString>(QString()), std::optional<QString>(kProcessing),
                                                    std::optional<QString>()}) {
        OrdersState state = loadedState();
        state.orders.selectedOrderId = 5;
        state.orders.selectedOrderType = OrderType::order;
        state.all.selectedOrderId = 5;
        state.all.selectedOrderType = OrderType::order;
        // With no order to read, the id comes as the last argument and the event name tells an
        // order from a sub-order.
        const OrdersState next = applyOrderChange(state, oldStatus, nullptr, std::nullopt,
                                                  QStringLiteral("order-deleted"), 5);
        for (const DatasetScope* scope : {&next.orders, &next.all}) {
            EXPECT_EQ(ids(scope->tabList(kPending)), QList<int>{6});
            EXPECT_EQ(ordersTotal(scope->tabList(kPending)), 7);
            EXPECT_EQ(ids(scope->tabList(QStringLiteral("all"))), (QList<int>{6, 7}));
            EXPECT_EQ(ordersTotal(scope->tabList(QStringLiteral("all"))), 19);
            // Processing keeps its 3 even when the old status names it, as order 5 was not in that
            // list.
            EXPECT_EQ(ordersTotal(scope->tabList(kProcessing)), 3);
            EXPECT_FALSE(scope->selectedOrderId);
        }
    }
}

TEST(OrdersReducerTest, ADeletedSubOrderLeavesTheSubOrderListsAndItsSelectionOnly) {
    OrdersState state;
    // The total starts at 0 although one sub-order is listed, which checks that taking it away
    // does not lead to -1.
    state.subOrders.tabLists.set(QStringLiteral("all"), loaded({sub(5, kPending)}, meta(std::nullopt, 0)));
    state.all.tabLists.set(QStringLiteral("all"), loaded({order(5, kPending), sub(5, kPending)}, meta(1, 1)));
    for (DatasetScope* scope : {&state.subOrders, &state.all}) {
        scope->selectedOrderId = 5;
        scope->selectedOrderType = OrderType::subOrder;
    }
    // The orders scope selects the main order with the same id 5. It has to keep that selection,
    // so the id alone can't decide.
    state.orders.selectedOrderId = 5;
    state.orders.selectedOrderType = OrderType::order;
    const OrdersState next = applyOrderChange(state, kPending, nullptr, std::nullopt, QStringLiteral("suborder-deleted"), 5);
    EXPECT_TRUE(next.subOrders.tabList(QStringLiteral("all")).itemsOrEmpty().isEmpty());
    EXPECT_EQ(subTotal(next.subOrders.tabList(QStringLiteral("all"))), 0);  // 0 stays 0
    ASSERT_EQ(next.all.tabList(QStringLiteral("all")).itemsOrEmpty().size(), 1);
    EXPECT_EQ(next.all.tabList(QStringLiteral("all")).itemsOrEmpty().first()->type, OrderType::order);
    EXPECT_FALSE(next.subOrders.selectedOrderId);
    EXPECT_FALSE(next.all.selectedOrderId);
    EXPECT_EQ(next.orders.selectedOrderId, 5);
}

TEST(OrdersReducerTest, AListNeverLoadedStaysMissing) {
    OrdersState state;
    state.orders.tabLists.set(kPending, loaded({order(5, kPending)}, meta(1)));
    const OrdersState next = applyOrderChange(state, kPending, order(5, QStringLiteral("ready for pickup")), std::nullopt,
                                              kOrderUpdated);
    // The new status belongs to the "ready" tab, which was not loaded. A list made from this one
    // order would pass for a loaded tab, and its other orders would not be fetched.
    EXPECT_FALSE(next.orders.tabLists.contains(QStringLiteral("ready")));
    EXPECT_FALSE(next.orders.tabLists.contains(QStringLiteral("all")));
    EXPECT_TRUE(next.orders.tabList(kPending).itemsOrEmpty().isEmpty());
}

TEST(OrdersReducerTest, AnOlderCopyChangesNoListAndNoDetail) {
    OrdersState state = loadedState();
    const OrderPtr newer = order(5, kProcessing, OrderType::order, 10);
    state = applyOrderChange(state, kPending, newer, std::nullopt, kOrderUpdated);
    state.detail.order = newer;
    // The copy from minute 2 names pending, while the state holds the one from minute 10; applying
    // it would bring the order back to a tab it has left.
    const OrdersState next = applyOrderChange(state, kPending, order(5, kPending, OrderType::order, 2), std::nullopt,
                                              kOrderUpdated);
    EXPECT_EQ(next.orders.tabLists, state.orders.tabLists);
    EXPECT_EQ(next.all.tabLists, state.all.tabLists);
    EXPECT_EQ(next.detail.order, newer);
    // A patch with an older copy leaves the newer one in place too.
    EXPECT_EQ(patchOrderInScope(state.orders, order(5, kPending, OrderType::order, 2)), state.orders);
}

TEST(OrdersReducerTest, TheQueryListIsPatchedOrLosesOrdersThatLeftItsTabOrStatusFilter) {
    // One change of order 5, from pending to newStatus, against a query list of [5, 6]; expected
    // holds the ids left in it.
    struct QueryCase {
        const char* name;
        QString activeTab;
        FilterValues filters;
        QString newStatus;
        QList<int> expected;
    };
    // Two things can put an order out: a tab whose statuses don't include the new one, and a
    // status filter that lacks it. "placed" counts as pending, so the third row keeps 5 in that
    // tab.
    const std::vector<QueryCase> cases = {
        {"tab all keeps it in place", QStringLiteral("all"), {}, kProcessing, {5, 6}},
        {"left the query's tab", kPending, {}, kProcessing, {6}},
        {"still in the query's tab", kPending, {}, QStringLiteral("placed"), {5, 6}},
        {"left the status filter", QStringLiteral("all"),
         {{QStringLiteral("filters[order_status]"), QJsonArray{QStringLiteral("pending")}}}, kProcessing, {6}},
        {"inside the status filter", QStringLiteral("all"),
         {{QStringLiteral("filters[order_status]"), QJsonArray{QStringLiteral("pending"), QStringLiteral("processing")}}},
         kProcessing, {5, 6}},
    };
    for (const QueryCase& c : cases) {
        OrdersState state;
        state.orders.search = QStringLiteral("x");
        state.orders.activeTab = c.activeTab;
        state.orders.filterValues = c.filters;
        state.orders.queryList = loaded({order(5, kPending), order(6, kPending)}, meta(2));
        const OrderPtr changed = order(5, c.newStatus, OrderType::order, 3);
        const OrdersState next = applyOrderChange(state, kPending, changed, std::nullopt, kOrderUpdated);
        EXPECT_EQ(ids(next.orders.queryList), c.expected) << c.name;
        // Two ids mean order 5 is still listed; it must then be the new copy, in its old place at
        // the front.
        if (c.expected.size() == 2) {
            EXPECT_EQ(next.orders.queryList.itemsOrEmpty().first(), changed) << c.name;
        }
    }
    // An order the query never found is not added.
    OrdersState state;
    state.orders.search = QStringLiteral("x");
    state.orders.queryList = loaded({order(6, kPending)}, meta(1));
    EXPECT_EQ(ids(applyOrderChange(state, kPending, order(9, kPending), std::nullopt, kOrderUpdated).orders.queryList),
              QList<int>{6});
}

TEST(OrdersReducerTest, CountsReplaceTheDatasetsAndAllIsTheirSum) {
    OrdersState state;
    state.orders.counts = TabCounts{{QStringLiteral("all"), 5}, {kPending, 5}};
    state.subOrders.counts = TabCounts{{QStringLiteral("all"), 2}, {kProcessing, 2}};
    const TabCounts fresh{{QStringLiteral("all"), 7}, {kPending, 6}, {kProcessing, 1}};
    // The event concerns a main order, so fresh replaces the counts of orders alone. "all" is
    // added up tab by tab: 7 + 2 = 9, 6 + 0 = 6 and 1 + 2 = 3.
    OrdersState next = applyOrderChange(state, kPending, order(1, kProcessing), fresh, kOrderUpdated);
    EXPECT_EQ(next.orders.counts, fresh);
    EXPECT_EQ(next.subOrders.counts, state.subOrders.counts);
    EXPECT_EQ(next.all.counts, (TabCounts{{QStringLiteral("all"), 9}, {kPending, 6}, {kProcessing, 3}}));
    // Without new counts the orders keep theirs, and the "all" scope, which had none so far, is
    // still worked out from the two: 5 + 2 = 7.
    next = applyOrderChange(state, kPending, order(1, kProcessing), std::nullopt, kOrderUpdated);
    EXPECT_EQ(next.orders.counts, state.orders.counts);
    EXPECT_EQ(next.all.counts, (TabCounts{{QStringLiteral("all"), 7}, {kPending, 5}, {kProcessing, 2}}));

    // Here the sub-order counts are new and those for orders are missing. The new set replaces the
    // old one as a whole, so processing is gone from both results and "all" is 5 + 1 = 6.
    next = applyStatusCounts(state, std::nullopt, TabCounts{{QStringLiteral("all"), 1}});
    EXPECT_EQ(next.subOrders.counts, (TabCounts{{QStringLiteral("all"), 1}}));
    EXPECT_EQ(next.all.counts, (TabCounts{{QStringLiteral("all"), 6}, {kPending, 5}}));
}

TEST(OrdersReducerTest, ASubOrderMadeReadyLeavesProcessingInBothScopes) {
    OrdersState state;
    for (DatasetScope* scope : {&state.subOrders, &state.all}) {
        scope->tabLists.set(kProcessing, loaded({sub(3, kProcessing)}, meta(std::nullopt, 4)));
        // "ready" is loaded but empty, unlike a missing list, so it can take the sub-order and go
        // from 0 to 1.
        scope->tabLists.set(QStringLiteral("ready"), loaded({}, meta(std::nullopt, 0)));
        scope->tabLists.set(QStringLiteral("all"), loaded({sub(3, kProcessing)}, meta(std::nullopt, 9)));
    }
    const OrderPtr ready = sub(3, QStringLiteral("ready for pickup"), 4);
    const OrdersState next = applyOrderChange(state, kProcessing, ready, std::nullopt, kSubUpdated);
    for (const DatasetScope* scope : {&next.subOrders, &next.all}) {
        EXPECT_TRUE(scope->tabList(kProcessing).itemsOrEmpty().isEmpty());
        EXPECT_EQ(subTotal(scope->tabList(kProcessing)), 3);
        EXPECT_EQ(scope->tabList(QStringLiteral("ready")).itemsOrEmpty(), QList<OrderPtr>{ready});
        EXPECT_EQ(subTotal(scope->tabList(QStringLiteral("ready"))), 1);
        EXPECT_EQ(scope->tabList(QStringLiteral("all")).itemsOrEmpty(), QList<OrderPtr>{ready});
        EXPECT_EQ(subTotal(scope->tabList(QStringLiteral("all"))), 9);
    }
}

TEST(OrdersReducerTest, TheOrderLeadsLongListsWhereverItsCopyStood) {
    struct LongListCase {
        const char* name;
        std::optional<qsizetype> copyAt;  // the place of order 500 in lists of 200
        int copyMinute;                   // when that copy was made; the change is from minute 5
        bool applied;
    };
    const std::vector<LongListCase> cases = {
        {"not held", std::nullopt, 0, true},
        {"first", 0, 0, true},
        {"at the end of a run of 64", 63, 0, true},
        {"at the start of a run of 64", 64, 0, true},
        {"last", 199, 0, true},
        {"a newer copy deep in the list", 130, 10, false},
    };
    for (const LongListCase& c : cases) {
        QList<OrderPtr> items;
        QList<int> othersIds;
        for (qsizetype i = 0; i < 200; ++i) {
            // An empty copyAt equals no index, so that case has ids 1 to 200 and no copy.
            // Otherwise order 500 takes the place of one of them and the list keeps its length of
            // 200.
            if (c.copyAt == i) {
                items.append(order(500, kPending, OrderType::order, c.copyMinute));
            } else {
                items.append(order(int(i) + 1, kProcessing));
                othersIds.append(int(i) + 1);
            }
        }
        OrdersState state;
        // Both tabs get the same QList. Qt shares its storage until one side is changed, which the
        // isSharedWith check below builds on.
        state.orders.tabLists.set(QStringLiteral("all"), loaded(items, meta(200)));
        state.orders.tabLists.set(kProcessing, loaded(items, meta(200)));
        const OrderPtr moved = order(500, kProcessing, OrderType::order, 5);
        const OrdersState next = applyOrderChange(state, kPending, moved, std::nullopt, kOrderUpdated);
        for (const QString& tab : {QStringLiteral("all"), kProcessing}) {
            // The held copy is from minute 10 and the change from minute 5, so nothing is applied;
            // the items must not even be copied.
            if (!c.applied) {
                EXPECT_TRUE(next.orders.tabList(tab).asLoaded()->items.isSharedWith(items)) << c.name;
                continue;
            }
            EXPECT_EQ(ids(next.orders.tabList(tab)), QList<int>{500} + othersIds) << c.name << " " << tab.toStdString();
            EXPECT_EQ(next.orders.tabList(tab).itemsOrEmpty().first(), moved) << c.name;
        }
        // "all" had counted it; the tab gains it when it was not listed there.
        EXPECT_EQ(ordersTotal(next.orders.tabList(QStringLiteral("all"))), 200) << c.name;
        // When a copy was held, the tab had counted the order and stays at 200; an order that was
        // not held makes it 201.
        EXPECT_EQ(ordersTotal(next.orders.tabList(kProcessing)), c.applied && !c.copyAt ? 201 : 200) << c.name;

        // Deleted, it leaves both lists.
        const OrdersState deleted =
            applyOrderChange(state, kPending, nullptr, std::nullopt, QStringLiteral("order-deleted"), 500);
        // A deletion goes by id whatever the age of the copy, so the one from minute 10 goes too
        // and that case also ends with 199. An order that was not held leaves the total at 200.
        for (const QString& tab : {QStringLiteral("all"), kProcessing}) {
            EXPECT_EQ(ids(deleted.orders.tabList(tab)), othersIds) << c.name << " deleted";
            EXPECT_EQ(ordersTotal(deleted.orders.tabList(tab)), c.copyAt ? 199 : 200) << c.name << " deleted";
        }
    }
}

TEST(OrdersReducerTest, TheDetailFollowsTheChangeAndUntouchedListsStayShared) {
    OrdersState state = loadedState();
    state.detail = OrderDetailSection{order(5, kPending), true, std::nullopt};
    const OrderPtr moved = order(5, kProcessing, OrderType::order, 1);
    const OrdersState next = applyOrderChange(state, kPending, moved, std::nullopt, kOrderUpdated);
    EXPECT_EQ(next.detail.order, moved);
    // The change swaps the order shown but does not stand in for the detail's own answer, so the
    // loading flag stays set.
    EXPECT_TRUE(next.detail.loading);
    // A change of an order no list holds, in the same tab, leaves the lists' items shared.
    const OrdersState same = applyOrderChange(state, kPending, order(99, QStringLiteral("canceled")), std::nullopt,
                                              kOrderUpdated);
    EXPECT_EQ(same.orders.tabList(kPending), state.orders.tabList(kPending));
    // Equal contents would also pass for a list that was rebuilt; shared storage shows it was not.
    EXPECT_TRUE(same.orders.tabList(kPending).asLoaded()->items.isSharedWith(state.orders.tabList(kPending).asLoaded()->items));
}

TEST(OrdersTabsTest, ServerCountsBecomeBadgeCounts) {
    const auto counts = countsByTab(
        OrderStatusCounts{{QStringLiteral("pending"), 3}, {QStringLiteral("placed"), 2}, {QStringLiteral("processing"), 1},
                          {QStringLiteral("on the way"), 4}},
        builtInTabDefs());
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->value(kPending), 5);
    EXPECT_EQ(counts->value(kProcessing), 1);
    for (const char* tab : {"ready", "delivered", "canceled"}) {
        // contains() is needed because value() gives 0 for a missing key as well. A tab the server
        // sent nothing for gets a real 0.
        EXPECT_TRUE(counts->contains(QString::fromLatin1(tab)));
        EXPECT_EQ(counts->value(QString::fromLatin1(tab)), 0);
    }
    EXPECT_EQ(counts->value(QStringLiteral("all")), 10);
    // An empty set of counts gives no result, the same as none at all, and not a row of zeros.
    EXPECT_FALSE(countsByTab(OrderStatusCounts{}, builtInTabDefs()));
    EXPECT_FALSE(countsByTab(std::nullopt, builtInTabDefs()));
    EXPECT_EQ(statusesForTab(builtInTabDefs(), kPending),
              (QStringList{QStringLiteral("pending"), QStringLiteral("waiting for assignment"), QStringLiteral("placed")}));
    // The result is empty for "all" and for an unknown tab alike, so a caller can't tell a wrong
    // name from "all" by it.
    EXPECT_TRUE(statusesForTab(builtInTabDefs(), QStringLiteral("all")).isEmpty());
    EXPECT_TRUE(statusesForTab(builtInTabDefs(), QStringLiteral("nope")).isEmpty());
}

}  // namespace
