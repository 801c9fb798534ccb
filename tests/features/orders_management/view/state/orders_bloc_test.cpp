/*
 * Drives an orders bloc with events against a repository that records each request, and checks the
 * state after the answers. A test sends an event, looks at the recorded request, then answers it
 * by index. The indexes run through the whole test and are kept apart for fetches, updates,
 * details and drivers, so adding or moving a send shifts the numbers after it. Since the test
 * decides when an answer comes, it can apply live changes in between or answer a later request
 * first.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "features/orders_management/view/state/orders_bloc_fixture.h"

namespace {

using namespace orders_fixtures;

const QString kAll = QStringLiteral("all");
const QString kPending = QStringLiteral("pending");
const QString kProcessing = QStringLiteral("processing");

DriverEntity driver(int id, const char* name) {
    DriverEntity d;
    d.id = id;
    d.name = QString::fromLatin1(name);
    return d;
}

QString query(const FetchOrdersParams& params, const QString& key) {
    for (const auto& [k, v] : params.toPageRequest().filters)
        if (k == key) return v.isString() ? v.toString() : QString::fromUtf8(QJsonDocument(QJsonObject{{k, v}}).toJson(QJsonDocument::Compact));
    return QStringLiteral("<none>");
}

class OrdersBlocTest : public ::testing::Test {
protected:
    OrdersWorld world;

    // "pending" of the orders dataset loaded with [5, 6] and a next page.
    void loadPending() {
        world.send(SelectDataset{OrderDataset::orders});
        // Selecting the dataset loads its "all" tab first. The empty answer leaves that list
        // loaded, so a live change can still put an order into it, as the burst test relies on.
        world.answerFetch(0, page({}, meta(0)));
        world.send(SelectTab{kPending});
        // The cursor "c2" is what lets a later LoadMore run. Requests 0 and 1 are used up here, so
        // a test that calls this helper goes on counting at 2.
        world.answerFetch(1, page({order(5, kPending), order(6, kPending)}, meta(30, std::nullopt, QStringLiteral("c2"))));
        // ASSERT_EQ leaves the function with a plain return, so the helper must return void, and a
        // failure here ends the helper and not the calling test.
        ASSERT_EQ(ids(world.state().orders.tabList(kPending)), (QList<int>{5, 6}));
    }
};

TEST_F(OrdersBlocTest, TheFirstLoadFillsTheActiveTabAndItsCounts) {
    world.send(LoadTab{});
    ASSERT_EQ(world.repo->fetches.size(), 1u);
    const FetchOrdersParams& params = world.repo->fetches[0]->params;
    EXPECT_EQ(params.type, u"all");
    EXPECT_EQ(params.perPage, 15);
    EXPECT_TRUE(world.state().all.tabList(kAll).isLoading());
    world.answerFetch(0, page({order(1, kPending), order(1, kPending), sub(1, kPending)}, meta(2, 1),
                              OrderStatusCounts{{QStringLiteral("pending"), 3}, {QStringLiteral("placed"), 2},
                                                {QStringLiteral("processing"), 1}, {QStringLiteral("on the way"), 4}}));
    const DatasetScope& all = world.state().all;
    // Order 1 and sub-order 1 share an id but not a type, so both stay and three rows become two.
    EXPECT_EQ(all.tabList(kAll).itemsOrEmpty().size(), 2);  // a repeated order shows once
    EXPECT_EQ(all.counts.value(kPending), 5);
    EXPECT_EQ(all.counts.value(kProcessing), 1);
    EXPECT_EQ(all.counts.value(QStringLiteral("ready")), 0);
    // "all" sums the server's statuses, 3 + 2 + 1 + 4 = 10, so "on the way" counts here too. The
    // pending tab takes in "placed" and shows 3 + 2 = 5.
    EXPECT_EQ(all.counts.value(kAll), 10);
    // A loaded tab loads nothing again.
    world.send(LoadTab{});
    EXPECT_EQ(world.repo->fetches.size(), 1u);
}

TEST_F(OrdersBlocTest, AMoveDuringANextPageStaysMovedAndThePageJoinsTheListAsItIsNow) {
    loadPending();
    world.send(LoadMore{});
    ASSERT_EQ(world.repo->fetches.size(), 3u);
    EXPECT_EQ(world.repo->fetches[2]->params.ordersCursor, QStringLiteral("c2"));
    EXPECT_TRUE(world.state().orders.tabList(kPending).isLoadingMore());
    world.send(LoadMore{});  // dropped while one runs
    EXPECT_EQ(world.repo->fetches.size(), 3u);

    // The copy is dated minute 5, newer than the held one from minute 0; an older copy would be
    // ignored.
    world.send(RealtimeChanges{QStringLiteral("order-updated"), order(5, kProcessing, OrderType::order, 5), std::nullopt,
                               kPending, std::nullopt});
    EXPECT_EQ(ids(world.state().orders.tabList(kPending)), QList<int>{6});
    // The page was read before the move: its copy of 5 stays out, 9 joins.
    world.answerFetch(2, page({order(5, kPending), order(9, kPending)}, meta(30)));
    EXPECT_EQ(ids(world.state().orders.tabList(kPending)), (QList<int>{6, 9}));
    EXPECT_FALSE(world.state().orders.tabList(kPending).isLoadingMore());
    // The total is the 30 that came with the page. No cursor came with it, so paging ends here.
    EXPECT_EQ(ordersTotal(world.state().orders.tabList(kPending)), 30);
    EXPECT_TRUE(world.state().orders.tabList(kPending).hasReachedMax());
}

TEST_F(OrdersBlocTest, ARefreshThatLandsFirstKeepsItsListAndAFailedPageOnlyClearsTheFlag) {
    loadPending();
    world.send(LoadMore{});
    // The third value asks for a reload; without it a loaded tab would send nothing. The next page
    // is still open, so requests 2 and 3 now run side by side.
    world.send(LoadTab{std::nullopt, std::nullopt, true, false});
    ASSERT_EQ(world.repo->fetches.size(), 4u);
    world.answerFetch(3, page({order(7, kPending)}, meta(1, std::nullopt, QStringLiteral("r2"))));
    // The late page belongs to the list the refresh replaced. Its order 8 is dropped, and so is
    // its meta without a cursor, which would otherwise have ended paging in place of "r2".
    world.answerFetch(2, page({order(8, kPending)}, meta(30)));
    EXPECT_EQ(ids(world.state().orders.tabList(kPending)), QList<int>{7});
    EXPECT_TRUE(world.state().orders.tabList(kPending).canLoadMore());

    world.send(LoadMore{});
    // A failed page leaves the items and the cursor as they were, so the list can be paged again.
    world.answerFetch(4, std::unexpected(Failure::of(QStringLiteral("down"), QStringLiteral("down"))));
    EXPECT_EQ(ids(world.state().orders.tabList(kPending)), QList<int>{7});
    EXPECT_TRUE(world.state().orders.tabList(kPending).canLoadMore());
}

TEST_F(OrdersBlocTest, ChangesDuringAFirstPageApplyToItsAnswer) {
    world.send(SelectDataset{OrderDataset::orders});
    world.answerFetch(0, page({order(5, kPending)}, meta(1)));
    // Request 1 stays open while the change below arrives, so at that moment the processing tab
    // has no list to put order 5 into.
    world.send(SelectTab{kProcessing});
    world.send(RealtimeChanges{QStringLiteral("order-updated"), order(5, kProcessing, OrderType::order, 9), std::nullopt,
                               kPending, std::nullopt});
    // The answer was computed before the change and lacks the order.
    world.answerFetch(1, page({order(7, kProcessing)}, meta(1)));
    // The change is applied to the answer: 5 goes in front of 7, and the total rises from the
    // reported 1 to 2.
    EXPECT_EQ(ids(world.state().orders.tabList(kProcessing)), (QList<int>{5, 7}));
    EXPECT_EQ(ordersTotal(world.state().orders.tabList(kProcessing)), 2);
    EXPECT_EQ(ids(world.state().orders.tabList(kAll)), QList<int>{5});
    // "all" had counted order 5 before it moved, so its total stays 1.
    EXPECT_EQ(ordersTotal(world.state().orders.tabList(kAll)), 1);
}

TEST_F(OrdersBlocTest, ABurstOfLiveChangesSpreadsOverPassesOfTheLoopAndKeepsItsOrder) {
    loadPending();
    // Each applied change costs a millisecond on the realtime service's clock.
    QStringList seen;  // order 5's status in the dataset's "all" list after each change
    // The clock moves on inside the signal handler, so the time budget runs out after a fixed
    // number of changes, whatever the speed of the machine.
    QObject::connect(world.bloc.get(), &BlocBase::stateChanged, [&] {
        world.clock.advance(std::chrono::milliseconds(1));
        for (const OrderPtr& held : world.state().orders.tabList(kAll).itemsOrEmpty())
            if (held->id == 5) seen.append(held->status);
    });
    QStringList sent;
    for (int i = 0; i < 12; ++i) {
        const QString status = i % 2 ? kPending : kProcessing;
        // The events go to the bloc without running the loop, so all twelve wait when
        // processEvents is first called. The minute rises with i, from 10 to 21, as a copy older
        // than the held one would be dropped.
        world.bloc->add(RealtimeChanges{QStringLiteral("order-updated"), order(5, status, OrderType::order, 10 + i),
                                        std::nullopt, i % 2 ? kProcessing : kPending, std::nullopt});
        sent.append(status);
    }
    QCoreApplication::processEvents();
    const qsizetype firstPass = seen.size();
    EXPECT_GT(firstPass, 0);
    // At one change per millisecond the budget's count is also a number of changes; the extra one
    // leaves room for the change that uses the budget up.
    EXPECT_LE(firstPass, OrdersBloc::kRealtimeTurnBudget.count() + 1);
    // The limit of 50 passes makes a lost change fail the comparison below instead of looping for
    // ever.
    for (int pass = 0; pass < 50 && seen.size() < sent.size(); ++pass) QCoreApplication::processEvents();
    EXPECT_EQ(seen, sent);  // every change, one by one, in the order sent
    // The last change, i = 11, is odd and sends order 5 back to pending, where it joins in front
    // of 6.
    EXPECT_EQ(ids(world.state().orders.tabList(kPending)), (QList<int>{5, 6}));
    EXPECT_EQ(world.state().orders.tabList(kAll).itemsOrEmpty().front()->status, kPending);
}

TEST_F(OrdersBlocTest, AKitchenLoadIgnoresTheQueryAndFillsTheTabList) {
    world.send(SearchOrders{QStringLiteral("x")});
    world.answerFetch(0, page({}, meta(0)));
    world.send(SetFilters{FilterValues{{QStringLiteral("payment_method"), QJsonArray{QStringLiteral("cash")}}}});
    world.answerFetch(1, page({order(3, kProcessing)}, meta(1)));
    const std::size_t before = world.repo->fetches.size();
    ASSERT_EQ(before, 2u);
    // The last value asks for a kitchen load. Search and filters stay out of the request, while
    // the tab's own statuses are still sent, and the answer goes to the tab's list and not to the
    // query list.
    world.send(LoadTab{OrderDataset::all, kProcessing, false, true});
    ASSERT_EQ(world.repo->fetches.size(), before + 1);
    const FetchOrdersParams& params = world.repo->fetches.back()->params;
    EXPECT_EQ(params.type, u"all");
    EXPECT_TRUE(params.search.isEmpty());
    EXPECT_EQ(query(params, QStringLiteral("order_type")), u"all");
    EXPECT_EQ(query(params, QStringLiteral("status")), u"{\"status\":[\"processing\"]}");
    EXPECT_EQ(query(params, QStringLiteral("payment_method")), u"<none>");
    const OrderList queryBefore = world.state().all.queryList;
    world.answerFetch(before, page({order(3, kProcessing)}, meta(1)));
    EXPECT_EQ(ids(world.state().all.tabList(kProcessing)), QList<int>{3});
    EXPECT_EQ(world.state().all.queryList, queryBefore);

    // The tab list filled this way takes live changes even with the query still set: order 4 was
    // not in the answer and joins at the head.
    world.send(RealtimeChanges{QStringLiteral("order-updated"), order(4, kProcessing, OrderType::order, 2), std::nullopt,
                               kPending, std::nullopt});
    EXPECT_EQ(ids(world.state().all.tabList(kProcessing)), (QList<int>{4, 3}));
}

TEST_F(OrdersBlocTest, PagingOnAllKeepsToTheTypeTheFiltersFix) {
    world.send(SetFilters{FilterValues{{QStringLiteral("order_type"), QStringLiteral("sub_order")}}});
    ASSERT_EQ(world.repo->fetches.size(), 1u);
    // The order_type filter becomes the request's type and is taken out of the filters, so it is
    // not sent twice.
    EXPECT_EQ(world.repo->fetches[0]->params.type, u"sub_order");
    EXPECT_FALSE(world.repo->fetches[0]->params.filters.contains(QStringLiteral("order_type")));
    // The answer carries a cursor for each kind. The type is fixed to sub_order, so the next page
    // uses "s2" alone.
    world.answerFetch(0, page({sub(1, kPending)}, meta(5, 5, QStringLiteral("o2"), QStringLiteral("s2"))));
    world.send(LoadMore{});
    ASSERT_EQ(world.repo->fetches.size(), 2u);
    EXPECT_EQ(world.repo->fetches[1]->params.type, u"sub_order");
    EXPECT_FALSE(world.repo->fetches[1]->params.ordersCursor);
    EXPECT_EQ(world.repo->fetches[1]->params.subOrdersCursor, QStringLiteral("s2"));
    world.answerFetch(1, page({sub(2, kPending)}, meta(5, 5, std::nullopt, std::nullopt)));
    // Just the side that was asked for takes the page's cursor: sub-orders had "s2" and now have
    // none, while "o2" is kept.
    const auto merged = world.state().all.queryList.meta();
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->ordersNext, QStringLiteral("o2"));  // the orders cursor was not used
    EXPECT_FALSE(merged->subOrdersNext);
}

TEST_F(OrdersBlocTest, OnlySubOrderNextPagesAskForSubOrdersAlone) {
    world.send(LoadTab{});
    // The orders side has no next cursor and the sub-orders side has "s2", so the next request
    // narrows from "all" to "sub_order".
    world.answerFetch(0, page({order(1, kPending)}, meta(1, 9, std::nullopt, QStringLiteral("s2"))));
    world.send(LoadMore{});
    ASSERT_EQ(world.repo->fetches.size(), 2u);
    EXPECT_EQ(world.repo->fetches[1]->params.type, u"sub_order");
    EXPECT_EQ(world.repo->fetches[1]->params.subOrdersCursor, QStringLiteral("s2"));
    EXPECT_FALSE(world.repo->fetches[1]->params.ordersCursor);
}

TEST_F(OrdersBlocTest, StatusFiltersSwitchToAllAndSelectTabDropsThem) {
    world.send(LoadTab{});
    world.answerFetch(0, page({}, meta(0)));
    world.send(SelectTab{kPending});
    world.answerFetch(1, page({}, meta(0)));
    // A status filter and a tab would both choose statuses, so the active tab goes back to "all"
    // and the answer loads into the query list.
    world.send(SetFilters{FilterValues{{QStringLiteral("filters[order_status]"), QJsonArray{kProcessing}},
                                       {QStringLiteral("payment_method"), QStringLiteral("cash")}}});
    EXPECT_EQ(world.state().all.activeTab, kAll);
    ASSERT_EQ(world.repo->fetches.size(), 3u);
    EXPECT_TRUE(world.state().all.queryList.isLoading());
    world.answerFetch(2, page({order(1, kProcessing)}, meta(1)));
    // Choosing a tab drops the status filter and keeps payment_method. That filter is still a
    // query, so a request is sent although the pending tab was loaded earlier.
    world.send(SelectTab{kPending});
    EXPECT_FALSE(world.state().all.filterValues.contains(QStringLiteral("filters[order_status]")));
    EXPECT_TRUE(world.state().all.filterValues.contains(QStringLiteral("payment_method")));
    ASSERT_EQ(world.repo->fetches.size(), 4u);
    EXPECT_EQ(query(world.repo->fetches[3]->params, QStringLiteral("status")),
              u"{\"status\":[\"pending\",\"waiting for assignment\",\"placed\"]}");
    // An empty list is no status filter; leaving the query shows the tab's list without a request.
    world.answerFetch(3, page({}, meta(0)));
    world.send(SetFilters{FilterValues{{QStringLiteral("filters[order_status]"), QJsonArray{}}}});
    EXPECT_EQ(world.state().all.activeTab, kPending);
    world.answerFetch(4, page({}, meta(0)));
    world.send(SetFilters{FilterValues{}});
    world.send(SearchOrders{QString()});
    EXPECT_EQ(world.repo->fetches.size(), 5u);
    EXPECT_TRUE(world.state().all.queryList.isIdle());
    // The list shown is the pending tab's own, loaded by request 1 and kept while the queries ran.
    EXPECT_TRUE(world.state().all.currentList().isLoaded());
}

TEST_F(OrdersBlocTest, AnOlderDetailKeepsTheRealtimeStatusAndRequestsAreShared) {
    // The seed is not full, so it is shown while a request for the rest runs.
    const OrderPtr seed = order(5, kPending, OrderType::order, 0);
    world.send(LoadOrderDetail{5, QStringLiteral("order"), seed});
    world.send(SelectOrder{seed});
    ASSERT_EQ(world.repo->details.size(), 1u);  // one request for both
    EXPECT_TRUE(world.state().detail.loading);
    EXPECT_EQ(world.state().detail.order, seed);
    const OrderPtr live = order(5, kProcessing, OrderType::order, 10, std::nullopt, true);
    world.send(RealtimeChanges{QStringLiteral("order-updated"), live, std::nullopt, kPending, std::nullopt});
    EXPECT_EQ(world.state().detail.order, live);
    // The answer is dated minute 3 and the live copy minute 10, so the answer does not replace it,
    // yet it still ends the loading state.
    world.answerDetail(0, OrderDetailEntity{order(5, kPending, OrderType::order, 3, std::nullopt, true)});
    EXPECT_EQ(world.state().detail.order, live);
    EXPECT_FALSE(world.state().detail.loading);
    // A full seed is shown at once without a request.
    const OrderPtr full = order(8, kPending, OrderType::order, 0, std::nullopt, true);
    world.send(LoadOrderDetail{8, QStringLiteral("order"), full});
    EXPECT_EQ(world.repo->details.size(), 1u);
    EXPECT_EQ(world.state().detail.order, full);
}

TEST_F(OrdersBlocTest, AFailedDetailKeepsTheOrderShownWithAnEmptyError) {
    const OrderPtr seed = order(5, kPending);
    world.send(LoadOrderDetail{5, QStringLiteral("order"), seed});
    world.answerDetail(0, std::unexpected(Failure::of(QStringLiteral("x"), QStringLiteral("x"))));
    EXPECT_EQ(world.state().detail.order, seed);
    // The failure's text "x" does not reach the state; the error compares equal to an empty
    // string.
    EXPECT_EQ(world.state().detail.error, QString());
    EXPECT_FALSE(world.state().detail.loading);
}

TEST_F(OrdersBlocTest, AnOperationWritesToTheScopeActiveAtItsStart) {
    world.send(LoadTab{});
    world.answerFetch(0, page({order(5, kPending)}, meta(1)));
    world.send(ConfirmAvailability{ConfirmAvailabilityParams{5, QStringLiteral("full_available"), {}}, kPending});
    EXPECT_EQ(world.state().all.action, OperationFlow::loading(QStringLiteral("check_availability")));
    // The dataset changes while the update is open. The result must still land in the "all" scope,
    // where the action began, or its loading state would stay on.
    world.send(SelectDataset{OrderDataset::orders});
    const OrderPtr moved = order(5, kProcessing, OrderType::order, 4);
    world.answerUpdate(0, updated(moved, OrderStatusCounts{{QStringLiteral("processing"), 1}}));
    ASSERT_TRUE(world.state().all.action.isLoaded());
    EXPECT_EQ(world.state().all.action.asLoaded()->updatedOrder, moved);
    EXPECT_TRUE(world.state().orders.action.isIdle());
    // The counts belong to the dataset of the order's type, so they are found under orders
    // although the action is kept in "all".
    EXPECT_EQ(world.state().orders.counts.value(kProcessing), 1);
    EXPECT_EQ(world.state().all.tabList(kAll).itemsOrEmpty().first(), moved);
}

TEST_F(OrdersBlocTest, AnActionTheOrderNoLongerOffersIsNotSent) {
    world.send(LoadTab{});
    world.answerFetch(0, page({order(5, kPending), sub(6, QStringLiteral("complete"))}, meta(1, 1)));
    const ConfirmAvailability confirm{ConfirmAvailabilityParams{5, QStringLiteral("full_available"), {}}, kPending};
    world.send(confirm);
    world.send(confirm);  // a second tap
    ASSERT_EQ(world.repo->updates.size(), 1u);
    world.answerUpdate(0, updated(order(5, kProcessing, OrderType::order, 4)));
    // Checked again after the answer, since a second tap held back until then could still be sent.
    // The event was made for a pending order, and order 5 is now processing.
    EXPECT_EQ(world.repo->updates.size(), 1u);
    EXPECT_TRUE(world.state().all.action.isLoaded());

    // Sub-order 6 is held as complete, so the assignment is dropped: no request goes out, and the
    // flow stays idle rather than failed.
    world.send(AssignDriver{AssignDriverParams::of(6, 3), QStringLiteral("complete")});
    EXPECT_EQ(world.repo->updates.size(), 1u);
    EXPECT_TRUE(world.state().drivers.assign.isIdle());
}

TEST_F(OrdersBlocTest, AFailedAssignmentShowsInTheDriversSectionOnly) {
    world.send(AssignDriver{AssignDriverParams::of(6, 3), QStringLiteral("assignment")});
    ASSERT_EQ(world.repo->updates.size(), 1u);
    EXPECT_EQ(world.repo->updates[0]->params, u"assign 6");
    EXPECT_TRUE(world.state().drivers.assign.isLoading());
    world.answerUpdate(0, std::unexpected(Failure::of(QStringLiteral("busy"), QStringLiteral("busy"))));
    EXPECT_TRUE(world.state().drivers.assign.isFailure());
    EXPECT_TRUE(world.state().all.action.isIdle());
}

TEST_F(OrdersBlocTest, ResendingTheCodeChangesNoList) {
    world.send(LoadTab{});
    world.answerFetch(0, page({order(5, kPending)}, meta(1)));
    const DatasetScope before = world.state().all;
    world.send(ResendOtp{5});
    EXPECT_EQ(world.state().resendFlow, OperationFlow::loading(QStringLiteral("resend_otp")));
    // The answer holds a newer copy with another status, which would move order 5 if it were
    // applied like an operation's result.
    world.answerUpdate(0, updated(order(5, QStringLiteral("complete"), OrderType::order, 9)));
    EXPECT_TRUE(world.state().resendFlow.isLoaded());
    EXPECT_EQ(world.state().all, before);
}

TEST_F(OrdersBlocTest, DriverPagesKeepTheFirstOfEachDriver) {
    world.send(GetDrivers{QString(), true});
    ASSERT_EQ(world.repo->drivers.size(), 1u);
    EXPECT_EQ(world.repo->drivers[0]->params.page, 1);
    // The call is answered directly, so the test has to wait until the state has taken the answer
    // in.
    world.repo->drivers[0]->answer(Paginated<DriverEntity>{{driver(1, "A"), driver(2, "B")},
                                                          PageMeta::fromNextUrl(QStringLiteral("https://t/drivers?page=2"))});
    test_support::waitUntil([&] { return world.state().drivers.list.isLoaded(); });
    world.send(GetDrivers{QString(), false});
    ASSERT_EQ(world.repo->drivers.size(), 2u);
    EXPECT_EQ(world.repo->drivers[1]->params.nextUrl, QStringLiteral("https://t/drivers?page=2"));
    // Driver 2 comes again on the second page. The one already listed keeps its place, so [1, 2]
    // and [2, 3] give [1, 2, 3].
    world.repo->drivers[1]->answer(Paginated<DriverEntity>{{driver(2, "B"), driver(3, "C")},
                                                          PageMeta::fromNextUrl(std::nullopt)});
    test_support::waitUntil([&] { return !world.state().drivers.list.isLoadingMore(); });
    QList<int> seen;
    for (const DriverEntity& d : world.state().drivers.list.itemsOrEmpty()) seen.append(d.id);
    EXPECT_EQ(seen, (QList<int>{1, 2, 3}));
}

TEST_F(OrdersBlocTest, APendingOnSiteSelectionPreloadsTheSplitOptionsOnce) {
    const QString onSite = ShippingMethod(ShippingMethod::onSiteDelivery).wire();
    world.send(SelectOrder{order(5, kPending, OrderType::order, 0, onSite)});
    test_support::waitUntil([&] { return !world.state().receivingLocationSeeds.isEmpty(); });
    // One selection makes two calls, and both the receiving locations and the driver counts end up
    // in the state.
    EXPECT_EQ(world.seedCalls, 2);
    EXPECT_EQ(world.state().driverCountSeeds.size(), 1);
    world.send(ReceivingLocationsRequested{false});
    EXPECT_EQ(world.seedCalls, 2);
}

TEST_F(OrdersBlocTest, ASearchTextLoadsIntoTheQueryList) {
    world.send(LoadTab{});
    world.answerFetch(0, page({order(1, kPending)}, meta(1)));
    world.send(SearchOrders{QStringLiteral("ab")});
    ASSERT_EQ(world.repo->fetches.size(), 2u);
    EXPECT_EQ(world.repo->fetches[1]->params.search, u"ab");
    world.answerFetch(1, page({order(2, kPending)}, meta(1), OrderStatusCounts{{kPending, 50}}));
    EXPECT_EQ(ids(world.state().all.queryList), QList<int>{2});
    // With a search set, currentList() gives the query list, not the tab's list that holds order
    // 1.
    EXPECT_EQ(ids(world.state().all.currentList()), QList<int>{2});
    EXPECT_FALSE(world.state().all.counts.contains(kPending));  // a query never changes counts
}

}  // namespace
