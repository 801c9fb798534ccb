/*
 * Drives the kitchen board of orders through a real bloc, a loopback HTTP server and a clock that
 * the tests move by hand. A typical test sets the server's answers, calls open(), waits for the
 * expected number of cards, then clicks, advances time or adds bloc events and compares the
 * widgets with the requests the server recorded. Answers can be held back, which makes the loading
 * state last long enough to be inspected. The layout test works without server or bloc, and the
 * gallery test at the end saves pictures of the board in each theme and language case.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QJsonArray>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUrlQuery>
#include <atomic>

#include "features/orders_management/view/widgets/kitchen/kitchen_board.h"
#include "features/orders_management/view/widgets/kitchen/orders_kitchen_view.h"
#include "features/orders_management/view/widgets/list/list_placeholders.h"
#include "support/animations.h"
#include "support/answer_hold.h"
#include "support/gallery_check.h"
#include "features/orders_management/view/orders_http_world.h"
#include "support/posted_events.h"
#include "support/settle.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace {

using namespace orders_http_world;
using namespace std::chrono_literals;
namespace payloads = order_payloads;

// The base time that card ages are counted from; the fixture's clock starts five minutes later, at
// 9:20.
const QDateTime kMade = QDateTime(QDate(2026, 3, 1), QTime(9, 15), Qt::UTC);

// Takes the order by value, so the caller's object keeps its own created_at.
QJsonObject madeAt(QJsonObject order, const QDateTime& time) {
    order.insert(QStringLiteral("created_at"), time.toString(Qt::ISODate));
    return order;
}
QJsonObject mainAt(int id, int items = 2, const QString& status = QStringLiteral("processing")) {
    return madeAt(payloads::mainOrder(id, items, 0, status), kMade);
}
QJsonObject subAt(int id, int items = 2) { return madeAt(payloads::subOrder(id, items), kMade); }

// A page with the given orders; `more` leaves a next cursor for main orders.
QByteArray page(const QJsonArray& orders, const QJsonArray& subs, bool more) {
    // The totals 99 and 3 are fixed and need not match the arrays. What differs between calls is
    // the main orders' next cursor: a string when more is true, null when it is false. The
    // sub-orders' cursor is null either way.
    QJsonObject body = payloads::flatPage(orders, subs);
    QJsonObject pagination;
    pagination.insert(QStringLiteral("orders_cursor"),
                      QJsonObject{{QStringLiteral("total"), 99}, {QStringLiteral("next"), more ? QJsonValue(QStringLiteral("next")) : QJsonValue()}});
    pagination.insert(QStringLiteral("sub_orders_cursor"),
                      QJsonObject{{QStringLiteral("total"), 3}, {QStringLiteral("next"), QJsonValue()}});
    body.insert(QStringLiteral("pagination"), pagination);
    return bytes(body);
}

// Fixture that owns the way a view is opened and looked at. view_ is null until open() has run,
// and both waitForCards() and card() go through it, so open() must come first.
class OrdersKitchenViewTest : public OrdersHttpWorld {
protected:
    void SetUp() override {
        OrdersHttpWorld::SetUp();
        clock_.setNow(kMade.addSecs(5 * 60));
    }
    // Builds the view inside page_ and settles the event loop before returning. A given printer
    // replaces the one from deps_, so a test can count and time its prints. A QWidget accepts a
    // single layout, so call this once per page.
    OrdersKitchenView& open(std::optional<OrderTicketPrinter> printer = std::nullopt) {
        OrdersKitchenDeps deps;
        deps.actions = deps_;
        if (printer) deps.actions.printTicket = *printer;
        deps.clock = &clock_;
        view_ = new OrdersKitchenView(*bloc_, std::move(deps), page_);
        auto* layout = new QVBoxLayout(page_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view_);
        view_->show();
        settle();
        return *view_;
    }
    // Returns copies of the list requests recorded since the last clearRequests(), in the order
    // they were recorded. The method is compared as well as the path, so POST actions are left
    // out.
    std::vector<LoopbackHttpServer::Request> ordersRequests() const {
        std::vector<LoopbackHttpServer::Request> out;
        for (const auto& r : server_.requests())
            if (r.method == u"GET" && r.path == u'/' + ApiRoutes::location_orders()) out.push_back(r);
        return out;
    }
    // Waits for pane 1, the board, together with the exact card count. A failed ASSERT here leaves
    // this helper but not the calling test, which then runs on with the wrong number of cards.
    void waitForCards(int count) {
        ASSERT_TRUE(test_support::waitUntil([&] { return view_->shownPane() == 1 && view_->board()->cardCount() == count; }))
            << view_->board()->cardCount();
    }
    // Gives null when the board has no card for that key. The type is part of the key because a
    // main order and a sub-order may share an id.
    KitchenCard* card(int id, OrderType type = OrderType::order) const { return view_->board()->cardOf(OrderKey{id, type}); }

    OrdersKitchenView* view_ = nullptr;
};

TEST_F(OrdersKitchenViewTest, ItShowsTheProcessingOrdersOfAllWhateverTheScopesSearchAndLeavesTheSearchListAlone) {
    // The cards view searches in "all": its search list holds one pending order.
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, page({mainAt(5, 1, QStringLiteral("pending"))}, {}, false)));
    bloc_->add(SearchOrders{QStringLiteral("sara")});
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().all.queryList.isLoaded(); }));
    // A copy taken before the board opens, so the comparison at the end would show a change to any
    // part of the search list.
    const OrderList searchList = bloc_->state().all.queryList;
    // Moves the selected dataset and tab away from "all" and "processing", so the board can't get
    // the right orders just by following the current selection.
    bloc_->add(SelectDataset{OrderDataset::subOrders});
    bloc_->add(SelectTab{QStringLiteral("pending")});
    // Forgets the search request sent above; its query would otherwise fail the check that the
    // board's own requests carry no search.
    server_.clearRequests();

    // The board's page: two processing orders and one that has moved on.
    server_.on("GET", u'/' + ApiRoutes::location_orders(),
               reply(200, page({mainAt(1), mainAt(2, 1, QStringLiteral("ready_for_pickup"))}, {subAt(7)}, false)));
    open();
    // Three orders arrive but two cards are expected, because main order 2 is ready_for_pickup and
    // the board shows processing orders.
    waitForCards(2);
    EXPECT_NE(card(1), nullptr);
    EXPECT_NE(card(7, OrderType::subOrder), nullptr);
    EXPECT_EQ(card(2), nullptr);  // no longer processing
    const auto requests = ordersRequests();
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(requests.empty());
    for (const auto& r : requests) EXPECT_FALSE(QUrlQuery(r.query).hasQueryItem(QStringLiteral("search"))) << r.query.toStdString();
    EXPECT_EQ(bloc_->state().all.queryList, searchList);
    EXPECT_TRUE(bloc_->state().all.tabList(QStringLiteral("processing")).isLoaded());
}

TEST_F(OrdersKitchenViewTest, OpenedOverALoadedListItAsksNothing) {
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, page({mainAt(1)}, {}, false)));
    // Loads the same tab that the board reads, before any view exists. The requests are then
    // cleared, so whatever is recorded later comes from opening the board.
    bloc_->add(LoadTab{OrderDataset::all, QStringLiteral("processing"), false, true});
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().all.tabList(QStringLiteral("processing")).isLoaded(); }));
    server_.clearRequests();
    open();
    waitForCards(1);
    // Cards on screen don't prove that no request is on its way, so the traffic is left to settle
    // before the list is checked.
    ASSERT_TRUE(test_support::settleTraffic(*transport_));
    EXPECT_TRUE(ordersRequests().empty());
}

TEST_F(OrdersKitchenViewTest, TonesChangeAtFifteenAndThirtyMinutesByTheNextRepaint) {
    server_.on("GET", u'/' + ApiRoutes::location_orders(),
               reply(200, page({mainAt(1), madeAt(payloads::mainOrder(2, 1, 0, QStringLiteral("processing")), kMade.addSecs(3600))}, {}, false)));
    // Opening at 14 min 10 s sets the phase of the repaint beat. Beats then fall 30 seconds apart,
    // at 14:40 and 15:10, so the 15 minute limit passes between two of them.
    clock_.setNow(kMade.addSecs(14 * 60 + 10));
    open();
    waitForCards(2);
    const AppColors& colors = ctx::colors(view_);
    const ColorScheme& scheme = ctx::colorScheme(view_);
    const kitchen::UrgencyTone info{colors.onInfoContainer, colors.infoContainer};
    const kitchen::UrgencyTone warning{colors.onWarningContainer, colors.warningContainer};
    const kitchen::UrgencyTone late{scheme.onErrorContainer, scheme.errorContainer};
    KitchenCard* waiting = card(1);
    // Its age is negative all through the test: at the last step, 30 min 10 s after kMade, it
    // still lies 29 min 50 s ahead. It must keep the info tone.
    KitchenCard* future = card(2);  // made an hour from now
    // One move of the clock and the tone expected after it. The advances add up, so the steps
    // depend on their order: 14:10, 14:40, 15:00, 15:10, 29:40, 30:10.
    struct Step {
        std::chrono::milliseconds advance;
        kitchen::UrgencyTone expected;
        const char* what;
    };
    const Step steps[] = {
        {0ms, info, "14 min 10 s"},
        {30s, info, "14 min 40 s: a beat, still under 15"},
        {20s, info, "15 min: no beat yet"},
        {10s, warning, "15 min 10 s: the beat"},
        {14min + 30s, warning, "29 min 40 s"},
        {30s, late, "30 min 10 s"},
    };
    for (const Step& step : steps) {
        clock_.advance(step.advance);
        // At 15:00 the order is already old enough for the warning, yet the card keeps the info
        // tone until the beat at 15:10 repaints it.
        EXPECT_EQ(waiting->shownTone(), step.expected) << step.what;
        EXPECT_EQ(future->shownTone(), info) << step.what;
    }
    EXPECT_EQ(waiting->printButton()->isEnabled(), true);
}

TEST_F(OrdersKitchenViewTest, ShortPagesKeepAskingForMoreUntilTheBoardScrolls) {
    std::atomic<int> served{0};
    server_.setFallback([&](const LoopbackHttpServer::Request& r) {
        LoopbackHttpServer::Response response;
        if (r.path != u'/' + ApiRoutes::location_orders()) {
            response.status = 404;
            return response;
        }
        // Counted after the path check, so a request for another path doesn't use up a page
        // number.
        const int n = served++;
        QJsonArray orders;
        // Ids follow from the page number: page 0 holds 100 to 104, page 1 holds 105 to 109. No id
        // repeats, which is why the card count can later be compared with five times the pages
        // served.
        for (int i = 0; i < 5; ++i) orders.append(mainAt(100 + n * 5 + i, 1));
        // Pages 0 to 39 offer a further page. The limit ends the run if the board never stops
        // asking.
        response.body = page(orders, {}, n < 40);
        return response;
    });
    OrdersKitchenView& view = open();
    QScrollBar* bar = view.scrollArea()->verticalScrollBar();
    // The board has enough once it can scroll further than kLoadMoreReach, the distance from the
    // end within which it asks for more.
    ASSERT_TRUE(test_support::waitUntil([&] { return bar->maximum() > OrdersKitchenView::kLoadMoreReach; }, 10s));
    ASSERT_TRUE(test_support::settleTraffic(*transport_));
    const int settled = served.load();
    // A second settling with the same count shows that the asking has really stopped and was not
    // caught between two pages.
    ASSERT_TRUE(test_support::settleTraffic(*transport_));
    EXPECT_EQ(served.load(), settled) << "it stops once the board scrolls";
    EXPECT_GE(settled, 3);
    // Fewer than 40 pages means that the board stopped by itself and not because the server ran
    // out of pages.
    EXPECT_LT(settled, 40);
    EXPECT_EQ(view.board()->cardCount(), settled * 5);

    // Scrolling near the end asks for the next page (and the page after, while the end stays near).
    bar->setValue(bar->maximum());
    // Asks for growth and not for exactly one page, since the new page may leave the end still
    // within reach.
    ASSERT_TRUE(test_support::waitUntil([&] { return served.load() > settled; }));
}

TEST_F(OrdersKitchenViewTest, APageThatAddsNothingEndsTheAskingForMore) {
    // The server keeps offering more but sends the same orders again.
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, page({mainAt(1), mainAt(2)}, {}, true)));
    open();
    waitForCards(2);
    ASSERT_TRUE(test_support::settleTraffic(*transport_));
    // One request for the first load and at most one for the next page. That second answer repeats
    // orders 1 and 2, and a board that judged by the cursor alone would go on asking for ever.
    EXPECT_LE(ordersRequests().size(), 2u);
    EXPECT_EQ(view_->board()->cardCount(), 2);
}

TEST_F(OrdersKitchenViewTest, TheLinksReturnReloadsTheBoardOnceKeepingItsCardsMeanwhile) {
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, page({mainAt(1), mainAt(2)}, {}, false)));
    bloc_->add(SetView{OrderView::kitchen});
    open();
    waitForCards(2);
    server_.clearRequests();
    auto hold = std::make_shared<test_support::AnswerHold>();
    auto slow = reply(200, page({mainAt(1), mainAt(2), mainAt(3)}, {}, false));
    // The answer waits until hold->release(), which keeps the reload open while the cards and the
    // request count are checked.
    slow.hold = hold;
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), slow);
    // The realtime link came back, announced twice.
    bloc_->add(LinkRestored{});
    bloc_->add(LinkRestored{});
    // The bloc's state and the server are both awaited: the first shows that the reload has begun,
    // the second that its request has arrived and is being held.
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().all.tabList(QStringLiteral("processing")).isLoading(); }));
    ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() == 1; }));
    // A third announcement while the reload waits.
    bloc_->add(LinkRestored{});
    ASSERT_TRUE(test_support::settleWork());
    EXPECT_TRUE(bloc_->state().all.tabList(QStringLiteral("processing")).isLoading());
    EXPECT_EQ(view_->shownPane(), 1);
    // Still the two old cards: a reload must not clear the board or switch back to pane 0 while it
    // waits.
    EXPECT_EQ(view_->board()->cardCount(), 2);
    EXPECT_EQ(ordersRequests().size(), 1u);
    hold->release();
    waitForCards(3);
    ASSERT_TRUE(test_support::settleTraffic(*transport_));
    // Checked again after the answer, because a repeated announcement could have been queued and
    // sent once the first reload ended.
    EXPECT_EQ(ordersRequests().size(), 1u);
    const auto query = QUrlQuery(ordersRequests().front().query);
    // No cursor means that the reload starts from the first page and doesn't continue the old
    // list.
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("cursor")));
}

TEST_F(OrdersKitchenViewTest, TwoQuickPressesSendOneRequestAndEveryButtonWaitsForIt) {
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, page({mainAt(1), mainAt(2)}, {subAt(7)}, false)));
    open();
    waitForCards(3);
    // Both routes share one hold, so holding() counts main and sub-order requests together and a
    // stray one on either route would raise it above 1.
    auto hold = std::make_shared<test_support::AnswerHold>();
    auto answer = reply(200, operationReply());
    answer.hold = hold;
    server_.on("POST", u'/' + ApiRoutes::location_order_set_ready(), answer);
    server_.on("POST", u'/' + ApiRoutes::location_sub_set_ready(), answer);
    // Three presses with no wait between them: one that should send, a repeat on the same button
    // and one on another card. They test the block before the bloc's loading state can be awaited.
    QTest::mouseClick(card(1)->readyButton(), Qt::LeftButton);
    QTest::mouseClick(card(1)->readyButton(), Qt::LeftButton);
    QTest::mouseClick(card(7, OrderType::subOrder)->readyButton(), Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().action.isLoading(); }));
    ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() == 1; }));
    // A press made while the request is known to be waiting at the server, unlike the quick ones
    // above.
    QTest::mouseClick(card(2)->readyButton(), Qt::LeftButton);
    ASSERT_TRUE(test_support::settleWork());
    // The pressed card's button alone shows loading; the others merely refuse presses, so staff
    // can see which order is being marked.
    EXPECT_TRUE(card(1)->readyButton()->isLoading());
    EXPECT_FALSE(card(2)->readyButton()->isLoading());
    EXPECT_FALSE(card(2)->readyButton()->acceptsPress());
    EXPECT_FALSE(card(7, OrderType::subOrder)->readyButton()->acceptsPress());
    EXPECT_EQ(hold->holding(), 1);
    hold->release();
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().action.isLoaded(); }));
    settle();
    // Counted after the answer, so a press that had been stored and sent late would show up here
    // too.
    EXPECT_EQ(posts(ApiRoutes::location_order_set_ready()), 1);
    EXPECT_EQ(posts(ApiRoutes::location_sub_set_ready()), 0);
    // The key of the order being marked must be cleared when the action ends, and with that the
    // other buttons accept presses again.
    EXPECT_FALSE(view_->markingKey().has_value());
    EXPECT_TRUE(card(2)->readyButton()->acceptsPress());
    EXPECT_FALSE(card(1)->readyButton()->isLoading());
}

TEST_F(OrdersKitchenViewTest, AFailedMarkGivesTheButtonsBack) {
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, page({mainAt(1)}, {}, false)));
    open();
    waitForCards(1);
    // The refusal leaves order 1 on the board, so its card is still there to be pressed again.
    server_.on("POST", u'/' + ApiRoutes::location_order_set_ready(), reply(422, R"({"message":{"en":"Not yet","ar":"ليس بعد"}})"));
    QTest::mouseClick(card(1)->readyButton(), Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().action.isFailure(); }));
    settle();
    EXPECT_FALSE(view_->markingKey().has_value());
    EXPECT_TRUE(card(1)->readyButton()->acceptsPress());
}

TEST_F(OrdersKitchenViewTest, APrintHoldsItsButtonUntilItEnds) {
    int prints = 0;
    // Stands in for the ticket printer. It counts the call at once and then sleeps on the manual
    // clock, so the print lasts until the test advances two seconds.
    OrderTicketPrinter printer = [&](QWidget*, OrderPtr) -> QCoro::Task<> {
        ++prints;
        co_await clock_.sleep(2s);
    };
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, page({mainAt(1)}, {}, false)));
    open(printer);
    waitForCards(1);
    KitchenPrintButton* print = card(1)->printButton();
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_TRUE(print->isBusy());
    QTest::mouseClick(print, Qt::LeftButton);
    // The second click came while the button was busy, so the printer was called once. After the
    // advance a third click makes it 2.
    EXPECT_EQ(prints, 1);
    clock_.advance(2s);
    settle();
    EXPECT_FALSE(print->isBusy());
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_EQ(prints, 2);
    // Lets the second print run to its end, so its coroutine isn't left sleeping when the test is
    // torn down.
    clock_.advance(2s);
}

TEST_F(OrdersKitchenViewTest, AFailedFirstLoadShowsTheErrorAndRetrySendsTheFirstLoadAgain) {
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(422, R"({"message":{"en":"<b>Closed</b>","ar":"مغلق"}})"));
    OrdersKitchenView& view = open();
    // The error view is tested for null first, as it may not have been built when polling starts.
    ASSERT_TRUE(test_support::waitUntil([&] { return view.errorView() && view.errorView()->isVisible(); }));
    // Pane 0 holds the error, and also the empty list in the next test; pane 1 is the board.
    EXPECT_EQ(view.shownPane(), 0);
    // The tags must come through as plain characters, since the text is the server's and must not
    // be read as markup.
    EXPECT_EQ(view.errorView()->text(), QStringLiteral("<b>Closed</b>"));
    // Painted by the kit's text, which draws the characters as they are.
    EXPECT_NE(dynamic_cast<KitText*>(view.errorView()->findChild<QWidget*>(QStringLiteral("ordersListErrorMessage"))), nullptr);
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, page({mainAt(1)}, {}, false)));
    QTest::mouseClick(view.errorView()->retryButton(), Qt::LeftButton);
    waitForCards(1);
}

TEST_F(OrdersKitchenViewTest, ALoadedListWithoutProcessingOrdersShowsTheEmptyList) {
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, page({mainAt(2, 1, QStringLiteral("ready_for_pickup"))}, {}, false)));
    OrdersKitchenView& view = open();
    // The server's page isn't empty; it is the filter on processing orders that leaves nothing to
    // show.
    ASSERT_TRUE(test_support::waitUntil([&] { return view.emptyView()->isVisible(); }));
    EXPECT_EQ(view.shownPane(), 0);
    EXPECT_EQ(view.board()->cardCount(), 0);
}

TEST_F(OrdersKitchenViewTest, ACardIsKeptAndUpdatedInPlaceByItsKindAndId) {
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, page({mainAt(7), mainAt(8)}, {subAt(7)}, false)));
    open();
    waitForCards(3);
    // The pointers are kept to be compared after the refresh. Equal pointers then mean that the
    // widgets were reused and not built anew.
    KitchenCard* main = card(7);
    KitchenCard* sub = card(7, OrderType::subOrder);
    ASSERT_NE(main, sub);
    // Height with two lines, the default of mainAt(); the refreshed order has six and must make
    // the same card taller.
    const int before = main->height();
    EXPECT_EQ(sub->parentText().isEmpty(), true);  // the payload's sub-order names no parent summary
    // A refreshed page with more lines for main order 7.
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, page({mainAt(7, 6), mainAt(8)}, {subAt(7)}, false)));
    bloc_->add(LoadTab{OrderDataset::all, QStringLiteral("processing"), true, true});
    // The new item count tells when the refresh has reached the card. The list was already loaded
    // before it, so waiting for a loaded state could end too early.
    ASSERT_TRUE(test_support::waitUntil([&] { return card(7)->order()->items.size() == 6; }));
    settle();
    EXPECT_EQ(card(7), main);
    EXPECT_EQ(card(7, OrderType::subOrder), sub);
    EXPECT_GT(main->height(), before);
}

// The staggered board: each card lands in the column that was shortest when it came, columns
// at most 350 wide.
TEST(KitchenBoardLayoutTest, ColumnsFitAtMost350AndEachCardGoesToTheShortest) {
    struct Case {
        int width;
        int columns;
    };
    // Widths on either side of each limit. The pairs fit a margin of 16 and a gap of 12: 382 - 32
    // = 350 is one full column, and 744 - 32 = 712 = 350 + 12 + 350 is two. One pixel more needs
    // another column.
    for (const Case& c : {Case{300, 1}, Case{382, 1}, Case{383, 2}, Case{744, 2}, Case{745, 3}, Case{1400, 4}, Case{920, 3}}) {
        EXPECT_EQ(KitchenBoard::columnCount(c.width), c.columns) << c.width;
        const int inner = c.width - 2 * KitchenBoard::kMargin;
        EXPECT_LE((inner - (c.columns - 1) * KitchenBoard::kGap) / c.columns, KitchenBoard::kMaxColumn) << c.width;
    }
    ManualClock clock;
    // The clock is declared before the board, so it outlives the cards that hold its address.
    KitchenBoard board(KitchenCard::Deps{&clock, {}, {}});
    QList<OrderPtr> orders;
    for (int i = 0; i < 9; ++i) {
        auto order = std::make_shared<OrderEntity>();
        order->id = i + 1;
        order->status = QStringLiteral("processing");
        // Gives the nine orders 1, 6, 4, 2, 7, 5, 3, 1 and 6 items. With such uneven heights,
        // placing cards simply in turn would not match the shortest column.
        for (int k = 0; k < (i * 5) % 7 + 1; ++k) {
            OrderItemEntity item;
            item.quantity = k + 1;
            item.name = BilingualMessage{QStringLiteral("Item"), QStringLiteral("صنف")};
            order->items.append(item);
        }
        orders.append(order);
    }
    board.setOrders(orders);
    board.relayout(1100);
    // Replays the placement independently: one entry per column, holding the y at which its next
    // card would start. All begin at the top margin.
    std::vector<int> bottoms(std::size_t(KitchenBoard::columnCount(1100)), KitchenBoard::kMargin);
    std::vector<int> lefts;
    for (KitchenCard* card : board.cards()) {
        // On a tie the first column is taken here. The board may pick another, as the test
        // compares y and not the column itself.
        const auto shortest = std::min_element(bottoms.begin(), bottoms.end());
        EXPECT_EQ(card->y(), *shortest) << card->objectName().toStdString();
        EXPECT_LE(card->width(), KitchenBoard::kMaxColumn);
        *shortest = card->geometry().bottom() + 1 + KitchenBoard::kGap;
    }
    // Each entry already includes the gap for a next card, so the one below the last card is taken
    // off before the bottom space is added. The bottom() + 1 above is needed because
    // QRect::bottom() is the last row inside the card.
    EXPECT_EQ(board.contentHeight(), *std::max_element(bottoms.begin(), bottoms.end()) - KitchenBoard::kGap + KitchenBoard::kBottom);
}

// Reuses the fixture's server, bloc and clock, but the test builds its own view in a themed
// window. view_ therefore stays null, and card() and waitForCards() can't be used here.
class OrdersKitchenGalleryTest : public OrdersKitchenViewTest, public ::testing::WithParamInterface<GalleryCase> {};

TEST_P(OrdersKitchenGalleryTest, TheBoardAtBothWidths) {
    const GalleryCase c = GetParam();
    PrefersDarkGuard platformLight(false);
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    // With the clock at 9:20 this order is 45 minutes old, the next one 25 and the rest 5, so the
    // picture shows the late, warning and info tones together.
    QJsonObject late = madeAt(payloads::mainOrder(1042, 3, 0, QStringLiteral("processing")), kMade.addSecs(-40 * 60));
    QJsonObject waiting = madeAt(payloads::mainOrder(1043, 1, 0, QStringLiteral("processing")), kMade.addSecs(-20 * 60));
    QJsonObject sub = subAt(77, 2);
    // Adds the parent summary that the plain payload lacks; without it the card's parent text
    // would be empty.
    sub.insert(QStringLiteral("order"), QJsonObject{{QStringLiteral("id"), 1042}, {QStringLiteral("order_id"), 1042}, {QStringLiteral("status"), QStringLiteral("processing")}});
    server_.on("GET", u'/' + ApiRoutes::location_orders(),
               reply(200, page({late, waiting, mainAt(1044, 2), mainAt(1045, 4)}, {sub}, false)));
    OrdersKitchenDeps deps;
    deps.actions = deps_;
    deps.clock = &clock_;
    auto* view = new OrdersKitchenView(*bloc_, std::move(deps));
    themed.scope().setChild(view);
    QWidget& window = themed.window();
    // The same view is resized for the second width, so its cards must be laid out again from four
    // columns to three.
    for (const int width : {1400, 920}) {
        window.resize(width, 900);
        window.show();
        ASSERT_TRUE(test_support::waitUntil([&] { return view->shownPane() == 1 && view->board()->cardCount() == 5; }));
        const KitchenCard* subCard = view->board()->cardOf(OrderKey{77, OrderType::subOrder});
        // The number is wrapped as left-to-right text, so it keeps its order beside the Arabic
        // label too.
        EXPECT_EQ(subCard->parentText(), (c.arabic() ? QStringLiteral("الطلب الرئيسي-") : QStringLiteral("Parent Order-")) +
                                             bidi::ltr(QStringLiteral("1042")));
        test_support::finishAnimations(window);
        ASSERT_TRUE(test_support::drainPostedEvents());
        const QStringList problems = test_support::galleryProblems(window, c.picture({QStringLiteral("Item")}));
        EXPECT_TRUE(problems.isEmpty()) << width << ": " << problems.join(QLatin1Char('\n')).toStdString();
        const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/orders_management"),
                                            QStringLiteral("orders_kitchen_%1").arg(width));
        ASSERT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
    }
    // Takes the view out of the scope before deleting it, so the window isn't left with a pointer
    // to a dead widget.
    themed.scope().setChild(nullptr);
    delete view;
}

// GoogleTest needs a unique name for each case, made of letters, digits and underscores; theme
// plus language gives that as long as no pair occurs twice.
INSTANTIATE_TEST_SUITE_P(AllCases, OrdersKitchenGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
