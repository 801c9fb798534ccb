/*
 * Checks how the collection pane behaves step by step: connecting and retrying the terminal, time
 * limits, cash and card sales, going back, layout by width, and live language switches. Scripts
 * for the fake terminal are set before show(), and a hand-moved clock makes every delay exact, so
 * tests probe just before and just after a limit. Results are read both from the pane and from the
 * tab's payment state, which outlives the pane and lets a new pane pick up where the old one
 * stopped. The last tests check the tender step and connector widgets alone, without a pane.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "features/point_of_sale/view/pages/collection_pane_fixture.h"
#include "features/point_of_sale/view/widgets/collection_progress_dots.h"
#include "features/point_of_sale/view/widgets/collection_tender_step.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"

using namespace std::chrono_literals;
using namespace collection_pane_fixture;
using test_support::await;
using test_support::waitUntil;
using Content = PaymentCollectionPane::Content;

namespace {

TEST_F(PaymentCollectionPaneTest, AnAbsentTerminalIsAConnectionFailureAndRetryCoolsDownForFiveSeconds) {
    useShippedTerminal();
    collect("100", {{"Card", "100", "card-1"}});
    show();
    // At least two states must have been recorded: the attempt to connect and then its failure.
    ASSERT_GE(terminalStates.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<NearPayInitializing>(terminalStates[0]));
    EXPECT_EQ(terminalStates.back(), NearPayState(NearPayInitFailed{QStringLiteral("Failed to connect to NearPay terminal")}));
    EXPECT_EQ(pane->content(), Content::error);
    // Not a declined payment: the terminal could not be reached.
    EXPECT_EQ(title(), QStringLiteral("Failed to connect to NearPay terminal"));
    EXPECT_EQ(message(), QStringLiteral("Check the card terminal's connection, then retry or pay another way."));
    // With the error on show there is no answer to wait for, so no step timer runs.
    EXPECT_FALSE(pane->hasStepTimer());

    // The cooldown counts from this press and not from the moment the retry fails. The checks
    // below stand at 1 s, at 4.9 s with the button still disabled, and at 5 s with it usable
    // again.
    press("collectionRetry");
    EXPECT_TRUE(pane->retryCooldown());
    EXPECT_TRUE(std::holds_alternative<NearPayInitializing>(nearPay->state()));
    advance(1s);
    EXPECT_EQ(nearPay->state(), NearPayState(NearPayInitFailed{QStringLiteral("Failed to re-connect to terminal.")}));
    // The message now tells of the failed retry, while the title still names the connection as the
    // trouble.
    EXPECT_EQ(message(), QStringLiteral("Failed to re-connect to terminal."));
    EXPECT_EQ(title(), QStringLiteral("Failed to connect to NearPay terminal"));
    EXPECT_FALSE(pressable("collectionRetry"));
    advance(3900ms);
    EXPECT_FALSE(pressable("collectionRetry"));
    advance(100ms);
    EXPECT_FALSE(pane->retryCooldown());
    EXPECT_TRUE(pressable("collectionRetry"));
}

TEST_F(PaymentCollectionPaneTest, RetryTwiceWithinTheCooldownSendsOneRetry) {
    fake->initializeSteps = {{false}};
    collect("100", {{"Card", "100", "card-1"}});
    show();
    ASSERT_EQ(pane->content(), Content::error);
    // Called directly and not through the button, so it is the method's own guard that drops the
    // second retry, not a disabled button.
    pane->onRetryCard();
    pane->onRetryCard();
    settle();
    advance(1s);
    EXPECT_EQ(fake->initializeCalls, 2);  // the first step's and one retry's
    // Together with the second above this makes 6 s, past the 5 s cooldown, so the next retry is
    // let through.
    advance(5s);
    pane->onRetryCard();
    settle();
    advance(1s);
    EXPECT_EQ(fake->initializeCalls, 3);
}

TEST_F(PaymentCollectionPaneTest, ASilentTerminalTimesOutAfterThirtySeconds) {
    // The terminal comes up, then never answers the purchase.
    fake->purchaseDelay = FakeNearPayService::never;
    collect("100", {{"Card", "100", "card-1"}});
    show();
    EXPECT_EQ(pane->content(), Content::cardWaiting);
    EXPECT_TRUE(pane->hasStepTimer());
    ASSERT_EQ(fake->purchases.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<NearPayProcessing>(nearPay->state()));
    // One second short of the limit nothing may have happened yet; the next second reaches 30 s.
    advance(29s);
    EXPECT_FALSE(tab().payment.collectionError.has_value());
    advance(1s);
    // Giving up also dismisses the purchase on the terminal, once, so that it does not stay open
    // behind the error.
    EXPECT_EQ(fake->dismissCalls, 1);
    EXPECT_EQ(tab().payment.collectionError, QStringLiteral("Terminal not responding. Please retry."));
    EXPECT_EQ(pane->content(), Content::error);
    EXPECT_EQ(message(), QStringLiteral("Terminal not responding. Please retry."));
}

TEST_F(PaymentCollectionPaneTest, SetupTimeOutsOutlastTheStepTimerThenNameTheReader) {
    // Three setup attempts that never answer take 15 + 2 + 20 + 2 + 30 s; the step timer fires at 30 s.
    fake->setupSteps = {{true, FakeNearPayService::never}};
    collect("100", {{"Card", "100", "card-1"}});
    show();
    advance(30s);
    EXPECT_EQ(tab().payment.collectionError, QStringLiteral("Terminal not responding. Please retry."));
    EXPECT_EQ(fake->dismissCalls, 1);
    // 30 + 38 = 68 s, one second before the end. The third attempt began at 15 + 2 + 20 + 2 = 39 s
    // and has 30 s to run, so setup is still in progress here and fails at 69 s.
    advance(38s);
    EXPECT_EQ(fake->setupCalls, 3);
    EXPECT_TRUE(std::holds_alternative<NearPayInitializing>(nearPay->state()));
    advance(1s);
    // The reader's own failure is more exact than the time-out text shown since 30 s, and takes
    // its place on screen.
    EXPECT_EQ(message(), QStringLiteral("NFC setup failed — card reader not available. Check network and retry."));
}

TEST_F(PaymentCollectionPaneTest, TheStepTimerChangesNothingWhileAnErrorShows) {
    fake->purchaseDelay = FakeNearPayService::never;
    collect("100", {{"Card", "100", "card-1"}});
    show();
    // The error arrives while the purchase is still unanswered, so the step timer had been started
    // by then.
    orders.add(PosOrdersSetCollectionError{QStringLiteral("Declined"), std::nullopt});
    settle();
    // Past the 30 s limit: the terminal is not dismissed, and the first error is not overwritten
    // by the time-out text.
    advance(31s);
    EXPECT_EQ(fake->dismissCalls, 0);
    EXPECT_EQ(tab().payment.collectionError, QStringLiteral("Declined"));
}

TEST_F(PaymentCollectionPaneTest, ACardThatTheTerminalApprovesLeadsToTheSale) {
    openSession();
    // Setup fails twice, then the reader is ready: two 2 s pauses before the purchase.
    fake->setupSteps = {{false}, {false}, {true}};
    fake->purchaseResults = {NearPayPurchase{true, {}, QStringLiteral("txn-1"), QStringLiteral("A1"), QStringLiteral("MADA"), {}}};
    collect("100", {{"Card", "40", "card-1"}, {"Cash", "60", "cash-1"}});
    show();
    EXPECT_EQ(pane->content(), Content::cardWaiting);
    // The attempts fall at 0, 2 and 4 s. Only the third succeeds, so after one pause no purchase
    // may have been sent.
    advance(2s);
    EXPECT_TRUE(fake->purchases.empty());
    advance(2s);
    ASSERT_EQ(fake->purchases.size(), 1u);
    // The terminal is asked for the tender's own 40 under the tender's own id, not for the 100 of
    // the whole order.
    EXPECT_EQ(fake->purchases[0], std::make_pair(QStringLiteral("card-1"), m("40")));
    EXPECT_EQ(pane->content(), Content::cardApproved);
    EXPECT_EQ(tab().payment.tenders[0].status, TenderStatus::approved);
    // The approval stays up for 1200 ms before the collection moves on to the cash tender.
    advance(1200ms);
    EXPECT_EQ(tab().payment.collectionIndex, 1);
    EXPECT_EQ(pane->content(), Content::cash);
    press("collectionConfirmCash");
    ASSERT_TRUE(waitUntil([&] { return tab().hasReceipt(); }));
    settle();
    EXPECT_EQ(pane->content(), Content::success);
    EXPECT_FALSE(pane->referenceNumber().isEmpty());
    const auto stored = await(temp.db().select<db::OrderTender>());
    ASSERT_EQ(stored.size(), 2u);
    // The transaction id from the terminal must reach the stored tender, next to the amount it
    // belongs to.
    EXPECT_EQ(stored[0].transactionUuid, QStringLiteral("txn-1"));
}

TEST_F(PaymentCollectionPaneTest, CashOnlyNeverTouchesTheTerminalAndStoresOneSale) {
    openSession();
    collect("80", {{"Cash", "100", "cash-1"}});
    show();
    EXPECT_EQ(pane->content(), Content::cash);
    EXPECT_FALSE(pane->hasStepTimer());
    EXPECT_TRUE(terminalStates.empty());
    // Two quick presses: one sale.
    auto* confirm = shown<AppActionButton>(pane.get(), "collectionConfirmCash");
    ASSERT_NE(confirm, nullptr);
    // Nothing is settled between the two clicks, so the second comes while the first sale is still
    // under way and must be ignored.
    confirm->click();
    confirm->click();
    ASSERT_TRUE(waitUntil([&] { return tab().hasReceipt(); }));
    EXPECT_EQ(await(temp.db().select<db::Order>()).size(), 1u);
    const auto tenders = await(temp.db().select<db::OrderTender>());
    ASSERT_EQ(tenders.size(), 1u);
    // 100 was handed over for 80 due. What is stored is the 80 that the order received, and the
    // other 20 appears as change on the receipt.
    EXPECT_EQ(tenders[0].amount, 80.0);
    EXPECT_EQ(tab().payment.completedReceiptData->change, m("20"));
    EXPECT_TRUE(terminalStates.empty());
}

TEST_F(PaymentCollectionPaneTest, TheSaleCompletesWhenThePaneGoesAwayFirst) {
    openSession();
    collect("80", {{"Cash", "80", "cash-1"}});
    show();
    // The pane is destroyed right after the confirmation, with no settling in between. The sale
    // must therefore not depend on the pane to be stored, to make its PDF or to mark the tab as
    // paid.
    pane->onCashConfirmed();
    pane.reset();
    ASSERT_TRUE(waitUntil([&] { return tab().hasReceipt(); }));
    EXPECT_EQ(await(temp.db().select<db::Order>()).size(), 1u);
    EXPECT_EQ(pdfs, 1);
    // A pane made anew shows the success pane with the finalisation's reference number.
    show();
    EXPECT_EQ(pane->content(), Content::success);
    // The number comes from the receipt kept in the tab, since the pane that started the sale is
    // gone.
    EXPECT_EQ(pane->referenceNumber(), tab().payment.completedReceiptData->invoiceNumber);
    EXPECT_TRUE(pane->receiptPdf().has_value());
}

TEST_F(PaymentCollectionPaneTest, WithoutAnOpenSessionTheTabStaysAndTheCashierIsTold) {
    collect("80", {{"Cash", "80", "cash-1"}});
    show();
    pane->onCashConfirmed();
    // The attempt ends without a receipt, so the wait is for the finalisation to stop and not for
    // the sale to appear.
    ASSERT_TRUE(waitUntil([&] { return !pane->isFinalizing(); }));
    settle();
    EXPECT_FALSE(tab().hasReceipt());
    EXPECT_EQ(pane->content(), Content::cash);
    // The toast is looked for in the whole window, and it must be an error toast with exactly this
    // text.
    bool toast = false;
    for (auto* w : pane->window()->findChildren<QWidget*>()) {
        auto* t = dynamic_cast<ToastOverlay*>(w);
        toast = toast || (t && t->isError() && t->text() == QStringLiteral("No open POS session."));
    }
    EXPECT_TRUE(toast);
    // Confirming again once a session is open completes the sale.
    openSession();
    // The refused attempt must leave the cash step ready for use: the same pane is confirmed
    // again, with no new collection started.
    pane->onCashConfirmed();
    ASSERT_TRUE(waitUntil([&] { return tab().hasReceipt(); }));
}

TEST_F(PaymentCollectionPaneTest, AResumedCollectionSkipsApprovedCardsAndCancelWithThemAsksTheDialog) {
    collect("100", {{"Card", "40", "card-1"}, {"Cash", "60", "cash-1"}});
    // The card is marked approved before the pane exists, as after a pause. The new pane must
    // start at the second tender and send no purchase, or the customer would be charged twice.
    orders.add(PosOrdersUpdateTenderStatus{QStringLiteral("card-1"), TenderStatus::approved, QStringLiteral("txn"), {}, {}, {}});
    settle();
    show();
    EXPECT_EQ(tab().payment.collectionIndex, 1);
    EXPECT_EQ(pane->content(), Content::cash);
    EXPECT_TRUE(fake->purchases.empty());

    // With an approved card, Back opens the dialog; "back" pauses, "reversed" closes the tab.
    dialogAnswer = CancelDialogResult::back;
    press("collectionBack");
    ASSERT_EQ(dialogTabs.size(), 1u);
    EXPECT_EQ(tab().viewMode, PosViewMode::payment);
    // Back has returned the tab to the payment view, so the collection has to be begun again
    // before Back can be pressed a second time.
    orders.add(PosOrdersBeginCollection{});
    settle();
    // Copied now, because the tab is expected to be gone after the next press.
    const qint64 id = tab().order.id;
    dialogAnswer = CancelDialogResult::reversed;
    press("collectionBack");
    // The dialog opens a second time, so the approved card still counts after the pause.
    ASSERT_EQ(dialogTabs.size(), 2u);
    for (const auto& t : orders.state().tabs) EXPECT_NE(t.order.id, id);
}

// Nothing has been taken by the terminal, so there is nothing to refund and the payment view
// returns at once.
TEST_F(PaymentCollectionPaneTest, CancelWithoutApprovedCardsGoesBackWithoutADialog) {
    collect("100", {{"Cash", "100", "cash-1"}});
    show();
    press("collectionBack");
    EXPECT_TRUE(dialogTabs.empty());
    EXPECT_EQ(tab().viewMode, PosViewMode::payment);
}

TEST_F(PaymentCollectionPaneTest, LayoutFollowsTheWidthAndTheNumberOfTenders) {
    collect("50", {{"Cash", "30", "cash-1"}, {"Cash", "40", "cash-2"}});
    // 920 is the narrowest width that still gets the two-pane layout; 919 further down must give
    // the narrow one.
    show(920);
    EXPECT_TRUE(pane->isWideLayout());
    auto* left = pane->findChild<QWidget*>(QStringLiteral("collectionLeftPane"));
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->isVisible());
    int steps = 0;
    // Hidden step widgets are found too, so only the visible ones are added up.
    for (auto* s : all<CollectionTenderStep>(pane.get())) steps += s->isVisible();
    EXPECT_EQ(steps, 2);
    // On the last step the rest never shows below zero.
    pane->onCashConfirmed();
    settle();
    EXPECT_EQ(tab().payment.collectionIndex, 1);
    // The tenders come to 30 + 40 = 70 for 50 due. After the second step the plain difference
    // would be 50 - 70 = -20, which must show as 0.00.
    auto* rest = shown<SarPrice>(pane.get(), "collectionBottomAmount");
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->amountText().trimmed(), QStringLiteral("0.00"));

    pane->resize(919, 800);
    settle();
    auto* dots = shown<CollectionProgressDots>(pane.get(), "collectionProgressDots");
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->steps(), 2);
    // The narrow view takes over the current step, counted from zero, from the wide one.
    EXPECT_EQ(dots->current(), 1);
}

// The total due is sized for the left pane as it is laid out, not as it stood when the pane was
// made: 48 where it fits.
TEST_F(PaymentCollectionPaneTest, TheTotalDueTakesFortyEightWhereItFits) {
    collect("1234567.89", {{"Cash", "1234567.89", "cash-1"}});
    show(1400);
    auto* total = shown<SarPrice>(pane.get(), "collectionTotalDue");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->fontSize(), 48);
}

TEST_F(PaymentCollectionPaneTest, ASingleTenderShowsNeitherStepsNorDots) {
    collect("50", {{"Cash", "50", "cash-1"}});
    show(1200);
    // Step widgets may exist as long as they stay hidden, so visibility is what is checked.
    for (auto* s : all<CollectionTenderStep>(pane.get())) EXPECT_FALSE(s->isVisible());
    pane->resize(600, 800);
    settle();
    EXPECT_EQ(shown<CollectionProgressDots>(pane.get(), "collectionProgressDots"), nullptr);
}

TEST_F(PaymentCollectionPaneTest, NoStepAnimatesUnderReducedMotion) {
    // The terminal never finishes connecting, so the card step stays the active one, the step that
    // would pulse.
    fake->initializeSteps = {{true, FakeNearPayService::never}};
    collect("100", {{"Card", "40", "card-1"}, {"Cash", "60", "cash-1"}});
    show();
    for (auto* s : all<CollectionTenderStep>(pane.get())) EXPECT_FALSE(s->isPulsing());
    // The pane is dropped before the setting changes, so the second pane is built with motion
    // allowed from the start.
    pane.reset();
    AppMotion::setReduceMotion(false);
    show();
    bool pulsing = false;
    // One pulsing visible step is enough, since the cash step is still pending.
    for (auto* s : all<CollectionTenderStep>(pane.get())) pulsing = pulsing || (s->isVisible() && s->isPulsing());
    EXPECT_TRUE(pulsing);
}

// Each step's texts, its Back arrow and the left pane's texts follow a language switch (and a
// theme switch) while the step shows, both ways.
TEST_F(PaymentCollectionPaneTest, AStepFollowsALanguageSwitchWhileItShows) {
    // One row sets up a step and lists what it shows in both languages. The first text doubles as
    // the sign that the step has arrived, so it must be one that the wanted state shows: the
    // failed terminal's row starts with its title, which appears only after the failure.
    struct Case {
        const char* what;
        int width;
        const char* total;
        std::vector<FakeNearPayService::Step> terminal;
        std::vector<std::tuple<const char*, const char*, const char*>> tenders;
        // Object name, English, Arabic.
        std::vector<std::tuple<const char*, const char*, const char*>> texts;
    };
    const Case cases[] = {
        {"cash, wide",
         1200,
         "115",
         {{true}},
         {{"Cash", "50", "cash-1"}, {"Cash", "30", "cash-2"}, {"Card", "35", "card-1"}},
         {{"collectionStepLabel", "Step 1 of 3", "خطوة 1 من 3"},
          {"collectionTitle", "Collect Cash", "تحصيل النقد"},
          {"collectionMessage", "Count the cash from the customer and confirm the amount is correct.",
           "عد النقد من العميل وتأكد من صحة المبلغ."},
          {"collectionConfirmCash", "✓  Cash Received — Confirm", "✓  تم استلام النقد — تأكيد"},
          {"collectionBack", "Back", "العودة"},
          {"collectionTotalDueLabel", "Total due", "المبلغ المستحق"},
          {"collectionBottomLabel", "Remaining after this", "المتبقي بعد هذه الخطوة"}}},
        {"card waiting, narrow",
         600,
         "100",
         {{true, FakeNearPayService::never}},
         {{"Card", "100", "card-1"}},
         {{"collectionStepLabel", "Step 1 of 1", "خطوة 1 من 1"},
          {"collectionTitle", "Charge Card", "شحن البطاقة"},
          {"collectionMessage", "Ask the customer to tap, insert, or swipe their card on the terminal now.",
           "اطلب من العميل تمرير أو إدخال أو تقريب بطاقته على الجهاز الآن."},
          {"collectionWaitingText", "Waiting for terminal", "في انتظار الجهاز"},
          {"collectionBack", "Back", "العودة"}}},
        {"terminal unavailable, wide",
         1200,
         "100",
         {{false}},
         {{"Card", "100", "card-1"}},
         {{"collectionTitle", "Failed to connect to NearPay terminal", "تعذر الاتصال بجهاز NearPay"},
          {"collectionMessage", "Check the card terminal's connection, then retry or pay another way.",
           "تحقق من اتصال جهاز البطاقات، ثم أعد المحاولة أو ادفع بطريقة أخرى."},
          {"collectionRetry", "Retry", "إعادة المحاولة"},
          {"collectionCancel", "Cancel", "إلغاء"},
          {"collectionTotalDueLabel", "Total due", "المبلغ المستحق"},
          {"collectionBottomLabel", "Final payment", "الدفعة الأخيرة"}}},
    };
    // Hidden widgets of the same name are passed over. If none is visible the answer is a marker
    // that matches no expected text, so the failure message tells a missing widget from a wrong
    // one.
    const auto textOf = [](QWidget* root, const char* name) -> QString {
        for (QWidget* w : root->findChildren<QWidget*>(QString::fromLatin1(name))) {
            if (!w->isVisible()) continue;
            if (auto* text = dynamic_cast<KitText*>(w)) return text->text();
            if (auto* button = dynamic_cast<QAbstractButton*>(w)) return button->text();
        }
        return QStringLiteral("(none shown)");
    };
    for (const LiveSwitch& s : liveSwitchCases()) {
        for (const Case& c : cases) {
            const std::string where = s.describe() + ", " + c.what;
            // Each round gets a new terminal, so scripts and calls of the round before do not
            // carry over. The bloc below is dropped with it, as it was made for the old terminal.
            fake = std::make_shared<FakeNearPayService>(clock);
            fake->initializeSteps = {c.terminal.begin(), c.terminal.end()};
            nearPay.reset();  // made anew with the pane, as in show()
            collect(c.total, c.tenders);
            ThemedWindow themed(s.from);
            ASSERT_TRUE(themed.ready()) << where;
            QPointer<PaymentCollectionPane> shownPane(new PaymentCollectionPane(dependencies(), &themed.scope()));
            themed.scope().setChild(shownPane);
            themed.window().resize(c.width, 800);
            themed.window().show();
            settle();
            // The step shown once the terminal has answered.
            const auto& [firstName, firstEn, firstAr] = c.texts[0];
            // The wait compares with the language the window starts in, because the switch has not
            // happened yet.
            const QString first = QString::fromUtf8(s.from.arabic() ? firstAr : firstEn);
            ASSERT_TRUE(waitUntil([&] { return textOf(shownPane, firstName) == first; }))
                << where << ": " << textOf(shownPane, firstName).toStdString();

            // The pane stays alive through the switch, so the texts read afterwards come from
            // updated widgets and not from a pane built in the new language.
            ASSERT_TRUE(themed.switchTo(s.to.language, s.to.dark)) << where;
            settle();
            for (const auto& [name, en, ar] : c.texts)
                EXPECT_EQ(textOf(shownPane, name).toStdString(), s.to.arabic() ? ar : en) << where << ", " << name;
            EXPECT_EQ(shownPane->layoutDirection(), s.to.arabic() ? Qt::RightToLeft : Qt::LeftToRight) << where;
            // Not each step offers Back; the failed terminal's row has Cancel in its list instead,
            // so a missing button is no error.
            if (auto* back = shown<AppActionButton>(shownPane, "collectionBack")) {
                EXPECT_EQ(back->shownIcon(), s.to.arabic() ? QStringLiteral("arrow-right") : QStringLiteral("arrow-left")) << where;
            }
            if (shownPane->isWideLayout()) {
                // The steps' side stands at the start of the line.
                const int left = shownPane->findChild<QWidget*>(QStringLiteral("collectionLeftPane"))->mapTo(shownPane, QPoint()).x();
                // Both positions are measured from the pane's left edge, which does not mirror. In
                // English the steps' side has the smaller x, in Arabic the larger.
                const int right = shownPane->findChild<QWidget*>(QStringLiteral("collectionRightPane"))->mapTo(shownPane, QPoint()).x();
                EXPECT_EQ(left > right, s.to.arabic()) << where;
            }
            // The pane must be gone before the next round replaces the terminal and bloc it uses.
            // The QPointer covers both outcomes, whether clearing the child has deleted it or not.
            themed.scope().setChild(nullptr);
            delete shownPane.data();
        }
    }
}

TEST(CollectionTenderStepTest, LookSecondLineAndConnectorFollowTheStep) {
    TenderEntity card;
    card.method = QStringLiteral("Card");
    card.amount = m("40");
    TenderEntity cash = card;
    cash.method = QStringLiteral("Cash");
    // The two flags are active and done, in that order. A card names its method on the second line
    // even when no text is given for it.
    CollectionTenderStep step(card, true, false, QStringLiteral("40.00"));
    EXPECT_EQ(step.look(), CollectionTenderStep::Look::active);
    EXPECT_EQ(step.secondLine(), QStringLiteral("Card"));
    step.setStep(cash, true, true, QStringLiteral("40.00"));
    EXPECT_EQ(step.look(), CollectionTenderStep::Look::done);  // done wins over active
    // Cash without a text of its own has no second line; with one, as below, it shows that text.
    EXPECT_FALSE(step.secondLine().has_value());
    step.setStep(cash, false, false, QStringLiteral("40.00"), QStringLiteral("Till 2"));
    EXPECT_EQ(step.look(), CollectionTenderStep::Look::pending);
    EXPECT_EQ(step.secondLine(), QStringLiteral("Till 2"));

    CollectionStepConnector connector(false);
    // Compared with a float, as alphaF() returns one in Qt 6; a double 0.4 would not be equal.
    EXPECT_EQ(connector.lineColor().alphaF(), 0.4f);
    connector.setReached(true);
    EXPECT_EQ(connector.lineColor(), ctx::colors(&connector).success);
}

// The active mark's dot stands at the centre of its ring, at the end of the line in either
// direction, and shows on the active step only.
TEST(CollectionTenderStepTest, TheActiveDotStandsInItsRingInBothDirections) {
    ReduceMotionGuard still(true);  // the dot at rest, fully lit
    TenderEntity card;
    card.method = QStringLiteral("Card");
    card.amount = m("40");
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        CollectionTenderStep step(card, true, false, QStringLiteral("40.00"));
        step.setLayoutDirection(direction);
        // The fixed size gives the numbers below: the ring's centre lies at 360 - 12 - 11 = 337
        // left to right and at 12 + 11 = 23 right to left, with 32 as half the height.
        step.resize(360, 64);
        step.show();
        auto* dot = step.findChild<QWidget*>(QStringLiteral("collectionStepPulse"));
        ASSERT_NE(dot, nullptr);
        EXPECT_TRUE(dot->isVisible());
        // The 22 ring stands 12 in from the end, centred on the height.
        const double ringCentre = direction == Qt::LeftToRight ? 360 - 12 - 11 : 12 + 11;
        // QRect::center() is rounded down to a whole pixel, so half a pixel is added and a
        // difference of 1 is allowed.
        EXPECT_NEAR(dot->geometry().center().x() + 0.5, ringCentre, 1) << int(direction);
        EXPECT_NEAR(dot->geometry().center().y() + 0.5, 32, 1) << int(direction);
        // The colour is drawn where the dot stands.
        const QImage image = step.grab().toImage();
        // Geometry alone would pass for a dot that paints nothing, so the grabbed picture must
        // hold the info colour at that point.
        EXPECT_EQ(image.pixelColor(int(ringCentre), 32).rgb(), ctx::colors(&step).info.rgb()) << int(direction);
        // The same dot widget is checked again, so setStep() has to hide it and not replace it.
        step.setStep(card, false, true, QStringLiteral("40.00"));
        EXPECT_FALSE(dot->isVisible()) << "no dot once done";
    }
}

}  // namespace
