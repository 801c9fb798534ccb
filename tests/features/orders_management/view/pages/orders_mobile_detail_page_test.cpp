/*
 * Tests the narrow order detail page: its info and items tabs, action bar, print and document
 * icons, and how it follows the bloc's selection. load() reads a list from the server, then open()
 * selects an order and pushes the page as a modal route; a few tests build the page directly
 * instead, where no route is needed. The page takes its order from the bloc's selection, so
 * loading and selecting come before opening. Printing is replaced by a coroutine that sleeps on
 * the fixture's clock, which lets a test hold a print open for as long as it needs.
 */
#include "features/orders_management/view/orders_http_world.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>

#include "features/orders_management/view/pages/orders_mobile_detail_page.h"
#include "features/orders_management/view/utils/order_flag_ticker.h"
#include "features/orders_management/view/widgets/detail/detail_sub_orders_section.h"
#include "features/orders_management/view/widgets/detail/order_qr_sections.h"
#include "ui_kit/widgets/feedback/app_success_sheet.h"
#include "ui_kit/widgets/modals/dialog_presentation.h"

namespace {

using namespace orders_http_world;
using orders_mobile::MobileDetailScaffold;

// The narrow detail page over the real state holder and the loopback server, in a 400 wide window.
class OrdersMobileDetailPageTest : public OrdersHttpWorld {
protected:
    // The base SetUp runs first because it creates the window and fills deps_, both of which are
    // changed here.
    void SetUp() override {
        OrdersHttpWorld::SetUp();
        themed_->window().resize(400, 860);
        deps_.printTicket = [this](QWidget*, OrderPtr) -> QCoro::Task<> {
            // Counted before the sleep, so prints_ holds the prints started, not those finished.
            // Each stays running until a test moves the clock by two seconds.
            ++prints_;
            co_await clock_.sleep(std::chrono::seconds(2));
        };
    }
    void load(const QJsonArray& orders) {
        server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, bytes(order_payloads::flatPage(orders, {}))));
        bloc_->add(LoadTab{std::nullopt, std::nullopt, true});
        ASSERT_TRUE(test_support::waitUntil([&] {
            const OrderList list = bloc_->state().scope().currentList();
            // The size is compared too, since an earlier list may still be loaded. When the new
            // list is as long as the old one this can hold at once, and the caller needs a further
            // wait of its own.
            return list.isLoaded() && list.itemsOrEmpty().size() == orders.size();
        }));
    }
    // The order must already be in the current list as a main order, because held() is asked with
    // its default type. Null comes back when no route is left after the push.
    OrdersMobileDetailPage* open(int id) {
        bloc_->add(SelectOrder{held(id)});
        // The page reads the selection from the bloc, so pushing it before the event is handled
        // could show no order.
        EXPECT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().selectedOrderId == id; }));
        route_ = OrdersMobileDetailPage::push(page_, bloc_.get(), OrdersDetailPaneDeps{deps_, &ticker_});
        settle();
        return route_ ? static_cast<OrdersMobileDetailPage*>(route_->content()) : nullptr;
    }
    // Finds a button by its action key through the object name. Null means the bar does not offer
    // that action. Look it up again after a change of state rather than keep the pointer.
    QWidget* actionButton(MobileDetailScaffold* scaffold, const QString& key) const {
        for (QWidget* b : scaffold->actionBar()->buttons())
            if (b->objectName() == QStringLiteral("orderAction_") + key) return b;
        return nullptr;
    }
    OrderFlagTicker ticker_{clock_};
    // Becomes null by itself when the route is destroyed, so tests accept either a null or a
    // closing route as closed.
    QPointer<ModalRoute> route_;
    int prints_ = 0;
};

TEST_F(OrdersMobileDetailPageTest, APendingOrdersCheckOpensItemsAndConfirmsWithConfirmOrder) {
    QJsonObject pending = order_payloads::mainOrder(42, 2, 0, QStringLiteral("pending"));
    load({pending});
    // A copy of the same payload, so the reply is about order 42 with just its status and update
    // time changed.
    QJsonObject confirmed = pending;
    confirmed.insert(QStringLiteral("status"), QStringLiteral("processing"));
    confirmed.insert(QStringLiteral("updated_at"), QStringLiteral("2026-03-01T11:00:00+03:00"));
    server_.on("POST", u'/' + ApiRoutes::location_order_item_availability(), reply(200, operationReply(confirmed)));
    OrdersMobileDetailPage* page = open(42);
    ASSERT_NE(page, nullptr);
    MobileDetailScaffold* scaffold = page->scaffold();
    ASSERT_NE(scaffold, nullptr);
    EXPECT_EQ(scaffold->currentTab(), 0);
    EXPECT_FALSE(scaffold->infoTab()->showsHint());
    // The cast gives null for a missing button as well as for one of another type, so the
    // assertion covers both.
    auto* check = dynamic_cast<AppActionButton*>(actionButton(scaffold, QStringLiteral("check_availability")));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), QStringLiteral("Check Availability"));
    // The first press only starts editing and turns to the items tab. The single POST counted
    // further down belongs to the second press.
    QTest::mouseClick(check, Qt::LeftButton);
    settle();
    EXPECT_TRUE(scaffold->isEditing());
    EXPECT_EQ(scaffold->currentTab(), 1);
    EXPECT_TRUE(scaffold->infoTab()->showsHint());
    EXPECT_TRUE(scaffold->itemsTab()->items()->isEditable());
    // The same key now stands for the confirming step, which shows in the text.
    auto* confirm = dynamic_cast<AppActionButton*>(actionButton(scaffold, QStringLiteral("check_availability")));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), QStringLiteral("Confirm Order"));
    QTest::mouseClick(confirm, Qt::LeftButton);
    // The action is loaded once the reply has been handled; settling afterwards lets the page
    // react to it.
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().action.isLoaded(); }));
    settle();
    EXPECT_EQ(posts(ApiRoutes::location_order_item_availability()), 1);
    // No item was changed while editing, so the order is confirmed as fully available.
    EXPECT_EQ(jsonOf(server_.lastRequest().body).value(QStringLiteral("availability")).toString(), QStringLiteral("full_available"));
    EXPECT_FALSE(scaffold->isEditing());
    // A narrow window reports the success on a sheet; its button closes the sheet and the page.
    ModalRoute* top = host().top();
    ASSERT_NE(top, nullptr);
    auto* sheet = top->findChild<AppSuccessSheet*>(QStringLiteral("orderSuccessSheet"));
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->button(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(test_support::waitUntil([&] { return !route_ || route_->isClosing(); }));
}

TEST_F(OrdersMobileDetailPageTest, RevertEndsEditingWithoutSending) {
    load({order_payloads::mainOrder(42, 2, 0, QStringLiteral("placed"))});
    OrdersMobileDetailPage* page = open(42);
    ASSERT_NE(page, nullptr);
    MobileDetailScaffold* scaffold = page->scaffold();
    // Called directly, since the way through the button is covered by the test above. A first call
    // only begins editing and sends nothing.
    scaffold->checkAvailability();
    settle();
    ASSERT_TRUE(scaffold->isEditing());
    QWidget* revert = scaffold->itemsTab()->findChild<QWidget*>(QStringLiteral("revertLink"));
    ASSERT_NE(revert, nullptr);
    QTest::mouseClick(revert, Qt::LeftButton);
    settle();
    EXPECT_FALSE(scaffold->isEditing());
    EXPECT_FALSE(scaffold->infoTab()->showsHint());
    // Neither entering nor leaving the editing state may reach the server.
    EXPECT_EQ(posts(ApiRoutes::location_order_item_availability()), 0);
}

TEST_F(OrdersMobileDetailPageTest, AStaleCopyIsReadOnly) {
    // Order 43 is there so that the list is still filled once 42 has left it.
    load({order_payloads::mainOrder(42, 2, 0, QStringLiteral("processing")), order_payloads::mainOrder(43, 2, 0, QStringLiteral("pending"))});
    OrdersMobileDetailPage* page = open(42);
    ASSERT_NE(page, nullptr);
    MobileDetailScaffold* scaffold = page->scaffold();
    EXPECT_NE(scaffold->printButton(), nullptr);
    EXPECT_NE(actionButton(scaffold, QStringLiteral("ready_for_pickup")), nullptr);
    EXPECT_TRUE(scaffold->actionBar()->isVisible());

    // The order leaves every loaded list while it stays selected.
    load({order_payloads::mainOrder(43, 2, 0, QStringLiteral("pending"))});
    settle();
    // These three checks fix the situation: the selection stays on 42, no list holds that order,
    // and the page keeps its scaffold instead of building another.
    ASSERT_EQ(bloc_->state().scope().selectedOrderId, 42);
    ASSERT_EQ(bloc_->state().scope().selectedOrder(), nullptr);
    ASSERT_EQ(page->scaffold(), scaffold);
    EXPECT_TRUE(scaffold->isReadOnly());
    // The scaffold goes on showing the last copy it had.
    EXPECT_EQ(scaffold->order()->id, 42);
    EXPECT_EQ(scaffold->printButton(), nullptr);
    EXPECT_TRUE(scaffold->actionBar()->buttons().isEmpty());
    EXPECT_FALSE(scaffold->actionBar()->isVisible());
    // The buttons are gone, so the methods are called directly to show that they refuse by
    // themselves on a read-only copy.
    scaffold->checkAvailability();
    scaffold->printTicket();
    settle();
    EXPECT_EQ(prints_, 0);
    EXPECT_EQ(posts(ApiRoutes::location_order_item_availability()), 0);

    // Back in a list, it is live again.
    load({order_payloads::mainOrder(42, 2, 0, QStringLiteral("processing"))});
    // The list held one order before and holds one again, so the size check in load() can pass on
    // the old list; this waits for 42 itself.
    ASSERT_TRUE(test_support::waitUntil([&] { return held(42) != nullptr; }));
    settle();
    EXPECT_FALSE(page->scaffold()->isReadOnly());
    EXPECT_NE(page->scaffold()->printButton(), nullptr);
}

// The print icon keeps a busy flag, so a second press while a print runs prints nothing.
TEST_F(OrdersMobileDetailPageTest, TheTicketPrintsOnceWhilePrinting) {
    load({order_payloads::mainOrder(42, 2, 0, QStringLiteral("processing"))});
    OrdersMobileDetailPage* page = open(42);
    ASSERT_NE(page, nullptr);
    MobileDetailScaffold* scaffold = page->scaffold();
    ASSERT_NE(scaffold->printButton(), nullptr);
    EXPECT_EQ(scaffold->printButton()->toolTip(), QStringLiteral("Print Ticket"));
    // Starts a print that stays unfinished, because settle() runs events without moving the clock.
    QTest::mouseClick(scaffold->printButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(scaffold->isPrinting());
    ASSERT_NE(scaffold->printButton(), nullptr);
    // Two further attempts, by the icon and by the method, both meet the busy flag, so the count
    // stays at 1.
    QTest::mouseClick(scaffold->printButton(), Qt::LeftButton);
    scaffold->printTicket();
    settle();
    EXPECT_EQ(prints_, 1);
    // Three seconds is past the two-second sleep, so the print ends and the flag clears.
    clock_.advance(std::chrono::seconds(3));
    settle();
    EXPECT_FALSE(scaffold->isPrinting());
    QTest::mouseClick(scaffold->printButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(prints_, 2);
    // Takes the second print past its sleep as well, so it is not left waiting when the fixture is
    // torn down.
    clock_.advance(std::chrono::seconds(3));
}

TEST_F(OrdersMobileDetailPageTest, IconsFollowTheStatusAndTheDocumentLink) {
    // One order with the icons expected for it.
    struct Case {
        QJsonObject order;
        OrderType type;
        bool print;
        bool document;
    };
    QJsonObject noInvoice = order_payloads::mainOrder(44, 2, 0, QStringLiteral("pending"));
    // The document icon depends on this link, so the order without it should show neither icon.
    noInvoice.remove(QStringLiteral("invoice_file_link"));
    const QList<Case> cases{
        {order_payloads::mainOrder(42, 2, 0, QStringLiteral("processing")), OrderType::order, true, true},
        {order_payloads::mainOrder(43, 2, 0, QStringLiteral("pending")), OrderType::order, false, true},
        {noInvoice, OrderType::order, false, false},
        {order_payloads::subOrder(77, 2, QStringLiteral("ready for pickup")), OrderType::subOrder, false, true},
    };
    for (const Case& c : cases) {
        const bool sub = c.type == OrderType::subOrder;
        server_.onNext("GET", u'/' + ApiRoutes::location_orders(),
                       reply(200, bytes(order_payloads::flatPage(sub ? QJsonArray{} : QJsonArray{c.order}, sub ? QJsonArray{c.order} : QJsonArray{}))));
        bloc_->add(LoadTab{std::nullopt, std::nullopt, true});
        const int id = c.order.value(sub ? QStringLiteral("sub_order_id") : QStringLiteral("order_id")).toInt();
        // The ids differ in every case, so a list left from the round before cannot satisfy this
        // wait.
        ASSERT_TRUE(test_support::waitUntil([&] { return held(id, c.type) != nullptr; }));
        bloc_->add(SelectOrder{held(id, c.type)});
        ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().selectedOrderId == id; }));
        // Built without a route and destroyed at the end of each round, before the next order is
        // selected.
        OrdersMobileDetailPage page(bloc_.get(), OrdersDetailPaneDeps{deps_, &ticker_}, page_);
        ASSERT_NE(page.scaffold(), nullptr) << id;
        EXPECT_EQ(page.scaffold()->printButton() != nullptr, c.print) << id;
        EXPECT_EQ(page.scaffold()->documentButton() != nullptr, c.document) << id;
        if (c.document) {
            EXPECT_EQ(page.scaffold()->documentButton()->toolTip(), QStringLiteral("Invoice")) << id;
        }
    }
}

TEST_F(OrdersMobileDetailPageTest, AClearedSelectionClosesThePageOnlyWhenItIsOnTop) {
    load({order_payloads::mainOrder(42, 2, 0, QStringLiteral("processing"))});
    ASSERT_NE(open(42), nullptr);
    // A sheet above the page keeps it open.
    auto* above = new QLabel(QStringLiteral("above"));
    QPointer<ModalRoute> sheet = ModalHost::of(page_).push(std::make_unique<DialogPresentation>(300, true, std::nullopt), above, page_);
    settle();
    // With the dialog on top, clearing the selection must not close the page underneath, nor take
    // the dialog away.
    bloc_->add(ClearSelection{});
    ASSERT_TRUE(test_support::waitUntil([&] { return !bloc_->state().scope().selectedOrderId; }));
    settle();
    ASSERT_TRUE(route_);
    EXPECT_FALSE(route_->isClosing());
    // Once it is on top again, it closes.
    sheet->pop();
    ASSERT_TRUE(test_support::waitUntil([&] { return !route_ || route_->isClosing(); }));
}

TEST_F(OrdersMobileDetailPageTest, ASwipeTurnsTheTabAndTheInfoTabListsTheOrdersParts) {
    load({order_payloads::mainOrder(42, 2, 2, QStringLiteral("processing"))});
    OrdersMobileDetailPage* page = open(42);
    ASSERT_NE(page, nullptr);
    MobileDetailScaffold* scaffold = page->scaffold();
    bool subOrders = false;
    // Told apart by type alone; the place of the section among the others is not checked.
    for (QWidget* section : scaffold->infoTab()->sections()) subOrders = subOrders || dynamic_cast<DetailSubOrdersSection*>(section);
    EXPECT_TRUE(subOrders);
    auto* area = scaffold->infoTab()->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    QWidget* viewport = area->viewport();
    // Starts 20 pixels from the right edge, which leaves room for a drag of 100 pixels to the
    // left.
    const QPoint start(viewport->width() - 20, 60);
    // Towards the reading start: the Items tab; a short or steep drag changes nothing.
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // No move events are sent, so the swipe has to be judged from where the button goes down and
    // up. Here 30 pixels are too few to turn the tab, while the 100 below are enough.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(-30, 0));
    EXPECT_EQ(scaffold->currentTab(), 0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(-100, 0));
    EXPECT_EQ(scaffold->currentTab(), 1);
    EXPECT_EQ(scaffold->tabBar()->current(), 1);
    // The items tab scrolls in an area of its own, so the swipe back is sent to that viewport.
    QWidget* items = scaffold->itemsTab()->findChild<QScrollArea*>()->viewport();
    QTest::mousePress(items, Qt::LeftButton, {}, QPoint(20, 60));
    // 120 pixels to the right with 10 down still counts as level and leads back to the info tab.
    QTest::mouseRelease(items, Qt::LeftButton, {}, QPoint(140, 70));
    EXPECT_EQ(scaffold->currentTab(), 0);
    // The tab bar turns it too.
    QTest::mouseClick(scaffold->tabBar()->tab(1), Qt::LeftButton);
    EXPECT_EQ(scaffold->currentTab(), 1);
}

TEST_F(OrdersMobileDetailPageTest, ASubOrderShowsItsWaybillAndNoPickupCode) {
    // Queued by hand because load() places its orders among the main ones.
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(),
                   reply(200, bytes(order_payloads::flatPage({}, {order_payloads::subOrder(77, 2, QStringLiteral("ready for pickup"))}))));
    bloc_->add(LoadTab{std::nullopt, std::nullopt, true});
    ASSERT_TRUE(test_support::waitUntil([&] { return held(77, OrderType::subOrder) != nullptr; }));
    bloc_->add(SelectOrder{held(77, OrderType::subOrder)});
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().selectedOrderId == 77; }));
    OrdersMobileDetailPage page(bloc_.get(), OrdersDetailPaneDeps{deps_, &ticker_}, page_);
    ASSERT_NE(page.scaffold(), nullptr);
    bool waybill = false;
    bool pickup = false;
    // Runs through every section, so a pickup code is noticed wherever it stands.
    for (QWidget* section : page.scaffold()->infoTab()->sections()) {
        waybill = waybill || dynamic_cast<SubOrderWaybillSection*>(section);
        pickup = pickup || dynamic_cast<OrderPickupQrSection*>(section);
    }
    EXPECT_TRUE(waybill);
    EXPECT_FALSE(pickup);
}

TEST_F(OrdersMobileDetailPageTest, NoOrderShowsProgress) {
    // Nothing is loaded or selected, so the page has no order to build a scaffold for; this is the
    // null that the other tests rule out before using it.
    OrdersMobileDetailPage page(bloc_.get(), OrdersDetailPaneDeps{deps_, &ticker_}, page_);
    EXPECT_TRUE(page.showsProgress());
    EXPECT_EQ(page.scaffold(), nullptr);
}

}  // namespace
