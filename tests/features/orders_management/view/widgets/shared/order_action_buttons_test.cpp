/*
 * Checks which action buttons an order offers and how they behave while something is running. The
 * first two tests call orderActionButtonSpecs directly: one compares keys and labels over a table
 * of orders, the other looks at loading, enabled and style. The last builds a real OrderActionBar
 * with a print callback that stays unfinished until the test says so, and presses the button
 * several times. Together they cover the choice of buttons as plain data and the running-print
 * flag, which the bar keeps itself.
 */
#include <gtest/gtest.h>

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>

#include "features/orders_management/view/orders_view_fixtures.h"
#include "features/orders_management/view/widgets/shared/order_action_buttons.h"
#include "support/await.h"
#include "support/posted_events.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

using namespace orders_view_fixtures;

namespace {

using Style = OrderActionButtonSpec::Style;

// The part of a button's spec that the table compares: which button it is and what it says. Style,
// enabled and loading are left to the test after it.
struct Shown {
    QString key;
    QString label;
    bool operator==(const Shown&) const = default;
};

// GoogleTest prints with this operator, so a failed row reads like "complete:Complete Order" and
// not as raw bytes.
std::ostream& operator<<(std::ostream& out, const Shown& s) { return out << s.key.toStdString() << ":" << s.label.toStdString(); }

// Keeps the order of the specs, so the comparison also fails when the right buttons come in the
// wrong order.
std::vector<Shown> shown(const QList<OrderActionButtonSpec>& looks) {
    std::vector<Shown> out;
    for (const OrderActionButtonSpec& look : looks) out.push_back({look.key, look.label});
    return out;
}

TEST(OrderActionButtonsTest, TheButtonsFollowTheOrdersStatusKindFulfilmentAndView) {
    // The link flag means a waybill on a sub-order and an invoice on a main order. An empty
    // expected list states that the order offers no button.
    struct Case {
        const char* name;
        bool sub;
        QString status;
        QString shipping;
        bool compact;
        bool editing;
        bool qr;
        bool link;
        std::vector<Shown> expected;
    };
    const QString home = QStringLiteral("Home Delivery");
    const QString pickup = QStringLiteral("Store Pickup");
    const QString onSite = QStringLiteral("On Site Delivery");
    // Several rows differ in one input to isolate a rule. The key check_availability keeps its
    // place while its label changes: "Check Availability" for a pending order, "Confirm Order"
    // while editing, "Create sub orders" for a placed on-site order, editing or not. Compact drops
    // the print button from a processing order and the invoice from a closed one, and QR data
    // removes the invoice too.
    const Case cases[] = {
        {"main ready, home delivery", false, "ready for pickup", home, false, false, false, false, {}},
        {"main ready, store pickup", false, "ready for pickup", pickup, false, false, false, false,
         {{"complete", "Complete Order"}}},
        {"pending sub-order", true, "pending", {}, false, false, false, false, {{"ready_for_pickup", "Ready For Pickup"}}},
        {"pending main order", false, "pending", home, false, false, false, false,
         {{"check_availability", "Check Availability"}}},
        {"editing main order", false, "pending", home, false, true, false, false, {{"check_availability", "Confirm Order"}}},
        {"placed on site", false, "placed", onSite, false, false, false, false, {{"check_availability", "Create sub orders"}}},
        {"placed on site while editing", false, "placed", onSite, false, true, false, false,
         {{"check_availability", "Create sub orders"}}},
        {"processing on the desktop", false, "processing", home, false, false, false, false,
         {{"ready_for_pickup", "Ready For Pickup"}, {"print", "Print Ticket"}}},
        {"processing compact", false, "processing", home, true, false, false, false, {{"ready_for_pickup", "Ready For Pickup"}}},
        {"completed with invoice", false, "complete", home, false, false, false, true, {{"return_order", "Return Order"}}},
        {"closed with invoice", false, "closed", home, false, false, false, true, {{"invoice", "Invoice"}}},
        {"closed with invoice and QR", false, "closed", home, false, false, true, true, {}},
        {"closed with invoice, compact", false, "closed", home, true, false, false, true, {}},
        {"shipped sub-order with waybill", true, "shipped", {}, false, false, false, true, {{"waybill", "Waybill"}}},
        {"sub-order waiting for a driver", true, "waiting for assignment", {}, false, false, false, false,
         {{"assign_driver", "Assign Driver"}}},
        {"main order in assignment", false, "assignment", home, false, false, false, false,
         {{"assign_driver", "Assign Driver"}}},
        {"placed sub-order", true, "placed", {}, false, false, false, false, {}},
    };
    for (const Case& c : cases) {
        std::shared_ptr<OrderEntity> order = c.sub ? subOrder(7, c.status) : mainOrder(42, c.status);
        // The shipping method belongs to main orders, so it is set only on those; the sub-order
        // rows leave it empty.
        if (!c.sub) mainOf(order).shippingMethod = c.shipping;
        if (c.qr) order->qrData = QStringLiteral("pickup:42");
        if (c.link && c.sub) subOf(order).waybillFileLink = QStringLiteral("https://cdn.example.com/w.pdf");
        if (c.link && !c.sub) mainOf(order).invoiceFileLink = QStringLiteral("https://cdn.example.com/i.pdf");
        // The flow is idle and the language flag false, so the labels are the English ones and no
        // running operation plays a part.
        EXPECT_EQ(shown(orderActionButtonSpecs(false, *order, c.editing, c.compact, OperationFlow::idle())), c.expected)
            << c.name;
    }
}

TEST(OrderActionButtonsTest, ALoadingOperationSpinsItsButtonAndDisablesTheRest) {
    auto order = mainOrder(42, QStringLiteral("processing"));
    QList<OrderActionButtonSpec> looks =
        orderActionButtonSpecs(true, *order, false, false, OperationFlow::loading(QStringLiteral("ready_for_pickup")));
    // Asserted because both positions are indexed below.
    ASSERT_EQ(looks.size(), 2);
    EXPECT_EQ(looks[0].label, QStringLiteral("جاهز للاستلام"));
    EXPECT_TRUE(looks[0].loading);
    // The button of the running operation spins but stays enabled; it is the other one that gets
    // disabled.
    EXPECT_TRUE(looks[0].enabled);
    EXPECT_EQ(looks[0].style, Style::primary);
    EXPECT_FALSE(looks[1].enabled);  // the print button

    // "complete" is running, but a processing order has no such button. Its first button therefore
    // does not spin, yet it is disabled all the same.
    looks = orderActionButtonSpecs(false, *order, false, false, OperationFlow::loading(QStringLiteral("complete")));
    EXPECT_FALSE(looks[0].loading);
    EXPECT_FALSE(looks[0].enabled);

    auto completed = mainOrder(43, QStringLiteral("complete"));
    looks = orderActionButtonSpecs(false, *completed, false, false, OperationFlow::idle());
    // The leading button of a completed order has the danger style, where the processing order's
    // had the primary one.
    EXPECT_EQ(looks[0].style, Style::danger);

    // A running print disables only the print button.
    looks = orderActionButtonSpecs(false, *order, false, false, OperationFlow::idle(), true);
    EXPECT_TRUE(looks[0].enabled);
    EXPECT_FALSE(looks[1].enabled);
    EXPECT_TRUE(looks[1].loading);
}

TEST(OrderActionBarTest, TwoQuickPrintPressesPrintOnce) {
    QWidget window;
    window.resize(900, 200);
    int prints = 0;
    // Stands for a print in progress: the callback waits on its future, so the print lasts until
    // finish() is called below. It is shared because the callback keeps its own hold on it.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    OrderActionDeps deps;
    // The count goes up before the first suspension, so it registers within the click. After the
    // co_await nothing touches the captures, which live in the closure and not in the coroutine's
    // frame.
    deps.printTicket = [&prints, promise](QWidget*, OrderPtr) -> QCoro::Task<> {
        ++prints;
        QFuture<void> done = promise->future();
        co_await done;
    };
    auto* bar = new OrderActionBar(deps, false, &window);
    bar->setOrder(mainOrder(42, QStringLiteral("processing")), false, OperationFlow::idle(), {});
    window.show();
    // Looks the button up anew on each call, because setOrder rebuilds the buttons and a kept
    // pointer could be stale. The object name picks the button that the cast relies on, and the
    // null is cast as well so that both returns have one type.
    const auto printButton = [bar] {
        for (QWidget* w : bar->buttons())
            if (w->objectName() == u"orderAction_print") return static_cast<AppToolbarIconButton*>(w);
        return static_cast<AppToolbarIconButton*>(nullptr);
    };
    ASSERT_NE(printButton(), nullptr);
    printButton()->click();
    // Holds right after the click with no events handled in between, so a second press that
    // follows at once already finds the flag set.
    ASSERT_TRUE(bar->isPrinting());
    EXPECT_FALSE(printButton()->isActive());
    printButton()->click();
    // A flow change rebuilds the buttons; the flag stays.
    bar->setOrder(mainOrder(42, QStringLiteral("processing")), false, OperationFlow::loading(QStringLiteral("complete")), {});
    bar->setOrder(mainOrder(42, QStringLiteral("processing")), false, OperationFlow::idle(), {});
    EXPECT_FALSE(printButton()->isActive());
    // The third press goes to a rebuilt button, which must have taken over the running state; the
    // count after three presses is still 1.
    printButton()->click();
    EXPECT_EQ(prints, 1);
    promise->finish();
    // The waiting callback resumes through posted events, so they have to be drained before the
    // flag can drop and the button become active again.
    ASSERT_TRUE(test_support::drainPostedEvents());
    EXPECT_FALSE(bar->isPrinting());
    EXPECT_TRUE(printButton()->isActive());
}

}  // namespace
