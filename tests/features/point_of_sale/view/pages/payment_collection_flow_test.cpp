/*
 * Runs whole card and cash collections through the pane with its real cancellation dialog and
 * success pane, while a scripted terminal answers each purchase and reversal. A test scripts the
 * terminal first, then starts the collection and shows the pane, because the pane begins charging
 * as soon as a card step is shown. Time moves only through advance(), and waitUntil() covers work
 * that ends on its own. The checks compare three places that must agree: what the screens say,
 * what the tab's payment state holds, and which orders and reversals were recorded.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>

#include "features/point_of_sale/view/pages/collection_pane_fixture.h"
#include "features/point_of_sale/view/widgets/payment_success_pane.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

using namespace collection_pane_fixture;
using test_support::waitUntil;
using Content = PaymentCollectionPane::Content;

namespace {

// The pane with the real cancellation dialog and success pane, over the scripted terminal.
class PaymentCollectionFlowTest : public PaymentCollectionPaneTest {
protected:
    // Switched on in the constructor, so it is already set when a test body calls show().
    PaymentCollectionFlowTest() { realScreens = true; }
    // Open dialogs are popped while the pane still exists, since its host is found through the
    // pane. The settling then handles what the pops queued before the base fixture's members are
    // destroyed.
    ~PaymentCollectionFlowTest() override {
        if (pane)
            if (ModalHost* host = ModalHost::maybeOf(pane.get()))
                for (ModalRoute* route : host->routes()) route->pop();
        settle();
    }
    // Looked up afresh on each call, so no pointer outlives a closed dialog. The result is null
    // without a pane, a host or a route, and also when the top route is some other page.
    QWidget* dialog() {
        ModalHost* host = pane ? ModalHost::maybeOf(pane.get()) : nullptr;
        ModalRoute* top = host ? host->top() : nullptr;
        return top ? top->findChild<QWidget*>(QStringLiteral("cancelPaymentPage")) : nullptr;
    }
    // A missing dialog, a missing label and a widget that is no KitText all give an empty string,
    // so a comparison with the expected text fails instead of crashing.
    QString dialogText(const char* name) {
        auto* t = dialog() ? dynamic_cast<KitText*>(dialog()->findChild<QWidget*>(QString::fromLatin1(name))) : nullptr;
        return t ? t->text() : QString();
    }
    QString phase() { return dialog() ? dialog()->property("phase").toString() : QString(); }
    // Waits until the button can really be pressed, because click() on a disabled button does
    // nothing. A failed ASSERT leaves only this helper; the test that called it goes on.
    void dialogPress(const char* name) {
        ASSERT_TRUE(waitUntil([&] {
            auto* b = dialog() ? dialog()->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
            return b && b->isVisible() && b->isEnabled();
        })) << name;
        dialog()->findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
        settle();
    }
    PaymentSuccessPane* success() {
        for (auto* p : all<PaymentSuccessPane>(pane.get()))
            if (p->isVisible()) return p;
        return nullptr;
    }
    // Cards approved by the terminal one after another, then the cash step is shown.
    void approveCards(int cards) {
        // Each round needs the approval on screen before the clock moves: 1200 ms later the pane
        // leaves it for the next step. With two cards that is two rounds, and the step after the
        // last card must be cash.
        for (int i = 0; i < cards; ++i) {
            ASSERT_TRUE(waitUntil([&] { return pane->content() == Content::cardApproved; })) << i;
            settle();
            advance(1200ms);
        }
        ASSERT_EQ(pane->content(), Content::cash);
    }
    static NearPayPurchase approval(const char* transaction) {
        return NearPayPurchase{true, {}, QString::fromLatin1(transaction), QStringLiteral("A1"), QStringLiteral("MADA"), {}};
    }
};

// Of 100 due, the 40 card is approved and the 60 cash is not yet confirmed, hence 40% collected
// and 60.00 remaining.
TEST_F(PaymentCollectionFlowTest, CancellingAfterAnApprovedCardShowsWhatWasCollected) {
    fake->purchaseResults = {approval("txn-1")};
    collect("100", {{"Card", "40", "card-1"}, {"Cash", "60", "cash-1"}});
    show();
    approveCards(1);
    press("collectionBack");
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialogText("cancelCollected"), QStringLiteral("Collected: 40.00 SAR (40%)"));
    EXPECT_EQ(dialogText("cancelRemaining"), QStringLiteral("Remaining: 60.00 SAR"));
    // Refunding closes the tab.
    const qint64 id = tab().order.id;
    dialogPress("cancelRefundButton");
    ASSERT_TRUE(waitUntil([&] { return phase() == QStringLiteral("success"); }));
    dialogPress("cancelConfirmButton");
    // The tab itself should be gone, so the search uses the order id copied before the refund.
    ASSERT_TRUE(waitUntil([&] {
        return std::ranges::none_of(orders.state().tabs, [id](const SectionState& t) { return t.order.id == id; });
    }));
    // Only the card is reversed on the terminal; the cash tender causes no call.
    EXPECT_EQ(fake->reversals, std::vector<QString>{QStringLiteral("txn-1")});
}

TEST_F(PaymentCollectionFlowTest, WhenTheSecondCardFailsRetrySkipsTheFirst) {
    fake->purchaseResults = {approval("txn-1"), approval("txn-2")};
    // Taken in call order: the first answer goes to txn-1, the refusal to txn-2, and the third to
    // the retry of txn-2.
    fake->reverseAnswers = {QString(), QStringLiteral("Host declined the reversal"), QString()};
    collect("100", {{"Card", "30", "card-1"}, {"Card", "30", "card-2"}, {"Cash", "40", "cash-1"}});
    show();
    approveCards(2);
    press("collectionBack");
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    dialogPress("cancelRefundButton");
    ASSERT_TRUE(waitUntil([&] { return phase() == QStringLiteral("error"); }));
    EXPECT_EQ(fake->reversals, (std::vector<QString>{QStringLiteral("txn-1"), QStringLiteral("txn-2")}));
    dialogPress("cancelRetryButton");
    ASSERT_TRUE(waitUntil([&] { return phase() == QStringLiteral("success"); }));
    // Three calls and not four: a reversal that went through is remembered, so the retry does not
    // send txn-1 again.
    EXPECT_EQ(fake->reversals,
              (std::vector<QString>{QStringLiteral("txn-1"), QStringLiteral("txn-2"), QStringLiteral("txn-2")}));
}

TEST_F(PaymentCollectionFlowTest, AGhostApprovedCardWithoutAnIdIsNeverReportedCancelled) {
    // The purchase is declined; on retry the terminal reports it approved after all, without an id.
    fake->purchaseResults = {NearPayPurchase{false, QStringLiteral("Declined"), {}, {}, {}, {}}};
    // Carries the same tender id and amount as the declined purchase, with nullopt where the
    // transaction id would be, so there is nothing to reverse by later.
    fake->ghosts = {NearPayResult{QStringLiteral("card-1"), m("40"), std::nullopt, {}, {}, {}}};
    collect("100", {{"Card", "40", "card-1"}, {"Cash", "60", "cash-1"}});
    show();
    ASSERT_TRUE(waitUntil([&] { return pane->content() == Content::error; }));
    settle();
    EXPECT_EQ(message(), QStringLiteral("Declined"));
    press("collectionRetry");
    advance(1s);
    // The approval shows, then the cash step: the sale is not finalised with the cash unconfirmed.
    approveCards(1);
    EXPECT_EQ(tab().payment.tenders[0].status, TenderStatus::approved);
    // The index counts from zero, so 1 is the cash step.
    EXPECT_EQ(tab().payment.collectionIndex, 1);
    EXPECT_FALSE(pane->isFinalizing());
    press("collectionBack");
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    dialogPress("cancelRefundButton");
    ASSERT_TRUE(waitUntil([&] { return phase() == QStringLiteral("error"); }));
    settle();
    // The title may not have been built at all or may exist hidden; both mean that no success is
    // shown.
    auto* cancelled = dialog()->findChild<QWidget*>(QStringLiteral("cancelSuccessTitle"));
    EXPECT_TRUE(!cancelled || !cancelled->isVisible());
    EXPECT_EQ(tab().payment.tenders[0].status, TenderStatus::approved);
    EXPECT_FALSE(tab().hasReceipt());
}

TEST_F(PaymentCollectionFlowTest, TheSuccessPaneShowsTheChangeAndTheMethods) {
    openSession();
    fake->purchaseResults = {approval("txn-1")};
    // The tenders add up to 20 + 35 + 64.50 = 119.50, which is 4.50 more than the 115 due. Both
    // cash steps need their own confirmation, one before the card and one after it.
    collect("115", {{"Cash", "20", "cash-1"}, {"Card", "35", "card-1"}, {"Cash", "64.50", "cash-2"}});
    show();
    press("collectionConfirmCash");
    approveCards(1);
    press("collectionConfirmCash");
    ASSERT_TRUE(waitUntil([&] { return success() != nullptr; }));
    // Cash was used twice but is named once, in the order of first use.
    EXPECT_EQ(success()->subtitleText(), bidi::ltr(QStringLiteral("115.00")) + QStringLiteral(" collected via Cash + Card"));
    EXPECT_EQ(success()->breakdownTexts().last(), QStringLiteral("Change -4.50"));
    // The order stores what each tender paid.
    const auto stored = await(temp.db().select<db::OrderTender>());
    ASSERT_EQ(stored.size(), 3u);
    // The change comes off the last cash tender: 64.50 - 4.50 = 60, and 20 + 35 + 60 gives the 115
    // of the order.
    EXPECT_EQ(stored[2].amount, 60.0);
}

TEST_F(PaymentCollectionFlowTest, APdfErrorAfterStoringCompletesTheTabWithOneOrder) {
    openSession();
    pdfFails = true;
    collect("80", {{"Cash", "100", "cash-1"}});
    show();
    press("collectionConfirmCash");
    ASSERT_TRUE(waitUntil([&] { return success() != nullptr; }));
    // The order was stored before the receipt failed, so the failure must neither undo it nor
    // store a second one.
    EXPECT_EQ(await(temp.db().select<db::Order>()).size(), 1u);
    EXPECT_EQ(success()->breakdownTexts(), (QStringList{QStringLiteral("Cash 100.00"), QStringLiteral("Change -20.00")}));
    bool toast = false;
    // Searched from the window, not the pane, because the toast need not be a child of the pane.
    // Only the start of its text is compared; the error detail after it is left open.
    for (auto* w : pane->window()->findChildren<QWidget*>()) {
        auto* t = dynamic_cast<ToastOverlay*>(w);
        toast = toast || (t && t->text().startsWith(QStringLiteral("Order saved; receipt failed: ")));
    }
    EXPECT_TRUE(toast);
    EXPECT_FALSE(pane->receiptPdf().has_value());
}

}  // namespace
