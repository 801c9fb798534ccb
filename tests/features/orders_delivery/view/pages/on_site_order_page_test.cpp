/*
 * Drives the on-site order page through the router and checks how it counts completed sub-orders
 * and when it offers to complete the whole order. Each test usually loads a tenant payload, opens
 * the route with an order as its argument, then sends events to the bloc or presses buttons and
 * waits for the view to follow. The fixture's world outlives the stage, and each open() builds a
 * new stage on that same world.
 */
#include <gtest/gtest.h>

#include "features/orders_delivery/view/pages/delivery_route_stage.h"
#include "features/orders_delivery/view/pages/on_site_order_page.h"
#include "features/orders_delivery/view/widgets/detail/customer_contact_card.h"
#include "features/orders_delivery/view/widgets/detail/sub_order_action_card.h"
#include "features/orders_delivery/view/widgets/detail/sub_order_progress.h"
#include "features/orders_delivery/view/widgets/overlays/order_complete_modal.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

namespace {

using namespace delivery;
using namespace delivery_view;
namespace p = driver_payloads;

// An ordinary order payload whose shipping method is changed to on-site; id and status pass
// through.
QJsonObject onSite(int id, const QString& status = QStringLiteral("picked up")) {
    QJsonObject order = p::order(id, status);
    order["shipping_method"] = QStringLiteral("On Site Delivery");
    return order;
}

// Removes the left-to-right isolate (U+2066) and its closing mark (U+2069), invisible characters
// that would make a comparison with plain text fail.
QString plain(QString text) {
    text.remove(QChar(0x2066)).remove(QChar(0x2069));
    return text;
}

class OnSiteOrderPageTest : public ::testing::Test {
protected:
    // The new stage replaces the old one, so pages and views from an earlier call must not be used
    // after this.
    OnSiteOrderPage* open(std::any extra, const GalleryCase& c = {false, "en"}) {
        stage = std::make_unique<RouteStage>(world, c);
        return stage->open<OnSiteOrderPage>(AppRoute::ordersDeliveryOnSite, std::move(extra));
    }
    void load(QJsonArray withAction, QJsonArray withoutAction = {}) {
        world.tenant.setActiveOrders(p::activeOrders(withAction, withoutAction));
        world.load();
    }
    // Overwrites updated_at before parsing, so a test can give a change a later stamp than the
    // change sent before it.
    SubOrder sub(QJsonObject json, const char* updated = "2026-01-05T11:00:00Z") {
        json["updated_at"] = QString::fromLatin1(updated);
        return subOrderOf(json, world.clock);
    }
    // Counts completion overlays anywhere in the window, so 1 means exactly one is open and a
    // second would show as 2.
    int completions() { return int(test_support::childrenOf<OrderCompleteSendModalPageContent>(&stage->stage.window()).size()); }

    DeliveryWorld world;
    std::unique_ptr<RouteStage> stage;
};

// The route expects OnSiteOrderDetailsArgs. Given a string, the page is still built, but it has no
// view and shows no text.
TEST_F(OnSiteOrderPageTest, AnotherExtraGivesAnEmptyPage) {
    OnSiteOrderPage* page = open(std::any(QStringLiteral("ORD-500")));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->view(), nullptr);
    EXPECT_TRUE(stage->texts().isEmpty());
}

TEST_F(OnSiteOrderPageTest, TwoOfThreeReadsInTheDisabledButton) {
    // Sub-order 11 is sent twice: complete in the with-action list and picked up in the other. The
    // with-action copy wins, so 11 and 13 are complete and 12 is not, which gives 2 of 3. The
    // payload order 13, 11, 12 also proves that the view sorts by id.
    load({onSite(500), p::group(500, {p::subOrder(13, 500, "complete"), p::subOrder(11, 500, "complete")})},
         {p::group(500, {p::subOrder(12, 500, "picked up"), p::subOrder(11, 500, "picked up")})});
    OnSiteOrderView* view = open(OnSiteOrderDetailsArgs{orderOf(onSite(500), world.clock)})->view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(plain(view->title()), QStringLiteral("Order #ORD-500"));
    QList<qint64> ids;
    for (const SubOrder& s : view->shown().subOrders) ids << s.id;
    EXPECT_EQ(ids, (QList<qint64>{11, 12, 13}));
    EXPECT_EQ(view->shown().subOrders[0].statusKey(), QStringLiteral("complete"));  // the with-action copy
    ASSERT_NE(view->completeButton(), nullptr);
    EXPECT_FALSE(view->completeButton()->acceptsPress());
    EXPECT_EQ(plain(view->completeButton()->text()), QStringLiteral("Complete Order · 2/3"));
    EXPECT_EQ(test_support::childrenOf<SubOrderActionCard>(view).size(), 3u);
    const auto progress = test_support::childrenOf<SubOrderProgress>(view);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0]->text(), QStringLiteral("2 / 3"));
}

TEST_F(OnSiteOrderPageTest, TheLastCompletionOpensTheOverlayOnceAndItCannotBeDismissed) {
    load({onSite(500), p::group(500, {p::subOrder(11, 500, "complete"), p::subOrder(12, 500, "picked up")})});
    OnSiteOrderView* view = open(OnSiteOrderDetailsArgs{*world.listedOrder(500)})->view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(completions(), 0);
    // One of two was complete when the page opened; this change makes it two of two, and that step
    // opens the overlay.
    world.bloc->add(DeliveryApplyOrderChange{sub(p::subOrder(12, 500, "complete")), OrderChangeType::updated,
                                             QStringLiteral("picked up"), true});
    ASSERT_TRUE(test_support::waitUntil([&] { return completions() == 1; }));
    EXPECT_TRUE(view->autoOpened());
    EXPECT_TRUE(test_support::childrenOf<OtpStep>(&stage->stage.window()).empty());  // without the code
    ModalRoute* route = ModalHost::of(view).top();
    ASSERT_NE(route, nullptr);
    // dismiss() is refused, so the test has to pop the route through its host to close it.
    EXPECT_FALSE(route->dismiss());
    ModalHost::of(view).pop();
    ASSERT_TRUE(test_support::waitUntil([&] { return completions() == 0; }));
    // Neither another completion change with a later stamp nor a fresh initialization may bring
    // the overlay back, because it has already opened by itself once for this view.
    world.bloc->add(DeliveryApplyOrderChange{sub(p::subOrder(11, 500, "complete"), "2026-01-05T11:30:00Z"),
                                             OrderChangeType::updated, QStringLiteral("complete"), true});
    world.bloc->add(DeliveryReInitialize{});
    world.settle();
    EXPECT_EQ(completions(), 0);
    ASSERT_NE(view->completeButton(), nullptr);
    // With all sub-orders complete the label loses its count and the button can be pressed.
    EXPECT_TRUE(view->completeButton()->acceptsPress());
    EXPECT_EQ(view->completeButton()->text(), QStringLiteral("Complete Order"));
}

// Opening by itself depends on a change seen while the page is open. An order that is already
// complete on arrival leaves the overlay closed until the button is clicked.
TEST_F(OnSiteOrderPageTest, OpenedAllCompleteWaitsForAChangeOrTheButton) {
    load({onSite(500), p::group(500, {p::subOrder(11, 500, "complete")})});
    OnSiteOrderView* view = open(OnSiteOrderDetailsArgs{*world.listedOrder(500)})->view();
    world.settle();
    EXPECT_EQ(completions(), 0);
    EXPECT_FALSE(view->autoOpened());
    view->completeButton()->click();
    EXPECT_TRUE(test_support::waitUntil([&] { return completions() == 1; }));
}

TEST_F(OnSiteOrderPageTest, ASubOrderCompletionStaysOnThePageAndEndsItsSpinner) {
    load({onSite(500), p::group(500, {p::subOrder(11, 500, "picked up"), p::subOrder(12, 500, "picked up")})});
    // The upload is answered with 422, so the action ends in failure and the sub-order must keep
    // its old status.
    world.tenant.answer(ApiRoutes::driver_sub_upload_pod(), 422, p::text({{"message", "nope"}}));
    OnSiteOrderView* view = open(OnSiteOrderDetailsArgs{*world.listedOrder(500)})->view();
    view->completeSubOrder(view->shown().subOrders[0]);
    // The pending id is set within the call, before any answer can arrive; it is what marks the
    // sub-order as busy.
    EXPECT_EQ(view->pendingSubOrder(), 11);
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.action.asFailure() != nullptr; }));
    world.settle();
    EXPECT_FALSE(view->pendingSubOrder().has_value());
    EXPECT_EQ(world.requestsTo(ApiRoutes::driver_sub_upload_pod()), 1);
    // A failed sub-order action must not trigger the feedback that returns from the page.
    EXPECT_EQ(world.feedback->returns, 0);
    EXPECT_EQ(view->shown().subOrders[0].statusKey(), QStringLiteral("picked up"));
}

TEST_F(OnSiteOrderPageTest, PressesOnACompletingSubOrderSendOneRequest) {
    load({onSite(500), p::group(500, {p::subOrder(11, 500, "picked up"), p::subOrder(12, 500, "picked up")})});
    // The hold keeps the upload unanswered, which gives the test time to press while the request
    // is still running.
    auto uploading = std::make_shared<test_support::AnswerHold>();
    LoopbackHttpServer::Response held = reply(200, p::text(p::actionReply()));
    held.hold = uploading;
    world.tenant.server().onNext("POST", u'/' + ApiRoutes::driver_sub_upload_pod(), held);
    OnSiteOrderView* view = open(OnSiteOrderDetailsArgs{*world.listedOrder(500)})->view();
    auto cards = test_support::childrenOf<SubOrderActionCard>(view);
    ASSERT_EQ(cards.size(), 2u);
    press(cards[0]->actionButton());
    // Nothing has run the event loop since the first press, so the bloc's state cannot be relied
    // on to refuse this one.
    press(cards[0]->actionButton());  // before the state says loading
    ASSERT_TRUE(world.waitFor([&](const auto& s) { return s.action.isLoading() && uploading->holding() == 1; }));
    ASSERT_TRUE(test_support::drainPostedEvents());
    // The cards are looked up again because the view may have rebuilt them for the loading state,
    // which would leave the earlier pointers stale.
    cards = test_support::childrenOf<SubOrderActionCard>(view);
    ASSERT_EQ(cards.size(), 2u);
    ASSERT_TRUE(cards[0]->actionButton()->isLoading());
    press(cards[0]->actionButton());  // on the spinner
    ASSERT_TRUE(test_support::drainPostedEvents());
    EXPECT_EQ(world.requestsTo(ApiRoutes::driver_sub_upload_pod()), 1);
    uploading->release();
    ASSERT_TRUE(world.waitFor([](const auto& s) { return !s.action.isLoading(); }));
    world.settle();
    // Counted again after the release, so that a press merely queued behind the running upload
    // would show up as a second request.
    EXPECT_EQ(world.requestsTo(ApiRoutes::driver_sub_upload_pod()), 1);
    EXPECT_FALSE(view->pendingSubOrder().has_value());
}

TEST_F(OnSiteOrderPageTest, PastOrdersShowTheirOutcomeWithoutActions) {
    struct Case {
        const char* status;
        const char* first;
        const char* second;
    };
    for (const Case& c : {Case{"holded", "Reported Issue", "Issued On"}, Case{"returned", "Delivery Proof", "Delivered on"},
                          Case{"canceled", "Delivery Proof", "Delivered on"}}) {
        // This test loads no list, so the status on the page comes from the argument alone.
        OnSiteOrderView* view = open(OnSiteOrderDetailsArgs{orderOf(onSite(500, QString::fromLatin1(c.status)), world.clock)})->view();
        ASSERT_NE(view, nullptr) << c.status;
        const QStringList texts = stage->texts();
        EXPECT_TRUE(texts.contains(QString::fromLatin1(c.first))) << c.status;
        EXPECT_TRUE(texts.contains(QString::fromLatin1(c.second))) << c.status;
        EXPECT_TRUE(texts.contains(QStringLiteral("Review the information and actions taken on this order."))) << c.status;
        EXPECT_EQ(view->completeButton(), nullptr) << c.status;
        const auto cards = test_support::childrenOf<CustomerContactCard>(view);
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_EQ(cards[0]->whatsappButton(), nullptr) << c.status;
    }
    // Without sub-orders and not past: the waiting note and 0/0.
    OnSiteOrderView* view = open(OnSiteOrderDetailsArgs{orderOf(onSite(501), world.clock)})->view();
    // An order with no sub-orders does not count as all complete: at 0/0 the button stays
    // disabled.
    EXPECT_NE(view->findChild<QWidget*>(QStringLiteral("onSiteWaiting")), nullptr);
    EXPECT_FALSE(view->completeButton()->acceptsPress());
    EXPECT_EQ(plain(view->completeButton()->text()), QStringLiteral("Complete Order · 0/0"));
}

}  // namespace
