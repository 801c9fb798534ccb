/*
 * Runs the modal flows of an order against a test server: completing it with a code, splitting it
 * into sub orders and assigning a driver. A flow opens on an order the bloc holds, and its action
 * goes through the bloc to the server and back into the modal. clock_ is moved by hand for the
 * flows' own delays, while waitUntil() and settle() let answers and widget events through.
 * Counting posts shows that an action is sent once, or not at all when the order changed after
 * opening. The second suite switches the language under open flows.
 */
#include "features/orders_management/view/orders_http_world.h"

#include "features/orders_management/view/widgets/detail/detail_section.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/modals/app_modal_header.h"

namespace {

using namespace orders_http_world;
using OrderFlowsTest = OrdersHttpWorld;

TEST_F(OrderFlowsTest, ACompletionIsSentOnceAndTheModalClosesAfterItsSuccess) {
    QJsonObject ready = order_payloads::mainOrder(42, 2, 0, QStringLiteral("ready for pickup"));
    ready.insert(QStringLiteral("shipping_method"), QStringLiteral("Store Pickup"));
    seed(ready);
    QJsonObject done = ready;
    done.insert(QStringLiteral("status"), QStringLiteral("complete"));
    done.insert(QStringLiteral("updated_at"), QStringLiteral("2026-03-01T09:30:00+03:00"));
    server_.on("POST", u'/' + ApiRoutes::location_order_complete(), reply(200, operationReply(done)));

    OtpCompletionModal* modal = OtpCompletionModal::open(page_, bloc_.get(), held(42), &clock_);
    ASSERT_NE(modal, nullptr);
    settle();
    QLineEdit* field = modal->otp()->otpInput()->field();
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);  // no copy of the customer's code
    modal->otp()->controller()->setText(QStringLiteral("4821"));
    // The second click lands before the first answer has been waited for, and the count of 1 below
    // shows that it is dropped.
    QTest::mouseClick(modal->otp()->sendButton(), Qt::LeftButton);
    QTest::mouseClick(modal->otp()->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().action.isLoaded(); }));
    settle();
    EXPECT_EQ(posts(ApiRoutes::location_order_complete()), 1);
    const QJsonObject body = jsonOf(server_.lastRequest().body);
    EXPECT_EQ(body.value(QStringLiteral("otp")).toString(), QStringLiteral("4821"));
    // From the success on the code and the button stay locked until it closes.
    EXPECT_TRUE(modal->isLocked());
    EXPECT_FALSE(modal->otp()->isEnabled());
    // Two ways to send again after the success, the button and a direct submit(); neither adds a
    // post.
    QTest::mouseClick(modal->otp()->sendButton(), Qt::LeftButton);
    modal->submit(QStringLiteral("4821"));
    EXPECT_EQ(posts(ApiRoutes::location_order_complete()), 1);
    // QPointer turns null when the modal is destroyed, so the wait below watches for real
    // destruction and not just for hiding.
    const QPointer<OtpCompletionModal> watched = modal;
    // The modal stays up for a while after the success: it is still open at 1400 ms and on its way
    // out by 1600 ms, so the delay ends between the two.
    clock_.advance(1400ms);
    settle();
    EXPECT_FALSE(host().top() == nullptr || host().top()->isClosing());
    clock_.advance(200ms);
    ASSERT_TRUE(test_support::waitUntil([&] { return !watched; }));
}

TEST_F(OrderFlowsTest, AFailedCompletionStaysOpenAndResendFlashesAndRestartsTheCountdown) {
    QJsonObject ready = order_payloads::mainOrder(42, 2, 0, QStringLiteral("ready for pickup"));
    ready.insert(QStringLiteral("shipping_method"), QStringLiteral("Store Pickup"));
    seed(ready);
    // The refusal of a wrong code has to clear both the submitted flag and the lock, or another
    // code could not be tried in the same modal.
    server_.onNext("POST", u'/' + ApiRoutes::location_order_complete(),
                   reply(422, R"({"message":{"en":"Wrong code","ar":"رمز خاطئ"}})"));
    server_.on("POST", u'/' + ApiRoutes::location_order_resend_otp(), reply(200, operationReply()));
    OtpCompletionModal* modal = OtpCompletionModal::open(page_, bloc_.get(), held(42), &clock_);
    settle();
    modal->submit(QStringLiteral("1111"));
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().action.isFailure(); }));
    settle();
    EXPECT_FALSE(modal->isSubmitted());
    EXPECT_FALSE(modal->isLocked());
    // 2000 ms is longer than the 1600 ms after which a successful modal is closing, so one that is
    // still open here was not set to close.
    clock_.advance(2000ms);
    settle();
    ASSERT_NE(host().top(), nullptr);
    EXPECT_FALSE(host().top()->isClosing());

    bloc_->add(ResendOtp{42});
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().resendFlow.isLoaded(); }));
    settle();
    ASSERT_FALSE(AppFlash::items(&themed_->scope()).empty());
    EXPECT_EQ(AppFlash::items(&themed_->scope()).back().title, QStringLiteral("OTP resent"));
    // The clock does not move after the resend, so the count stands at its full 120 seconds, which
    // reads 2:00. The 2000 ms above had already passed, so a countdown left running from the
    // opening would be lower.
    EXPECT_EQ(modal->otp()->secondsLeft(), 120);
    EXPECT_EQ(modal->otp()->resendText().right(4), QStringLiteral("2:00"));
}

TEST_F(OrderFlowsTest, AnOrderCompletedMeanwhileIsRefusedWithTheChangedText) {
    QJsonObject ready = order_payloads::mainOrder(42, 2, 0, QStringLiteral("ready for pickup"));
    ready.insert(QStringLiteral("shipping_method"), QStringLiteral("Store Pickup"));
    seed(ready);
    OtpCompletionModal* modal = OtpCompletionModal::open(page_, bloc_.get(), held(42), &clock_);
    settle();
    QJsonObject completed = ready;
    completed.insert(QStringLiteral("status"), QStringLiteral("complete"));
    completed.insert(QStringLiteral("updated_at"), QStringLiteral("2026-03-01T11:00:00+03:00"));
    // The change arrives after the modal was opened and before the code is submitted; in that
    // order the submission is turned down and no post leaves.
    realtimeChange(completed);
    modal->submit(QStringLiteral("4821"));
    settle();
    EXPECT_EQ(posts(ApiRoutes::location_order_complete()), 0);
    EXPECT_TRUE(modal->changedNote()->isVisible());
    EXPECT_EQ(modal->changedNote()->text(), QStringLiteral("This order changed meanwhile. Close and open it again."));
}

TEST_F(OrderFlowsTest, ClosingThePageUnderAModalClosesIt) {
    QJsonObject ready = order_payloads::mainOrder(42, 2, 0, QStringLiteral("ready for pickup"));
    ready.insert(QStringLiteral("shipping_method"), QStringLiteral("Store Pickup"));
    seed(ready);
    const QPointer<OtpCompletionModal> otp = OtpCompletionModal::open(page_, bloc_.get(), held(42), &clock_);
    settle();
    ASSERT_TRUE(otp);
    // Letting go of the bloc is the trigger, and nothing is asked of the modal itself: it has to
    // leave on its own.
    bloc_.reset();
    ASSERT_TRUE(test_support::waitUntil([&] { return !otp; }));
}

TEST_F(OrderFlowsTest, TheSplitSendsOneRequestAndRefusesAnOrderSplitMeanwhile) {
    QJsonObject placed = order_payloads::mainOrder(50, 2, 0, QStringLiteral("placed"));
    placed.insert(QStringLiteral("shipping_method"), QStringLiteral("On Site Delivery"));
    seed(placed);
    server_.on("POST", u'/' + ApiRoutes::location_sub_order_create(), reply(200, operationReply()));

    auto* modal = new CreateSubOrdersModal(held(50), deps_);
    [[maybe_unused]] auto shown = AppModal::adaptive(page_, modal, {});
    settle();
    modal->toggleAll();
    modal->chooseResponsible(QJsonValue(QStringLiteral("5")));
    modal->createDraft();
    EXPECT_EQ(modal->draftCards().size(), 1);
    // No driver is chosen yet, so this attempt sets an error and sends nothing; the single post
    // counted later comes from the clicks.
    modal->sendAll();
    EXPECT_EQ(modal->flow().sendErrorText(false), QStringLiteral("Choose a driver to continue"));
    modal->chooseDriver(QJsonValue(9));
    QTest::mouseClick(modal->sendButton(), Qt::LeftButton);
    QTest::mouseClick(modal->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().action.isLoaded(); }));
    settle();
    EXPECT_EQ(posts(ApiRoutes::location_sub_order_create()), 1);
    const QJsonObject body = jsonOf(server_.lastRequest().body);
    EXPECT_EQ(body.value(QStringLiteral("sub_orders")).toArray().at(0).toObject().value(QStringLiteral("driver_id")).toInt(), 9);
    EXPECT_TRUE(modal->flow().isSent());
    const QPointer<CreateSubOrdersModal> watched = modal;
    clock_.advance(1200ms);
    ASSERT_TRUE(test_support::waitUntil([&] { return !watched; }));

    // A second opening, after another till split the order: nothing is sent.
    QJsonObject split = placed;
    split.insert(QStringLiteral("status"), QStringLiteral("processing"));
    split.insert(QStringLiteral("updated_at"), QStringLiteral("2026-03-01T11:00:00+03:00"));
    // The modal is built on the order as it is held now; the change to processing follows while it
    // is open.
    auto* stale = new CreateSubOrdersModal(held(50), deps_);
    [[maybe_unused]] auto again = AppModal::adaptive(page_, stale, {});
    settle();
    realtimeChange(split);
    stale->toggleAll();
    stale->chooseResponsible(QJsonValue(5));
    stale->createDraft();
    stale->chooseDriver(QJsonValue(9));
    stale->sendAll();
    settle();
    // The 1 is the post of the first opening, so the second has added none.
    EXPECT_EQ(posts(ApiRoutes::location_sub_order_create()), 1);
    EXPECT_TRUE(stale->showsChanged());
    EXPECT_FALSE(stale->flow().isSubmitted());
}

TEST_F(OrderFlowsTest, TheDriverDrawerRetriesWithTheBarsTextAndAssignsOnce) {
    seed(order_payloads::subOrder(77, 2, QStringLiteral("waiting for assignment")));
    const QString drivers = u'/' + ApiRoutes::location_drivers();
    server_.onNext("GET", drivers, reply(200, driversPage(1, 15, true)));
    AssignDriverFlow* flow = AssignDriverFlow::open(page_, bloc_.get(), held(77, OrderType::subOrder), false, &clock_);
    ASSERT_NE(flow, nullptr);
    AssignDriverDrawer* drawer = flow->drawer();
    ASSERT_TRUE(test_support::waitUntil([&] { return drawer->stage() == AssignDriverDrawer::Stage::grid; }));
    // With no driver selected there is nobody to assign, so the button refuses presses until a row
    // is selected.
    EXPECT_FALSE(drawer->assignButton()->acceptsPress());
    EXPECT_EQ(drawer->columns(), 2);

    // A failed search, then "Re-try" with the bar's text.
    server_.onNext("GET", drivers, reply(422, R"({"message":{"en":"Busy","ar":"مشغول"}})"));
    QTest::keyClicks(drawer->searchBar()->field(), QStringLiteral("Ali"));
    // The flow was given clock_, so moving it 400 ms covers the search's delay after typing
    // without real waiting.
    clock_.advance(400ms);
    ASSERT_TRUE(test_support::waitUntil([&] { return drawer->stage() == AssignDriverDrawer::Stage::error; }));
    // The orders' error state: the failure's words over "Re-try".
    auto* message = static_cast<KitText*>(drawer->findChild<QWidget*>(QStringLiteral("ordersListErrorMessage")));
    // static_cast keeps a null pointer null, so a missing label is caught here. The cast itself is
    // unchecked, which means that the object name has to stay on a KitText.
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    ASSERT_TRUE(bloc_->state().drivers.list.isError());
    const QString said = bloc_->state().drivers.list.asError()->failure.message(false);
    EXPECT_FALSE(said.isEmpty());
    EXPECT_EQ(message->text(), said);
    ASSERT_NE(drawer->retryButton(), nullptr);
    server_.onNext("GET", drivers, reply(200, driversPage(1, 3, false)));
    QTest::mouseClick(drawer->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return drawer->stage() == AssignDriverDrawer::Stage::grid; }));
    EXPECT_TRUE(server_.lastRequest().query.contains(QStringLiteral("Ali")));
    EXPECT_EQ(bloc_->state().drivers.query, QStringLiteral("Ali"));

    server_.on("POST", u'/' + ApiRoutes::location_sub_order_assign(), reply(200, operationReply(std::nullopt, "Assigned")));
    // Rows count from 0, so this picks the second driver, whose id 2 is expected in the body.
    drawer->selectRow(1);
    ASSERT_TRUE(drawer->assignButton()->acceptsPress());
    QTest::mouseClick(drawer->assignButton(), Qt::LeftButton);
    QTest::mouseClick(drawer->assignButton(), Qt::LeftButton);
    const QPointer<AssignDriverFlow> watched = flow;
    ASSERT_TRUE(test_support::waitUntil([&] { return !watched; }));
    EXPECT_EQ(posts(ApiRoutes::location_sub_order_assign()), 1);
    const QJsonObject body = jsonOf(server_.lastRequest().body);
    EXPECT_EQ(body.value(QStringLiteral("sub_order_id")).toInt(), 77);
    EXPECT_EQ(body.value(QStringLiteral("driver_id")).toInt(), 2);
    ASSERT_FALSE(AppFlash::items(&themed_->scope()).empty());
    EXPECT_EQ(AppFlash::items(&themed_->scope()).back().title, QStringLiteral("Assigned"));
}

TEST_F(OrderFlowsTest, NearingTheEndOfTheDriversAsksForOnePage) {
    themed_->window().resize(1400, 560);  // fifteen cards overflow the grid
    seed(order_payloads::subOrder(77, 2, QStringLiteral("waiting for assignment")));
    const QString drivers = u'/' + ApiRoutes::location_drivers();
    server_.onNext("GET", drivers, reply(200, driversPage(1, 15, true)));
    AssignDriverFlow* flow = AssignDriverFlow::open(page_, bloc_.get(), held(77, OrderType::subOrder), false, &clock_);
    AssignDriverDrawer* drawer = flow->drawer();
    ASSERT_TRUE(test_support::waitUntil([&] { return drawer->stage() == AssignDriverDrawer::Stage::grid; }));
    settle();
    // Loading the first drivers has cost requests already, so the later counts are measured from
    // here.
    const int before = server_.requestCount();
    QScrollBar* bar = drawer->grid()->verticalScrollBar();
    // The grid must scroll further than the extent, or there would be no position outside it to
    // start from.
    ASSERT_GT(bar->maximum(), AssignDriverDrawer::kLoadMoreExtent);
    // The extent plus 20 is left to the end, just outside the zone where the next page is asked
    // for.
    bar->setValue(bar->maximum() - AssignDriverDrawer::kLoadMoreExtent - 20);
    settle();
    EXPECT_EQ(server_.requestCount(), before);  // not yet near the end
    // Two moves towards the end, the last to the very bottom, still give a single request for page
    // 2.
    bar->setValue(bar->maximum() - 200);
    bar->setValue(bar->maximum());
    settle();
    ASSERT_TRUE(server_.waitForRequests(before + 1));
    settle();
    bar->setValue(bar->maximum() - 10);
    settle();
    EXPECT_EQ(server_.requestCount(), before + 1);  // one while it loads
    EXPECT_TRUE(server_.lastRequest().query.contains(QStringLiteral("page=2")));
}

TEST_F(OrderFlowsTest, AnOrderAssignedMeanwhileIsNotReassigned) {
    QJsonObject waiting = order_payloads::subOrder(77, 2, QStringLiteral("waiting for assignment"));
    seed(waiting);
    server_.on("GET", u'/' + ApiRoutes::location_drivers(), reply(200, driversPage(1, 3, false)));
    AssignDriverFlow* flow = AssignDriverFlow::open(page_, bloc_.get(), held(77, OrderType::subOrder), false, &clock_);
    ASSERT_TRUE(test_support::waitUntil([&] { return flow->drawer()->stage() == AssignDriverDrawer::Stage::grid; }));
    QJsonObject assigned = waiting;
    assigned.insert(QStringLiteral("status"), QStringLiteral("shipped"));
    assigned.insert(QStringLiteral("updated_at"), QStringLiteral("2026-03-01T12:15:00.000000Z"));
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, bytes(order_payloads::flatPage({}, {assigned}))));
    bloc_->add(LoadTab{std::nullopt, std::nullopt, true});
    // Pressing before the held order has turned to shipped would be an ordinary assignment, so the
    // test waits for the new status first.
    ASSERT_TRUE(test_support::waitUntil([&] {
        const OrderPtr o = held(77, OrderType::subOrder);
        return o && o->status == u"shipped";
    }));
    // A driver can still be selected; the refusal comes at the press of the button, with a note in
    // the drawer.
    flow->drawer()->selectRow(0);
    QTest::mouseClick(flow->drawer()->assignButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(posts(ApiRoutes::location_sub_order_assign()), 0);
    EXPECT_EQ(flow->drawer()->note()->text(), QStringLiteral("This order changed meanwhile. Close and open it again."));
}

}  // namespace

namespace {

using namespace orders_http_world;
using OrderFlowTitlesTest = OrdersHttpWorld;

// The header's title and its suffix, as shown.
QStringList headerTexts(ModalRoute* route) {
    // Collects the text of the KitText widgets below the route's header, at any depth. A route
    // without a header gives an empty list, so the contains() checks fail instead of a null
    // pointer being followed.
    QStringList texts;
    if (auto* header = childWidgetOf<AppModalHeader>(route))
        for (QWidget* child : header->findChildren<QWidget*>())
            if (auto* text = dynamic_cast<KitText*>(child)) texts.append(text->text());
    return texts;
}

TEST_F(OrderFlowTitlesTest, TheSplitAndDriverTitlesFollowALanguageSwitch) {
    QJsonObject placed = order_payloads::mainOrder(50, 2, 0, QStringLiteral("placed"));
    placed.insert(QStringLiteral("shipping_method"), QStringLiteral("On Site Delivery"));
    const QJsonObject sub = order_payloads::subOrder(77, 2, QStringLiteral("assignment"));
    // One page carries both orders, the main one for the split and the sub order for the driver,
    // so a single load serves both halves of the test.
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, bytes(order_payloads::flatPage({placed}, {sub}))));
    bloc_->add(LoadTab{});
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().currentList().isLoaded(); }));
    auto split = CreateSubOrdersModal::show(page_, held(50), deps_);
    settle();
    // The route is kept across the language switch, so the texts read later come from the same
    // open modal, updated in place.
    ModalRoute* route = host().top();
    ASSERT_NE(route, nullptr);
    EXPECT_TRUE(headerTexts(route).contains(QStringLiteral("Create sub orders")));
    ASSERT_TRUE(themed_->switchLanguage("ar"));
    settle();
    const QStringList arabic = headerTexts(route);
    EXPECT_TRUE(arabic.contains(QStringLiteral("إنشاء الطلبات الفرعية"))) << arabic.join(u'|').toStdString();
    // The order reference may carry left-to-right marks (U+200E), which would keep a plain search
    // from matching, so they are removed first. The copy is needed because remove() changes its
    // string and t is const.
    EXPECT_TRUE(std::any_of(arabic.begin(), arabic.end(), [](const QString& t) { return QString(t).remove(QChar(0x200E)).contains(QStringLiteral("طلب-50")); }))
        << arabic.join(u'|').toStdString();
    // Popping the split first leaves the driver flow as the top of the host once it opens.
    route->pop();
    settle();

    AssignDriverFlow::open(page_, bloc_.get(), held(77, OrderType::subOrder), false, &clock_);
    settle();
    ASSERT_NE(host().top(), nullptr);
    EXPECT_TRUE(headerTexts(host().top()).contains(QStringLiteral("تعيين سائق")));
    ASSERT_TRUE(themed_->switchLanguage("en"));
    settle();
    EXPECT_TRUE(headerTexts(host().top()).contains(QStringLiteral("Assign Driver")));
}

}  // namespace
