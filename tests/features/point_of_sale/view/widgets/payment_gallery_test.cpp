/*
 * Draws the tender entry pane, the cancel payment dialog and the payment success pane in each
 * gallery case, saves a picture of each one and fails on any problem the gallery check reports. A
 * test feeds a PosOrdersBloc with events, puts the widgets into a ThemedWindow, lets the event
 * loop settle, asserts on sizes and amounts, then hands the window to check(). Tender entry and
 * the success pane run twice per case, the second time starting in the opposite look and switching
 * while shown. State and layout follow through the event loop, so they must settle before they are
 * read or drawn.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "features/point_of_sale/support/payment_items.h"
#include "features/point_of_sale/support/reversing_terminal.h"
#include "features/point_of_sale/view/near_pay_bloc.h"
#include "features/point_of_sale/view/pages/pos_payment_pane.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/widgets/cancel_payment_dialog.h"
#include "features/point_of_sale/view/widgets/payment_success_pane.h"
#include "features/point_of_sale/support/gallery_texts.h"
#include "support/await.h"
#include "support/gallery_check.h"
#include "support/icon_text_columns.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

using payment_items::item;
using payment_items::m;
using test_support::waitUntil;

namespace {
// The terminal's own message, shown as it sends it (in English only).
const QStringList kTerminalTexts{QStringLiteral("Terminal busy: the reversal was refused, try again in a moment")};

// The macro has to be a string literal, because it is joined to the folder name at compile time.
const QString kArtifacts = QStringLiteral(VANTO_TEST_ARTIFACTS "/payment");

// Handling one event can queue others, such as a state change that leads to a layout pass, so a
// single round may stop half way. Six rounds let such chains run out.
void settle() {
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
}

// Fills a bloc with one tab in tender entry, worth the price, holding the tenders.
void tab(PosOrdersBloc& orders, const char* price, std::vector<TenderEntity> tenders, std::optional<QString> selected = {}) {
    orders.add(PosOrdersCreateNewOrder{});
    orders.add(PosOrdersAddItem{item(1, price), 1});
    orders.add(PosOrdersSwitchView{PosViewMode::payment});
    // The add event carries no status, so every tender goes in first and the statuses follow as
    // separate updates, matched by tender id.
    for (const TenderEntity& t : tenders) orders.add(PosOrdersAddTender{t.method, t.amount, t.id});
    for (const TenderEntity& t : tenders)
        if (t.status != TenderStatus::idle)
            orders.add(PosOrdersUpdateTenderStatus{t.id, t.status, t.transactionUuid, {}, t.cardScheme, {}});
    // Selects a tender and puts 20 in the amount input. Without a selection this step is left out,
    // and the pane shows a tab where no tender was picked.
    if (selected) orders.add(PosOrdersUpdatePaymentInput{QStringLiteral("20"), selected, false});
    settle();
}

// The transaction id is made from the tender id, so "visa" gets "tx-visa" and tenders with
// different ids do not share a transaction.
TenderEntity tender(const char* id, const char* method, const char* amount, TenderStatus status = TenderStatus::idle,
                    std::optional<QString> scheme = {}) {
    return TenderEntity{QString::fromLatin1(id), QString::fromLatin1(method), m(amount), status, QStringLiteral("tx-") + id, {},
                        scheme, {}};
}

// The picture is saved before it is judged, so a failing case still leaves its image to look at. A
// failed save ends this function but not the calling test, which goes on to its next statement.
void check(QWidget& window, const GalleryCase& c, const QString& stem) {
    settle();
    ASSERT_TRUE(window.grab().toImage().save(c.artifactPath(kArtifacts, stem))) << stem.toStdString();
    const QStringList problems = test_support::galleryProblems(window, c.picture(kServerTexts + kTerminalTexts, kTenderNames));
    EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
}

// State and services are taken by value so that they live in the coroutine's own frame. The caller
// passes temporaries, which are gone after the call while the dialog is still open.
QCoro::Task<> openDialog(QWidget* context, SectionState state, CancelPaymentServices services) {
    co_await showCancelPaymentDialog(context, std::move(state), services);
}

class PaymentGalleryTest : public ::testing::TestWithParam<GalleryCase> {
protected:
    // Held for the whole test, so pictures are not taken in the middle of an animation.
    ReduceMotionGuard motion{true};
};

// Built in the case's look, and built in the other language and theme and switched to the case's
// while shown: the same picture.
TEST_P(PaymentGalleryTest, TenderEntry) {
    const GalleryCase c = GetParam();
    // Flips theme and language together: a dark English case starts as light Arabic, so the switch
    // has to carry both changes.
    const GalleryCase other{!c.dark, c.arabic() ? "en" : "ar"};
    for (const bool switched : {false, true}) {
        // Declared ahead of the window, so they are destroyed after it and outlive the panes that
        // refer to them.
        PosOrdersBloc partial, overpaid, exact;
        // One tender for each status used here, idle included, so that one picture shows how each
        // of them looks in the list.
        tab(partial, "230",
            {tender("cash", "Cash", "20"), tender("visa", "Card", "50", TenderStatus::approved, QStringLiteral("VISA")),
             tender("declined", "Card", "30", TenderStatus::declined), tender("failed", "Card", "10", TenderStatus::failed),
             tender("pending", "Card", "15", TenderStatus::pending)},
            QStringLiteral("cash"));
        // 100 against a price of 80 leaves -20.00, the amount expected of this pane below.
        tab(overpaid, "80", {tender("cash", "Cash", "100")}, QStringLiteral("cash"));
        // 30 and 50 cover the 80 exactly, leaving 0.00. No tender is selected.
        tab(exact, "80", {tender("card", "Card", "30", TenderStatus::approved, QStringLiteral("mada")), tender("cash", "Cash", "50")});
        ThemedWindow themed(switched ? other : c);
        ASSERT_TRUE(themed.ready());

        QWidget& window = themed.window();
        // Room for both rows: 16 + 1000 + 16 + 410 + 16 = 1458 across and 16 + 760 + 16 + 760 + 16
        // = 1568 down. Larger panes or margins need a larger window.
        window.resize(1460, 1640);
        window.show();
        auto* page = new QWidget(&themed.scope());
        auto* grid = new QVBoxLayout(page);
        grid->setContentsMargins(16, 16, 16, 16);
        grid->setSpacing(16);
        // A row of a wide pane and a narrow one, each over its own cart.
        auto row = [&](PosOrdersBloc& wideCart, PosOrdersBloc& narrowCart) {
            auto* line = new QHBoxLayout;
            line->setSpacing(16);
            auto* first = new PaymentPane(wideCart, nullptr, nullptr, page);
            first->setFixedSize(1000, 760);
            auto* second = new PaymentPane(narrowCart, nullptr, nullptr, page);
            second->setFixedSize(410, 760);
            line->addWidget(first);
            line->addWidget(second);
            // Takes up the spare width, so the fixed panes stay together at the line's start.
            line->addStretch();
            grid->addLayout(line);
            return std::pair{first, second};
        };
        // Both panes share one bloc, so the same cart is drawn in the wide and in the narrow
        // layout.
        const auto [wide, narrow] = row(partial, partial);
        const auto [over, done] = row(overpaid, exact);
        themed.scope().setChild(page);
        // The panes must be laid out in the starting look before the switch, or the second pass
        // would prove nothing about following it.
        settle();
        if (switched) {
            ASSERT_TRUE(themed.switchTo(c.language, c.dark));
            settle();
        }
        // The panes choose their layout from the size they were given. The button heights below
        // differ by layout, so a wrong one ends the test here.
        ASSERT_EQ(wide->layoutKind(), PaymentPane::Layout::wide);
        ASSERT_EQ(narrow->layoutKind(), PaymentPane::Layout::narrow);
        EXPECT_EQ(wide->validateButton()->height(), 60);
        EXPECT_EQ(narrow->validateButton()->height(), 52);
        EXPECT_EQ(over->remainingAmount(), QStringLiteral("-20.00"));
        EXPECT_EQ(done->remainingAmount(), QStringLiteral("0.00"));
        // The two passes use different stems, so the switched picture does not overwrite the
        // first.
        check(window, c, switched ? QStringLiteral("tender_entry_switched") : QStringLiteral("tender_entry"));
        themed.scope().setChild(nullptr);
    }
}

TEST_P(PaymentGalleryTest, CancelDialog) {
    const GalleryCase c = GetParam();
    // One picture: the window's width, what the terminal replies, and the phase the dialog must
    // reach before it is drawn.
    struct Shot {
        const char* stem;
        int width;
        QString answer;  // the terminal's answer to the second reversal
        const char* phase;
    };
    const Shot shots[] = {
        {"cancel_confirmation", 1000, QString(), "confirmation"},
        {"cancel_processing", 1000, QStringLiteral("hang"), "processing"},
        {"cancel_error", 1000, QStringLiteral("Terminal busy: the reversal was refused, try again in a moment"), "error"},
        {"cancel_success", 1000, QString(), "success"},
        {"cancel_sheet", 420, QString(), "confirmation"},
    };
    for (const Shot& shot : shots) {
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready());
        ManualClock clock;
        PosOrdersBloc orders;
        auto terminal = std::make_shared<ReversingTerminal>(clock);
        // The first reply is the same in every shot, so the second one decides how a started
        // cancellation goes.
        terminal->answers = {QString(), shot.answer};
        NearPayBloc nearPay(terminal, &orders, clock);
        orders.add(PosOrdersCreateNewOrder{});
        orders.add(PosOrdersAddItem{item(1, "150"), 1});
        // The cart comes to 150 + 2 × 50 = 250, which the four tenders below match: 40 + 60 + 50 +
        // 100.
        orders.add(PosOrdersAddItem{item(2, "50"), 2});
        orders.add(PosOrdersAddTender{QStringLiteral("Cash"), m("40"), QStringLiteral("cash")});
        orders.add(PosOrdersAddTender{QStringLiteral("Card"), m("60"), QStringLiteral("visa")});
        orders.add(PosOrdersAddTender{QStringLiteral("Card"), m("50"), QStringLiteral("card")});
        orders.add(PosOrdersAddTender{QStringLiteral("Card"), m("100"), QStringLiteral("rest")});
        // Collection is started and moved on one step before the cards are approved, so the dialog
        // opens on a payment that is under way. The tender "rest" is left without an approval.
        orders.add(PosOrdersBeginCollection{});
        orders.add(PosOrdersAdvanceCollectionStep{});
        orders.add(PosOrdersUpdateTenderStatus{QStringLiteral("visa"), TenderStatus::approved, QStringLiteral("tx-1"), {},
                                               QStringLiteral("VISA"), {}});
        // This approval names no card scheme, unlike the one before, so the dialog is drawn with
        // both kinds of card row.
        orders.add(PosOrdersUpdateTenderStatus{QStringLiteral("card"), TenderStatus::approved, QStringLiteral("tx-2"), {}, {}, {}});
        settle();

        QWidget& window = themed.window();
        window.resize(shot.width, 1040);
        auto* page = new QWidget(&themed.scope());
        themed.scope().setChild(page);
        window.show();
        settle();
        // The task is kept because its end tells that the dialog has closed. The services are raw
        // pointers to this pass's locals, so the dialog must be finished before the pass ends.
        QCoro::Task<> task = openDialog(page, orders.state().activeTab(), {&orders, &nearPay, terminal.get(), &clock});
        ModalHost* host = nullptr;
        // The host may not exist yet, and a route still in transition would be drawn part way, so
        // both are waited out.
        ASSERT_TRUE(waitUntil([&] {
            host = ModalHost::maybeOf(page);
            return host && host->top() && !host->top()->isTransitioning();
        }));
        QWidget* dialog = host->top()->findChild<QWidget*>(QStringLiteral("cancelPaymentPage"));
        ASSERT_NE(dialog, nullptr);
        // Confirmation is the phase the dialog opens in. The others are reached by pressing the
        // refund button and waiting for the phase property.
        if (QString::fromLatin1(shot.phase) != QStringLiteral("confirmation")) {
            dialog->findChild<QAbstractButton*>(QStringLiteral("cancelRefundButton"))->click();
            ASSERT_TRUE(waitUntil([&] { return dialog->property("phase").toString() == QString::fromLatin1(shot.phase); }))
                << shot.stem;
        }
        // Every footer button keeps its height.
        for (auto* b : dialog->findChildren<QAbstractButton*>()) {
            // The close button is not part of the footer and has a size of its own.
            if (b->objectName() != QStringLiteral("cancelPaymentClose")) {
                EXPECT_EQ(b->height(), 44) << b->objectName().toStdString();
            }
        }
        // Back's chevron stands at the line's start with the word beside it.
        if (auto* back = dialog->findChild<QAbstractButton*>(QStringLiteral("cancelBackButton")); back && back->isVisible()) {
            EXPECT_EQ(test_support::iconBesideTextProblem(*back, c.arabic()), "") << shot.stem;
        }
        check(window, c, QString::fromLatin1(shot.stem));
        host->top()->pop();
        // Waits for the coroutine to return before the blocs, terminal and clock it was given are
        // destroyed.
        ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
    }
}

// Built in the case's look, and built in the other language and theme and switched to the case's
// while shown: the same picture.
TEST_P(PaymentGalleryTest, SuccessPane) {
    const GalleryCase c = GetParam();
    auto data = std::make_shared<ReceiptData>();
    // The figures agree: 50 + 40 + 29.50 = 119.50 handed over, less 4.50 change, is 115.
    data->total = m("115");
    data->tenders = {ReceiptTender{QStringLiteral("Cash"), m("50"), {}, {}}, ReceiptTender{QStringLiteral("Card"), m("40"), QStringLiteral("VISA"), {}},
                     ReceiptTender{QStringLiteral("Cash"), m("29.50"), {}, {}}};
    data->change = m("4.50");
    const GalleryCase other{!c.dark, c.arabic() ? "en" : "ar"};
    for (const bool switched : {false, true}) {
        PosOrdersBloc orders;
        orders.add(PosOrdersCreateNewOrder{});
        settle();
        ThemedWindow themed(switched ? other : c);
        ASSERT_TRUE(themed.ready());
        QWidget& window = themed.window();
        window.resize(1000, 940);
        window.show();
        auto* page = new QWidget(&themed.scope());
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(16);
        auto* wide = new PaymentSuccessPane(orders, data, std::nullopt, QStringLiteral("1"), QStringLiteral("RUH-20260101-000042"),
                                            false, nullptr, page);
        // With margins and spacing the panes need 16 + 480 + 16 + 400 + 16 = 928 by 932, inside
        // the 1000 by 940 window.
        wide->setFixedSize(480, 900);
        auto* narrow = new PaymentSuccessPane(orders, data, std::nullopt, QStringLiteral("1"),
                                              QStringLiteral("RUH-20260101-000042"), true, nullptr, page);
        narrow->setFixedSize(400, 900);
        row->addWidget(wide);
        row->addWidget(narrow);
        row->addStretch();
        themed.scope().setChild(page);
        settle();
        if (switched) {
            ASSERT_TRUE(themed.switchTo(c.language, c.dark));
        }
        settle();
        // The height goes with the narrow flag passed to the constructor: 60 without it, 52 with
        // it.
        EXPECT_EQ(wide->newOrderButton()->height(), 60);
        EXPECT_EQ(narrow->newOrderButton()->height(), 52);
        for (PaymentSuccessPane* pane : {wide, narrow}) {
            EXPECT_EQ(test_support::iconBesideTextProblem(*pane->newOrderButton(), c.arabic()), "");
        }
        check(window, c, switched ? QStringLiteral("payment_success_switched") : QStringLiteral("payment_success"));
        themed.scope().setChild(nullptr);
    }
}

// Names each case after its look, such as "dark_ar". Test names must be unique, so no two cases
// may share both theme and language.
INSTANTIATE_TEST_SUITE_P(AllCases, PaymentGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
