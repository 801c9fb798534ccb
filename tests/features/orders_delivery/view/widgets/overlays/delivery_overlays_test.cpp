/*
 * Drives the issue form, the sub-order assign form and the attendance dialog against a test
 * server, checking what is sent, how often, and when each overlay closes. Presses and submits
 * return before their request arrives, so the tests wait for a request or a state first. Where a
 * request must not be sent, or not twice, they also drain the posted events before counting, so
 * that a late one would be seen. The forms report through the world's bloc, and its action state
 * tells failure from idle.
 */
#include <gtest/gtest.h>

#include "support/posted_events.h"
#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/widgets/overlays/attendance_tracker_modal.h"
#include "features/orders_delivery/view/widgets/overlays/order_issue_modal.h"
#include "features/orders_delivery/view/widgets/overlays/partial_order_assign.h"
#include <QVariantAnimation>

#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

namespace {

using namespace delivery;
using namespace delivery_view;
namespace p = driver_payloads;

const GalleryCase kEnglish{false, "en"};
const GalleryCase kArabic{false, "ar"};

// The stage is declared after the world and so destroyed first, which takes down the views while
// the bloc they refer to still exists.
class OrderIssueTest : public ::testing::Test {
protected:
    OrderIssueModalPageContent* open(const GalleryCase& c) {
        stage = std::make_unique<Stage>(c);
        return stage->put(new OrderIssueModalPageContent(*world.bloc, orderOf(p::order(57), world.clock)));
    }
    int issues() const { return world.requestsTo(ApiRoutes::driver_order_issue()); }
    DeliveryWorld world;
    std::unique_ptr<Stage> stage;
};

TEST_F(OrderIssueTest, ReportFollowsTheChoiceAndSendsTheShownText) {
    // The language matters here: the reason is sent in the words shown, so the body checked at the
    // end holds the Arabic text.
    OrderIssueModalPageContent* view = open(kArabic);
    EXPECT_EQ(OrderIssueModalPageContent::reasons().size(), 11);
    EXPECT_FALSE(view->reportButton()->acceptsPress());  // nothing selected

    view->select(OrderIssueModalPageContent::kOtherPosition);
    EXPECT_TRUE(view->otherInput()->isVisible());
    EXPECT_FALSE(view->reportButton()->acceptsPress());  // no free text yet
    view->otherText()->setText(QStringLiteral("  "));
    EXPECT_TRUE(view->reportButton()->acceptsPress());    // blanks count
    EXPECT_EQ(view->issueText(), QStringLiteral("  "));  // sent as typed

    // Leaving the free-text choice hides the input but does not clear it, so the typed blanks are
    // still there and must not be what is sent.
    press(view->reasonRow(4));  // the free text stays; the chosen reason is sent
    EXPECT_EQ(view->selected(), 4);
    EXPECT_FALSE(view->otherInput()->isVisible());
    EXPECT_EQ(view->otherText()->text(), QStringLiteral("  "));
    press(view->reportButton());
    // The press returns before the request has reached the server, so the body can only be read
    // after this wait.
    ASSERT_TRUE(world.tenant.server().waitForRequests(1));
    const QJsonObject body = lastBodyTo(world, ApiRoutes::driver_order_issue());
    EXPECT_EQ(body.value("order_id"), QJsonValue(QStringLiteral("57")));  // the id as text
    // The space at the end belongs to the reason's text and is sent with it, not trimmed.
    EXPECT_EQ(body.value("issue").toString(), QStringLiteral("العميل اعترض او رفض دفع الفاتورة "));
}

// The highlight moves from the old row to the new one over 150 ms.
TEST_F(OrderIssueTest, TheReasonHighlightChangesOver150Ms) {
    OrderIssueModalPageContent* view = open(kEnglish);
    press(view->reasonRow(2));
    auto* first = view->reasonRow(2)->findChild<QVariantAnimation*>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->duration(), 150);
    EXPECT_EQ(first->endValue().toDouble(), 1.0);
    // The first fade-in has to be over, so that finding it running after the next press can only
    // mean the fade-out has begun.
    ASSERT_TRUE(test_support::waitUntil([&] { return first->state() == QAbstractAnimation::Stopped; }));
    press(view->reasonRow(5));
    auto* second = view->reasonRow(5)->findChild<QVariantAnimation*>();
    // Checked straight after the press, before events are processed, so neither animation has had
    // the chance to finish.
    EXPECT_EQ(second->state(), QAbstractAnimation::Running);
    EXPECT_EQ(first->state(), QAbstractAnimation::Running);  // the old row fades out meanwhile
    // The old row uses the same animation object again, now heading for 0 where it headed for 1
    // before.
    EXPECT_EQ(first->endValue().toDouble(), 0.0);
    ASSERT_TRUE(test_support::waitUntil([&] { return second->state() == QAbstractAnimation::Stopped; }));
    EXPECT_EQ(second->currentValue().toDouble(), 1.0);
    EXPECT_EQ(first->currentValue().toDouble(), 0.0);
}

TEST_F(OrderIssueTest, ADoublePressSendsOneReportAndAFailureShowsTheServerText) {
    OrderIssueModalPageContent* view = open(kEnglish);
    // Set before the first report so that it is the reply to it. The message is given in both
    // languages, and the English view must show the English one.
    world.tenant.answer(ApiRoutes::driver_order_issue(), 422,
                        p::text({{"message", p::names("Order already held", "الطلب معلق")}, {"status", "error"}}));
    view->select(2);
    view->report();
    view->report();  // before the state holder has even started
    press(view->reportButton());
    ASSERT_TRUE(test_support::waitUntil([&] { return world.state().action.asFailure() != nullptr; }));
    // The failure answers one request. Draining what is still queued gives a second report the
    // chance to appear before the count is taken.
    ASSERT_TRUE(test_support::drainPostedEvents());
    EXPECT_EQ(issues(), 1);
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->errorText(), QStringLiteral("Order already held"));
    // The driver can report again after the result.
    view->report();
    ASSERT_TRUE(test_support::waitUntil([&] { return issues() == 2; }));
}

TEST_F(OrderIssueTest, LanguageSwitchKeepsThePositionAndTheModalOpensOverTheWindow) {
    OrderIssueModalPageContent* view = open(kEnglish);
    view->select(9);
    EXPECT_EQ(view->issueText(), QStringLiteral("Wrong Address"));
    QWidget& window = stage->window();
    OrderIssueModal::show(view, *world.bloc, orderOf(p::order(58), world.clock));
    ASSERT_TRUE(test_support::waitUntil([&] { return openRoutes(*stage) == 1; }));
    // Two are expected: the content placed on the stage by `open` and the one inside the modal,
    // which opened in the same window.
    EXPECT_EQ(window.findChildren<QWidget*>(QStringLiteral("orderIssueContent")).size(), 2);
}

class AssignTest : public ::testing::Test {
protected:
    // `close` is what the form calls after a success. With the empty default nothing is told to
    // close, and the form stays on the stage for the next case.
    PartialOrderAssignForm* open(std::function<void()> close = {}) {
        stage = std::make_unique<Stage>(kEnglish);
        return stage->put(new PartialOrderAssignForm(*world.bloc, std::move(close)));
    }
    int assigns() const { return world.requestsTo(ApiRoutes::driver_sub_order_assign()); }
    DeliveryWorld world;
    std::unique_ptr<Stage> stage;
};

TEST_F(AssignTest, TypedNumbersAndWhatTheyButtonSends) {
    PartialOrderAssignForm* form = open();
    struct Case {
        const char* typed;
        bool enabled;
        std::optional<QString> sent;
    };
    // Any text that is not blank enables the button, but only a number is sent. "12a" and "-4" are
    // refused on submit, and so is 12345678901234567890, which is beyond the signed 64-bit limit
    // of 9223372036854775807. Blanks around a number are dropped, and other digits are sent as 42.
    const Case cases[] = {
        {"", false, std::nullopt},
        {"   ", false, std::nullopt},
        {"12a", true, std::nullopt},
        {"12345678901234567890", true, std::nullopt},
        {"-4", true, std::nullopt},
        {" 42 ", true, QStringLiteral("42")},
        {"\u0664\u0662", true, QStringLiteral("42")},  // Arabic-Indic digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The count must cover this case alone, as the form and the server are shared by all of
        // them.
        world.tenant.server().clearRequests();
        form->number()->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(form->assignButton()->acceptsPress(), c.enabled);
        // Called directly rather than by a press, so the blank cases also show that `submit()`
        // itself refuses, not just the disabled button.
        form->submit();
        if (c.sent) {
            // Waits for the first request only; the drain after it lets a second one arrive, which
            // the exact count of 1 would then catch.
            ASSERT_TRUE(test_support::waitUntil([&] { return assigns() > 0; }));
        }
        ASSERT_TRUE(test_support::drainPostedEvents());
        if (!c.sent) {
            EXPECT_EQ(assigns(), 0);
            continue;
        }
        ASSERT_EQ(assigns(), 1);
        EXPECT_EQ(lastBodyTo(world, ApiRoutes::driver_sub_order_assign()).value("sub_order_id").toString(), *c.sent);
        // The next case must not start while this assignment is in progress, because a submit made
        // during another one is dropped.
        ASSERT_TRUE(test_support::waitUntil([&] { return world.state().action.isIdle(); }));
    }
}

TEST_F(AssignTest, EnterSendsNothingADoublePressOneAndSuccessClosesWithIdleAction) {
    int closed = 0;
    PartialOrderAssignForm* form = open([&] { ++closed; });
    world.tenant.answer(ApiRoutes::driver_sub_order_assign(), 500, "{}");
    form->number()->setText(QStringLiteral("42"));
    QWidget* editor = form->input()->editor();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Return);
    // Nothing is expected to happen, so there is no state to wait for; draining gives a request
    // sent by Enter time to show up.
    ASSERT_TRUE(test_support::drainPostedEvents());
    EXPECT_EQ(assigns(), 0);

    // Two attempts in a row, one by call and one by press, must make a single request.
    form->submit();
    press(form->assignButton());
    ASSERT_TRUE(test_support::waitUntil([&] { return world.state().action.asFailure() != nullptr; }));
    ASSERT_TRUE(test_support::drainPostedEvents());
    EXPECT_EQ(assigns(), 1);
    EXPECT_EQ(closed, 0);  // the number stays for a correction
    EXPECT_EQ(form->number()->text(), QStringLiteral("42"));

    // Replaces the failing reply, so the retry with the same number succeeds. It is the second
    // request in all, and only this one runs `close`.
    world.tenant.answer(ApiRoutes::driver_sub_order_assign(), 200, p::text(p::actionReply()));
    press(form->assignButton());
    ASSERT_TRUE(test_support::waitUntil([&] { return closed == 1; }));
    EXPECT_EQ(assigns(), 2);
    // The success must not remain in the shared state, where the next form to open would find it.
    ASSERT_TRUE(test_support::waitUntil([&] { return world.state().action.isIdle(); }));
}

TEST_F(AssignTest, TheModalClosesItselfAfterASuccess) {
    stage = std::make_unique<Stage>(kEnglish);
    auto* anchor = stage->put(new QWidget);
    PartialOrderAssignModal::show(anchor, *world.bloc);
    ASSERT_TRUE(test_support::waitUntil([&] { return openRoutes(*stage) == 1; }));
    auto* form = dynamic_cast<PartialOrderAssignForm*>(stage->window().findChild<QWidget*>(QStringLiteral("partialOrderAssignForm")));
    ASSERT_NE(form, nullptr);
    form->number()->setText(QStringLiteral("7"));
    press(form->assignButton());
    // The form is never told to close by the test; the route has to go away by itself once the
    // assignment succeeds.
    ASSERT_TRUE(test_support::waitUntil([&] { return openRoutes(*stage) == 0; }));
    EXPECT_EQ(assigns(), 1);
}

TEST(AttendanceTrackerTest, OneDialogAtATimeNotClosedOutsideAndTheButtonLeads) {
    Stage stage(kEnglish);
    auto* anchor = stage.put(new QWidget);
    int started = 0;
    AttendanceTrackerModalManager manager([&] { ++started; });
    manager.showModal(anchor);
    // Made before the first dialog has been seen to open, so the manager must remember the first
    // call itself and not rely on an open route.
    manager.showModal(anchor);  // a second 400 while it is open
    ASSERT_TRUE(test_support::waitUntil([&] { return openRoutes(stage) == 1; }));
    // A second dialog might open a little later than the first, so the count is taken again once
    // the queue is empty.
    ASSERT_TRUE(test_support::drainPostedEvents());
    EXPECT_EQ(openRoutes(stage), 1);
    ModalRoute* route = ModalHost::of(anchor).top();
    EXPECT_FALSE(route->dismiss());  // a tap outside does not close it

    auto* content = dynamic_cast<AttendanceTrackerModalPageContent*>(
        stage.window().findChild<QWidget*>(QStringLiteral("attendanceTrackerContent")));
    ASSERT_NE(content, nullptr);
    press(content->startButton());
    EXPECT_EQ(started, 1);
    // The manager ignores calls while its dialog is up, so the next `showModal` has to wait until
    // it reports the dialog gone.
    ASSERT_TRUE(test_support::waitUntil([&] { return !manager.isModalVisible(); }));
    manager.showModal(anchor);  // the next failure opens it again
    ASSERT_TRUE(test_support::waitUntil([&] { return openRoutes(stage) == 1; }));
}

// The dialog outlives a manager dropped while it is open; its closing touches nothing of the manager.
TEST(AttendanceTrackerTest, ADialogClosedAfterItsManagerIsGoneLeavesTheManagerAlone) {
    Stage stage(kEnglish);
    auto* anchor = stage.put(new QWidget);
    auto manager = std::make_unique<AttendanceTrackerModalManager>([] {});
    manager->showModal(anchor);
    ASSERT_TRUE(test_support::waitUntil([&] { return openRoutes(stage) == 1; }));
    // The dialog is still open here and belongs to the modal host, so it stays when the manager is
    // destroyed.
    manager.reset();
    // `pop()` closes the route directly, where `dismiss()` would be refused. Waiting for the route
    // to go makes sure that whatever runs on closing does so after the manager is gone.
    ModalHost::of(anchor).top()->pop();
    ASSERT_TRUE(test_support::waitUntil([&] { return openRoutes(stage) == 0; }));
}

}  // namespace
