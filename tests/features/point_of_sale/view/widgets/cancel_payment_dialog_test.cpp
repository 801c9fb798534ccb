/*
 * Opens the cancel payment dialog in a real window over an orders bloc, a terminal bloc and a
 * scripted terminal, and checks what it shows, how it reverses approved cards and what result it
 * ends with. A test first puts the active tab into collection with chosen tenders, then opens the
 * dialog, clicks buttons by object name and waits for the page's phase to change. Reversals go
 * through the terminal and come back as tender statuses in the orders bloc. The dialog runs as a
 * coroutine that writes into a shared outcome, and timeouts follow a manual clock.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QVariantAnimation>
#include <deque>

#include "core/helpers/clock.h"
#include "features/point_of_sale/view/near_pay_bloc.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/widgets/cancel_payment_dialog.h"
#include "features/point_of_sale/support/payment_items.h"
#include "features/point_of_sale/support/reversing_terminal.h"
#include "support/await.h"
#include "support/kit_settings_guard.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/modals/bottom_sheet_presentation.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

using namespace std::chrono_literals;
using test_support::waitUntil;

namespace {

using payment_items::item;
using payment_items::m;

struct Tender {
    const char* id;
    const char* method;
    const char* amount;
    // An idle tender gets no status event in collecting(), so it stays as adding it left it.
    TenderStatus status = TenderStatus::idle;
    std::optional<QString> transactionUuid = std::nullopt;
    std::optional<QString> approvalCode = std::nullopt;
};

// What the dialog ended with; shared with its run, which may end after the test.
struct DialogOutcome {
    // Empty while the dialog is open and also after it is dismissed without a choice; `done` tells
    // the two apart.
    std::optional<CancelDialogResult> result;
    bool done = false;
};

// Runs the dialog and records its result.
QCoro::Task<> openDialog(QWidget* window, SectionState tab, CancelPaymentServices services,
                         std::shared_ptr<DialogOutcome> outcome) {
    auto result = co_await showCancelPaymentDialog(window, std::move(tab), services);
    // The result is stored before `done` is set, because tests wait on `done` and then read the
    // result.
    outcome->result = std::move(result);
    outcome->done = true;
}

class CancelPaymentDialogTest : public ::testing::Test {
protected:
    CancelPaymentDialogTest() : terminal(std::make_shared<ReversingTerminal>(clock)), nearPay(terminal, &orders, clock) {
        holder.provideOn(&window);
        window.resize(1000, 800);
        window.show();
    }
    // Pops whatever a test left open while the window, the clock and the blocs still exist, then
    // runs the queue so that the closing work can finish against live objects.
    ~CancelPaymentDialogTest() override {
        if (ModalHost* host = ModalHost::maybeOf(&window))
            for (ModalRoute* route : host->routes()) route->pop();
        settle();
    }
    static void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    // A collecting tab of two lines worth `total`, with the tenders, at the collection position.
    void collecting(const char* total, std::vector<Tender> tenders, int position = 0) {
        orders.add(PosOrdersCreateNewOrder{});
        orders.add(PosOrdersAddItem{item(1, total), 1});
        // The second item costs nothing: it makes the item count 2 and leaves the total unchanged.
        orders.add(PosOrdersAddItem{item(2, "0"), 1});
        for (const Tender& t : tenders)
            orders.add(PosOrdersAddTender{QString::fromLatin1(t.method), m(t.amount), QString::fromLatin1(t.id)});
        orders.add(PosOrdersBeginCollection{});
        // Statuses are set once collection has begun, and just for tenders that ask for one other
        // than idle.
        for (const Tender& t : tenders)
            if (t.status != TenderStatus::idle)
                orders.add(PosOrdersUpdateTenderStatus{QString::fromLatin1(t.id), t.status, t.transactionUuid, t.approvalCode, {}, {}});
        // Each step moves the collection position on by one tender.
        for (int i = 0; i < position; ++i) orders.add(PosOrdersAdvanceCollectionStep{});
        settle();
        ASSERT_EQ(orders.state().activeTab().viewMode, PosViewMode::collecting);
    }
    // Clears the outcome through the two references, so the earlier dialog must have ended before
    // this is called again; otherwise its late result would land in the new run.
    void open() {
        done = false;
        result.reset();
        const CancelPaymentServices services{&orders, &nearPay, terminal.get(), &clock};
        running = std::make_unique<QCoro::Task<>>(
            openDialog(&window, orders.state().activeTab(), services, outcome));
        ASSERT_TRUE(waitUntil([&] { return page() != nullptr; }));
        // Waiting for the transition to end means that clicks, colours and geometry are taken from
        // the settled page.
        ASSERT_TRUE(waitUntil([&] { return route() && !route()->isTransitioning(); }));
    }
    ModalRoute* route() {
        ModalHost* host = ModalHost::maybeOf(&window);
        return host ? host->top() : nullptr;
    }
    QWidget* page() { return route() ? route()->findChild<QWidget*>(QStringLiteral("cancelPaymentPage")) : nullptr; }
    // An empty string when no dialog is open, so waiting for a named phase simply goes on.
    QString phase() { return page() ? page()->property("phase").toString() : QString(); }
    QAbstractButton* button(const char* name) {
        return page() ? page()->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    }
    // Visibility is judged relative to the page, so a hidden parent outside the page does not
    // matter. A missing widget counts as not shown, so a false result does not prove that the
    // widget exists.
    bool shown(const char* name) {
        QWidget* w = page() ? page()->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
        return w && w->isVisibleTo(page());
    }
    QString text(const char* name) {
        auto* t = page() ? dynamic_cast<KitText*>(page()->findChild<QWidget*>(QString::fromLatin1(name))) : nullptr;
        return t ? t->text() : QString();
    }
    TenderStatus status(const char* id) {
        for (const auto& t : orders.state().activeTab().payment.tenders)
            if (t.id == QString::fromLatin1(id)) return t.status;
        // An unknown id reports failed, a status that no test here expects, so a mistyped id
        // cannot pass a comparison.
        return TenderStatus::failed;
    }
    // Also lets the new footer's buttons show (a layout shows them on a later pass).
    bool waitForPhase(const char* name) {
        const bool reached = waitUntil([&] { return phase() == QString::fromLatin1(name); });
        settle();
        return reached;
    }

    // Declared first, so the guard is in place before the window and the theme holder are built
    // and is released after they are gone.
    ReduceMotionGuard motion{true};
    QWidget window;
    KitThemeHolder holder;
    ManualClock clock;
    // The terminal bloc keeps a pointer to these orders and is built from the clock and the
    // terminal, so all three stand above it.
    PosOrdersBloc orders;
    std::shared_ptr<ReversingTerminal> terminal;
    NearPayBloc nearPay;
    std::unique_ptr<QCoro::Task<>> running;
    std::shared_ptr<DialogOutcome> outcome = std::make_shared<DialogOutcome>();
    // These two references are bound to the object made on the line above, so `outcome` must keep
    // pointing at that object for the life of the fixture.
    std::optional<CancelDialogResult>& result = outcome->result;
    bool& done = outcome->done;
};

TEST_F(CancelPaymentDialogTest, ShowsWhatWasCollected) {
    // The approved card gives 40 of 100, so 40% is collected and 60 remains. The cash tender is
    // still idle at position 0 and is not counted.
    collecting("100", {{"card", "Card", "40", TenderStatus::approved, QStringLiteral("tx-1")}, {"cash", "Cash", "60"}});
    open();
    EXPECT_TRUE(shown("cancelPartialBanner"));
    EXPECT_EQ(text("cancelItemCount"), QStringLiteral("2 items"));
    EXPECT_EQ(text("cancelCollected"), QStringLiteral("Collected: 40.00 SAR (40%)"));
    EXPECT_EQ(text("cancelRemaining"), QStringLiteral("Remaining: 60.00 SAR"));
    EXPECT_EQ(text("cancelPaymentsHeading"), QStringLiteral("COLLECTED PAYMENTS (1)"));
    EXPECT_EQ(phase(), QStringLiteral("confirmation"));
    EXPECT_TRUE(shown("cancelPaymentClose"));

    // Edits a copy of the tab, leaving the open dialog and the bloc untouched.
    const SectionState later = [&] {
        SectionState tab = orders.state().activeTab();
        // At position 2 both tenders lie before the collection position, so 40 + 60 = 100 counts
        // as paid. The card is idle here, so it is paid but is not among the cards to reverse.
        tab.payment.collectionIndex = 2;
        tab.payment.tenders[0].status = TenderStatus::idle;
        return tab;
    }();
    const CancelPaymentSnapshot both = CancelPaymentSnapshot::of(later);
    ASSERT_EQ(both.paidTenders.size(), 2u) << "tenders before the collection position count as paid";
    EXPECT_EQ(both.paidAmount, m("100"));
    EXPECT_EQ(both.remaining, Money());
    EXPECT_EQ(both.percent, 100);
    EXPECT_TRUE(both.approvedCards.empty());

    // The close button goes on paying.
    button("cancelPaymentClose")->click();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(result, CancelDialogResult::continuePaying);
}

TEST(CancelPaymentSnapshotTest, PercentRoundsHalvesAwayFromZero) {
    // 0.04 of 8 is 0.5%, which gives 1, where rounding halves to even would give 0; 0.03 of 8 is
    // 0.375% and gives 0. A total of zero gives 0 instead of dividing by it, and 80 paid on 50
    // gives 160, as the percentage is not capped.
    const struct {
        const char* total;
        const char* paid;
        int percent;
    } cases[] = {{"8", "0.04", 1}, {"8", "0.03", 0}, {"3", "1", 33}, {"200", "1", 1}, {"0", "5", 0}, {"50", "80", 160}};
    for (const auto& c : cases) {
        SectionState tab = SectionState::initial(1);
        PosCartLineEntity line;
        line.itemId = 1;
        line.quantity = 1;
        line.unitPrice = m(c.total);
        tab.order.items.append(line);
        tab.payment.tenders = {TenderEntity{QStringLiteral("c"), QStringLiteral("Card"), m(c.paid), TenderStatus::approved, {}, {}, {}, {}}};
        const CancelPaymentSnapshot s = CancelPaymentSnapshot::of(tab);
        EXPECT_EQ(s.percent, c.percent) << c.total << " " << c.paid;
        // For 80 paid on a total of 50 a plain difference would be -30; the remaining amount does
        // not go below zero.
        EXPECT_GE(s.remaining, Money());
        EXPECT_EQ(s.approvedCards.size(), 1u);
    }
}

TEST_F(CancelPaymentDialogTest, ReversesEveryApprovedCardThenConfirms) {
    collecting("100", {{"c1", "Card", "40", TenderStatus::approved, QStringLiteral("tx-1")},
                       {"c2", "Card", "60", TenderStatus::approved, QStringLiteral("tx-2")}});
    open();
    button("cancelRefundButton")->click();
    ASSERT_TRUE(waitForPhase("success"));
    // Cards are reversed in tender order, each by its own transaction id.
    EXPECT_EQ(terminal->reversals, (std::vector<QString>{QStringLiteral("tx-1"), QStringLiteral("tx-2")}));
    EXPECT_EQ(status("c1"), TenderStatus::idle);
    EXPECT_EQ(status("c2"), TenderStatus::idle);
    // The tab is still marked as cancelling once the cards are back to idle.
    EXPECT_TRUE(orders.state().activeTab().payment.isCancelling);
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<NearPayUninitialized>(nearPay.state()); }))
        << "the terminal is dismissed after the last card";
    // After the refund, confirming is the way out: the close button is gone, and the result
    // becomes `reversed` only through the confirm button.
    EXPECT_FALSE(shown("cancelPaymentClose"));
    EXPECT_EQ(text("cancelSuccessTitle"), QStringLiteral("Order Cancelled"));
    button("cancelConfirmButton")->click();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(result, CancelDialogResult::reversed);
}

TEST_F(CancelPaymentDialogTest, AFailedReversalStopsThereAndRetrySkipsTheReversedCard) {
    // One answer is used per reversal: an empty one succeeds and a text is the terminal's refusal.
    // Here tx-1 succeeds, tx-2 is declined, and the retry of tx-2 succeeds.
    terminal->answers = {QString(), QStringLiteral("Host declined the reversal"), QString()};
    collecting("100", {{"c1", "Card", "40", TenderStatus::approved, QStringLiteral("tx-1")},
                       {"c2", "Card", "60", TenderStatus::approved, QStringLiteral("tx-2")}});
    open();
    button("cancelRefundButton")->click();
    ASSERT_TRUE(waitForPhase("error"));
    EXPECT_EQ(text("cancelErrorText"), QStringLiteral("Host declined the reversal"));
    // The first card is already idle although the run failed: each success is recorded as it
    // happens, and that is what lets a retry leave the card out.
    EXPECT_EQ(status("c1"), TenderStatus::idle);
    EXPECT_EQ(status("c2"), TenderStatus::approved);
    EXPECT_FALSE(shown("cancelPaymentClose"));
    EXPECT_FALSE(shown("cancelBackButton")) << "only Retry after a terminal's failure";
    // Dismissal is refused here, since one card has been refunded and the other has not.
    EXPECT_FALSE(route()->dismiss());

    button("cancelRetryButton")->click();
    ASSERT_TRUE(waitForPhase("success"));
    // The terminal lists every attempt, the declined one included, so tx-2 appears twice and tx-1
    // once.
    EXPECT_EQ(terminal->reversals,
              (std::vector<QString>{QStringLiteral("tx-1"), QStringLiteral("tx-2"), QStringLiteral("tx-2")}));
    EXPECT_EQ(status("c2"), TenderStatus::idle);
}

TEST_F(CancelPaymentDialogTest, ACardApprovedWithoutTransactionIdIsNeverReportedRefunded) {
    collecting("100", {{"c1", "Card", "60", TenderStatus::approved, QStringLiteral("tx-1")},
                       {"ghost", "Card", "40", TenderStatus::approved, std::nullopt, QStringLiteral("123456")}});
    open();
    button("cancelRefundButton")->click();
    ASSERT_TRUE(waitForPhase("error"));
    const QString error = text("cancelErrorText");
    // The message names the amount and the approval code, so staff can trace the payment by hand.
    EXPECT_TRUE(error.contains(QStringLiteral("40.00")) && error.contains(QStringLiteral("123456"))) << error.toStdString();
    // The check for such cards comes before any reversal, so c1 is not sent either, although it
    // has an id.
    EXPECT_TRUE(terminal->reversals.empty()) << "nothing is reversed while a card cannot be";
    EXPECT_EQ(status("ghost"), TenderStatus::approved);
    EXPECT_FALSE(route()->dismiss());
    ASSERT_TRUE(shown("cancelBackButton"));

    // Retry meets the same card again; Back returns to tender entry.
    button("cancelRetryButton")->click();
    ASSERT_TRUE(waitForPhase("error"));
    // The wait above may be met by the error phase that was already showing, so the queue is run
    // once more before checking that the retry did not end in success.
    settle();
    EXPECT_NE(phase(), QStringLiteral("success"));
    button("cancelBackButton")->click();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(result, CancelDialogResult::back);
}

TEST_F(CancelPaymentDialogTest, NoAnswerWithinSixtyFiveSecondsIsAFailure) {
    // This answer never arrives, so the wait ends by the clock alone.
    terminal->answers = {QStringLiteral("hang")};
    collecting("100", {{"c1", "Card", "100", TenderStatus::approved, QStringLiteral("tx-1")}});
    open();
    button("cancelRefundButton")->click();
    ASSERT_TRUE(waitForPhase("processing"));
    // The reversal has to reach the terminal before the clock is moved, so that the 64 seconds
    // count against a wait that has begun.
    ASSERT_TRUE(waitUntil([&] { return terminal->reversals.size() == 1; }));
    // Nothing closes the dialog while it works, and no button reacts.
    EXPECT_FALSE(route()->dismiss());
    EXPECT_FALSE(route()->presentation().dragToDismiss);
    EXPECT_FALSE(shown("cancelPaymentClose"));
    // The buttons stay on the page and are disabled rather than removed.
    for (const char* name : {"cancelRefundButton", "continuePaymentButton", "cancelBackButton"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    clock.advance(64s);
    settle();
    // After 64 seconds the dialog is still waiting; one more second makes 65 and ends the wait.
    EXPECT_EQ(phase(), QStringLiteral("processing"));
    clock.advance(1s);
    ASSERT_TRUE(waitForPhase("error"));
    EXPECT_TRUE(text("cancelErrorText").contains(QStringLiteral("65 seconds")));
    // Without an answer it is unknown whether the money went back, so the card stays approved.
    EXPECT_EQ(status("c1"), TenderStatus::approved);
}

TEST_F(CancelPaymentDialogTest, GradientButtonsBlendToTheFlatLookOver150Milliseconds) {
    terminal->answers = {QStringLiteral("hang")};
    collecting("100", {{"c1", "Card", "100", TenderStatus::approved, QStringLiteral("tx-1")}});
    open();
    QAbstractButton* keep = button("continuePaymentButton");
    ASSERT_NE(keep, nullptr);
    // A point on the fill, clear of the shadow, the icon and the label.
    const auto fill = [&] { return keep->grab().toImage().pixelColor(6, 22); };
    const QColor lit = fill();
    const QColor flat = ctx::colorScheme(keep).outline;
    // If both looks had the same colour, the comparisons below would prove nothing about the
    // blend.
    ASSERT_NE(lit, flat);

    // Motion is turned on after the dialog has opened, so opening it was quick and the button's
    // change of look is animated.
    holder.setReduceMotion(false);
    button("cancelRefundButton")->click();
    ASSERT_TRUE(waitForPhase("processing"));
    // The same object has to survive the change of phase, because `keep` and its animation are
    // used from here on.
    ASSERT_EQ(button("continuePaymentButton"), keep) << "the buttons stay while the work runs";
    auto* decoration = keep->findChild<QVariantAnimation*>(QStringLiteral("decoration"));
    ASSERT_NE(decoration, nullptr);
    ASSERT_EQ(decoration->state(), QAbstractAnimation::Running);
    EXPECT_EQ(decoration->duration(), 150);
    // Pausing stops real time from moving the blend, so the colours can be read at exact points:
    // 0, 75 and 150 ms.
    decoration->pause();
    decoration->setCurrentTime(0);
    EXPECT_EQ(fill(), lit);
    decoration->setCurrentTime(75);
    const QColor halfway = fill();
    EXPECT_NE(halfway, lit);
    EXPECT_NE(halfway, flat);
    // Setting the time to the full duration also stops the animation, even from the paused state.
    decoration->setCurrentTime(150);
    EXPECT_EQ(decoration->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(fill(), flat);
    EXPECT_FALSE(keep->isEnabled());
}

TEST_F(CancelPaymentDialogTest, AReversalReachesTheCartAfterTheDialogIsGone) {
    terminal->answers = {QStringLiteral("slow")};
    collecting("100", {{"c1", "Card", "100", TenderStatus::approved, QStringLiteral("tx-1")}});
    open();
    button("cancelRefundButton")->click();
    // The reversal must be under way before the route is deleted; otherwise there would be nothing
    // left to finish.
    ASSERT_TRUE(waitUntil([&] { return terminal->reversals.size() == 1; }));
    delete route();  // the window's modal goes with it
    // The dialog's coroutine ends although the terminal has not answered yet.
    ASSERT_TRUE(waitUntil([&] { return done; }));
    // The slow answer arrives once the clock has moved, with no dialog left, and the tender still
    // has to be updated.
    clock.advance(10s);
    ASSERT_TRUE(waitUntil([&] { return status("c1") == TenderStatus::idle; }))
        << "a reversed card is never left approved in the cart";
}

TEST_F(CancelPaymentDialogTest, AProcessingTerminalIsDismissedFirst) {
    // Just c1 is approved; c2 is the tender the terminal is about to work on.
    collecting("100", {{"c1", "Card", "40", TenderStatus::approved, QStringLiteral("tx-1")}, {"c2", "Card", "60"}});
    nearPay.add(NearPayProcessTender{QStringLiteral("c2"), m("60")});
    // Processing has to be reached before the dialog opens, or the first dismissal would have
    // nothing to stop.
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<NearPayProcessing>(nearPay.state()); }));
    open();
    button("cancelRefundButton")->click();
    ASSERT_TRUE(waitForPhase("success"));
    EXPECT_EQ(terminal->dismissCalls, 2) << "once before the reversals, once after the last";
    // The tender in progress was never approved, so it is dismissed and not reversed.
    EXPECT_EQ(terminal->reversals, std::vector<QString>{QStringLiteral("tx-1")});
}

TEST_F(CancelPaymentDialogTest, ConfirmationAloneCanBeDismissed) {
    collecting("100", {{"c1", "Card", "100", TenderStatus::approved, QStringLiteral("tx-1")}});
    open();
    EXPECT_TRUE(route()->presentation().barrierDismissible);
    // Before any refund starts, dismissing is allowed. It leaves no result, so `done` is what
    // shows that the dialog ended.
    EXPECT_TRUE(route()->dismiss());
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(result, std::nullopt);
    EXPECT_TRUE(terminal->reversals.empty());
}

TEST_F(CancelPaymentDialogTest, NarrowWindowsGetABottomSheet) {
    collecting("100", {{"c1", "Card", "100", TenderStatus::approved, QStringLiteral("tx-1")}});
    // The two widths lie on either side of the limit: 639 gives a bottom sheet, 640 a centred
    // dialog with a 480 wide panel.
    for (int width : {639, 640}) {
        window.resize(width, 800);
        settle();
        open();
        const bool sheet = dynamic_cast<BottomSheetPresentation*>(&route()->presentation()) != nullptr;
        EXPECT_EQ(sheet, width < 640) << width;
        if (!sheet) {
            EXPECT_NE(dynamic_cast<CancelDialogType*>(&route()->presentation()), nullptr);
            EXPECT_EQ(route()->panelGeometry().width(), 480);
        }
        // Dragging closes the sheet form alone.
        EXPECT_EQ(route()->presentation().dragToDismiss, sheet);
        // Each dialog is closed and its run finished before open() resets the shared outcome for
        // the next width.
        route()->pop();
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }
    // The limits follow two rules. Width is the available width less 48, between 0 and 480: 529
    // and 528 both give 480, 500 gives 452 and 30 gives 0. Height is 80% of the available height
    // but at least 360: 800 gives 640, 500 gives 400, while 400 would give 320 and is raised to
    // 360. The minimum holds even where just 100 is available.
    const struct {
        QSize available;
        QSize limit;
    } sizes[] = {{{1000, 800}, {480, 640}}, {{529, 400}, {480, 360}}, {{528, 500}, {480, 400}}, {{500, 1000}, {452, 800}},
                 {{30, 100}, {0, 360}}};
    for (const auto& s : sizes) EXPECT_EQ(CancelDialogType::layoutModal(s.available), s.limit) << s.available.width();
}

}  // namespace
