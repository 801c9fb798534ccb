/*
 * Checks the payment pane against a real orders bloc: key presses and taps become bloc events, and
 * the tests read the resulting tenders, amount buffer and selection back from the state. Events
 * take effect as the Qt event queue runs, so a test settles after acting and before checking.
 * Further tests cover what the pane takes from outside the bloc: its width, the open session's
 * configuration, terminal failures, and the language and theme. The last test reaches the pane
 * through the shell page instead of building it directly.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QRegularExpression>

#include "core/components/database/app_database.h"
#include "core/components/database/daos/session_dao.h"
#include "features/point_of_sale/application/active_pos_session_use_case.h"
#include "support/database_idle.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "features/point_of_sale/view/near_pay_bloc.h"
#include "features/point_of_sale/view/pages/pos_payment_pane.h"
#include "features/point_of_sale/view/pages/pos_shell_page.h"
#include "features/point_of_sale/view/pages/pos_shell_route.h"
#include "features/point_of_sale/view/widgets/pos_widgets_fixture.h"
#include "features/point_of_sale/view/pages/pos_route_services.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/widgets/tender_tile.h"
#include "features/point_of_sale/support/payment_items.h"
#include "support/await.h"
#include "support/kit_settings_guard.h"
#include "support/picture_ink.h"
#include "support/themed_window.h"
#include "support/fake_near_pay_service.h"
#include "support/log_capture.h"
#include "support/temp_database.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"

namespace {

// The database's own session store, not owned here.
std::shared_ptr<SessionDao> sessionsOf(test_support::TempDatabase& database) {
    // The aliasing constructor with an empty owner gives a pointer that is not null but has no
    // control block, so dropping it deletes nothing. The database has to outlive whatever holds
    // the result.
    return std::shared_ptr<SessionDao>(std::shared_ptr<void>(), &database.db().sessionDao());
}

using payment_items::item;
using payment_items::m;

// The three helpers fill the key by position: the second slot takes the digit's text, the fourth a
// keypad mode and the fifth the quick-add amount. Slots that a key type does not use stay empty.
KeypadKey digit(const char* d) { return KeypadKey{KeypadKeyType::number, QString::fromLatin1(d), {}, {}, {}}; }
KeypadKey key(KeypadKeyType type) { return KeypadKey{type, {}, {}, {}, {}}; }
KeypadKey quick(const char* v) { return KeypadKey{KeypadKeyType::quickAdd, {}, {}, {}, m(v)}; }


// Each test gets a new instance and with it an empty bloc. A pane made in a test body is destroyed
// before the bloc it refers to.
class PaymentPaneTest : public ::testing::Test {
protected:
    // Handling one event can post another, so the queue is run four times. A check made without
    // this may still see the state from before the action.
    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }
    // One tab in tender entry whose total is the price.
    void cart(const char* price) {
        // The order comes first because the item needs a tab to land in, and the view is switched
        // last. Calling this again creates a further order instead of clearing the old one.
        orders.add(PosOrdersCreateNewOrder{});
        orders.add(PosOrdersAddItem{item(1, price), 1});
        orders.add(PosOrdersSwitchView{PosViewMode::payment});
        settle();
    }
    // Returns with the event handled, so the next line of a test can read the new state.
    void send(PosOrdersEvent event) {
        orders.add(std::move(event));
        settle();
    }
    // These accessors return references into the bloc's current state. Call them again after an
    // event instead of keeping the result.
    const SectionState& tab() const { return orders.state().activeTab(); }
    const PaymentState& payment() const { return tab().payment; }
    // A missing tender makes at() throw, which fails the test instead of reading past the end.
    const TenderEntity& tender(int i) const { return payment().tenders.at(std::size_t(i)); }

    PosOrdersBloc orders;
};

TEST_F(PaymentPaneTest, CashIsOneTenderPreFilledWithTheRemainingAmount) {
    cart("25.50");
    PaymentPane pane(orders);
    pane.onCashTap();
    settle();
    ASSERT_EQ(payment().tenders.size(), 1u);
    EXPECT_EQ(tender(0).method, QStringLiteral("Cash"));
    EXPECT_EQ(tender(0).amount, m("25.5"));
    // The id must have the form of a version 4 UUID: the third group starts with 4 and the fourth
    // with 8, 9, a or b.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                    .match(tender(0).id)
                    .hasMatch())
        << tender(0).id.toStdString();
    EXPECT_EQ(payment().selectedTenderId, tender(0).id);
    // The buffer holds text with two decimals, so the price 25.50 appears as "25.50" although the
    // amount compares equal to 25.5.
    EXPECT_EQ(payment().amountBuffer, QStringLiteral("25.50"));
    EXPECT_TRUE(payment().isPreFilled);

    // The second tap selects the same tender again.
    send(PosOrdersUpdatePaymentInput{QString(), std::nullopt, false});
    pane.onCashTap();
    settle();
    EXPECT_EQ(payment().tenders.size(), 1u);
    EXPECT_EQ(payment().selectedTenderId, tender(0).id);
    EXPECT_EQ(payment().amountBuffer, QStringLiteral("25.50"));

    // A digit starts a new amount; the dot on a pre-filled amount starts from zero.
    pane.onKeyTap(digit("3"));
    settle();
    EXPECT_EQ(payment().amountBuffer, QStringLiteral("3"));
    EXPECT_FALSE(payment().isPreFilled);
    EXPECT_EQ(tender(0).amount, m("3"));
    // Tapping Cash marks the amount as pre-filled again. Without that the dot would be appended to
    // the typed 3 and give "3." instead of "0.".
    pane.onCashTap();
    settle();
    pane.onKeyTap(key(KeypadKeyType::dot));
    settle();
    EXPECT_EQ(payment().amountBuffer, QStringLiteral("0."));
    EXPECT_EQ(tender(0).amount, m("3")) << "the dot leaves the amount";
}

// Each row puts a buffer and its pre-filled flag into the state, presses one key and compares the
// buffer, the flag and the tender's amount. The rows do not depend on each other, because the
// tender is set back to 7 before each one.
TEST_F(PaymentPaneTest, KeysEditTheBufferByTheTable) {
    struct Case {
        const char* name;
        const char* buffer;
        bool preFilled;
        KeypadKey key;
        const char* expectedBuffer;
        bool expectedPreFilled;
        // An expected 7 means that the key left the tender alone, whether or not the buffer
        // changed.
        const char* expectedAmount;  // the tender's amount afterwards (it starts at 7)
    };
    // Quick add sums and marks the result as pre-filled: 12.00 and 30 give "42.00", and a digit
    // then replaces it, giving "5". Backspace clears a pre-filled buffer whole, while a typed
    // "25.5" loses one character and "25." still counts as 25. On an empty buffer backspace does
    // nothing, so the tender stays at 7 and does not drop to 0.
    const Case cases[] = {
        {"third decimal refused", "12.34", false, digit("5"), "12.34", false, "7"},
        {"second decimal taken", "12.3", false, digit("5"), "12.35", false, "12.35"},
        {"quick add on 12.00", "12.00", true, quick("30"), "42.00", true, "42"},
        {"digit after quick add", "42.00", true, digit("5"), "5", false, "5"},
        {"quick add on empty", "", false, quick("50"), "50.00", true, "50"},
        {"quick add on a dot", ".", false, quick("50"), "50.00", true, "50"},
        {"second dot refused", "1.5", false, key(KeypadKeyType::dot), "1.5", false, "7"},
        {"dot leaves the amount", "15", false, key(KeypadKeyType::dot), "15.", false, "7"},
        {"backspace pre-filled", "25.50", true, key(KeypadKeyType::backspace), "", false, "0"},
        {"backspace drops one", "25.5", false, key(KeypadKeyType::backspace), "25.", false, "25"},
        {"backspace on empty", "", false, key(KeypadKeyType::backspace), "", false, "7"},
        {"sign clears", "18.2", false, key(KeypadKeyType::toggleSign), "", false, "0"},
        {"field key ignored", "18", false, KeypadKey{KeypadKeyType::selectField, {}, {}, KeypadMode::qty, {}}, "18", false, "7"},
    };
    cart("80");
    PaymentPane pane(orders);
    const QString id = QStringLiteral("cash");
    // The fixed id lets the loop address this tender directly, without going through a tap that
    // would fill the buffer itself.
    send(PosOrdersAddTender{QStringLiteral("Cash"), m("7"), id});
    for (const Case& c : cases) {
        send(PosOrdersUpdateTender{id, m("7")});
        // Written straight into the state, so a row can start from a buffer such as a lone dot
        // without pressing the keys that lead to it.
        send(PosOrdersUpdatePaymentInput{QString::fromLatin1(c.buffer), id, c.preFilled});
        pane.onKeyTap(c.key);
        settle();
        EXPECT_EQ(payment().amountBuffer, QString::fromLatin1(c.expectedBuffer)) << c.name;
        EXPECT_EQ(payment().isPreFilled, c.expectedPreFilled) << c.name;
        EXPECT_EQ(tender(0).amount, m(c.expectedAmount)) << c.name;
    }
}

TEST_F(PaymentPaneTest, AnUnreadableAmountCountsAsZero) {
    cart("80");
    send(PosOrdersAddTender{QStringLiteral("Cash"), m("7"), QStringLiteral("t")});
    for (const char* text : {"", ".", "abc", "1.2.3"}) {
        // Back to 7 before each text, so that a zero is the result of this text and not left over
        // from the one before.
        send(PosOrdersUpdateTender{QStringLiteral("t"), m("7")});
        // Static, so the conversion from text to amount is tested without building a pane.
        PaymentPane::syncTenderAmount(orders, QStringLiteral("t"), QString::fromLatin1(text));
        settle();
        EXPECT_EQ(tender(0).amount, Money()) << text;
    }
}

TEST_F(PaymentPaneTest, KeysChangeNothingWithoutAnEditableSelection) {
    cart("80");
    PaymentPane pane(orders);
    // Adding a tender by event does not select it, unlike a tap on Cash or Card, so the digit
    // below has nothing to edit.
    send(PosOrdersAddTender{QStringLiteral("Card"), m("20"), QStringLiteral("card")});
    pane.onKeyTap(digit("5"));
    settle();
    EXPECT_EQ(tender(0).amount, m("20")) << "no tender selected";
    // Every status in this list locks the amount. A card is editable only while it has not been
    // sent to the terminal, and a declined or failed one does not become editable again.
    for (TenderStatus status : {TenderStatus::pending, TenderStatus::approved, TenderStatus::declined, TenderStatus::failed}) {
        send(PosOrdersUpdateTenderStatus{QStringLiteral("card"), status, {}, {}, {}, {}});
        // Selected and marked as pre-filled, so an unlocked tender would show a change at once:
        // the digit 5 would replace the buffer with "5".
        send(PosOrdersUpdatePaymentInput{QStringLiteral("20.00"), QStringLiteral("card"), true});
        for (const KeypadKey& k : {digit("5"), quick("30"), key(KeypadKeyType::backspace), key(KeypadKeyType::toggleSign)})
            pane.onKeyTap(k);
        settle();
        EXPECT_EQ(tender(0).amount, m("20")) << describe(status).toStdString();
        EXPECT_EQ(payment().amountBuffer, QStringLiteral("20.00"));
    }
}

TEST_F(PaymentPaneTest, CardTapsAddCardsUnlessOneIsPending) {
    cart("80");
    PaymentPane pane(orders);
    pane.onCardTap();
    settle();
    ASSERT_EQ(payment().tenders.size(), 1u);
    EXPECT_EQ(tender(0).method, QStringLiteral("Card"));
    EXPECT_EQ(tender(0).amount, m("80"));
    // Cutting the first card to 30 leaves 50 of the 80 open, which is the amount the second card
    // must start with.
    send(PosOrdersUpdateTender{tender(0).id, m("30")});
    pane.onCardTap();
    settle();
    ASSERT_EQ(payment().tenders.size(), 2u) << "idle cards do not stop another";
    EXPECT_EQ(tender(1).amount, m("50"));
    // One pending card is enough to make the next tap do nothing, even though another card is
    // idle.
    send(PosOrdersUpdateTenderStatus{tender(1).id, TenderStatus::pending, {}, {}, {}, {}});
    pane.onCardTap();
    settle();
    EXPECT_EQ(payment().tenders.size(), 2u);

    // Nothing left to pay: the new tender is 0 and nothing is pre-filled.
    send(PosOrdersUpdateTenderStatus{tender(1).id, TenderStatus::idle, {}, {}, {}, {}});
    pane.onCashTap();
    settle();
    ASSERT_EQ(payment().tenders.size(), 3u);
    EXPECT_EQ(tender(2).amount, Money());
    EXPECT_EQ(payment().amountBuffer, QString());
    EXPECT_FALSE(payment().isPreFilled);
    EXPECT_EQ(payment().selectedTenderId, tender(2).id);
}

TEST_F(PaymentPaneTest, TappingAndRemovingTenders) {
    cart("80");
    PaymentPane pane(orders);
    send(PosOrdersAddTender{QStringLiteral("Cash"), m("10"), QStringLiteral("cash")});
    send(PosOrdersAddTender{QStringLiteral("Card"), m("20"), QStringLiteral("card")});
    // A tap on a tender selects it and loads its amount into the buffer as two-decimal text; the
    // same tap on the selected tender takes the selection away.
    pane.onTenderTap(tender(1));
    settle();
    EXPECT_EQ(payment().selectedTenderId, QStringLiteral("card"));
    EXPECT_EQ(payment().amountBuffer, QStringLiteral("20.00"));
    pane.onTenderTap(tender(1));
    settle();
    EXPECT_EQ(payment().selectedTenderId, std::nullopt) << "a second tap deselects";

    // A payment that is under way or already approved must stay in the list, so removing it is
    // refused in both states.
    for (TenderStatus status : {TenderStatus::pending, TenderStatus::approved}) {
        send(PosOrdersUpdateTenderStatus{QStringLiteral("card"), status, {}, {}, {}, {}});
        pane.onRemove(tender(1));
        settle();
        EXPECT_EQ(payment().tenders.size(), 2u) << describe(status).toStdString();
    }
    send(PosOrdersUpdateTenderStatus{QStringLiteral("card"), TenderStatus::declined, {}, {}, {}, {}});
    // Selects the card again, since the second tap above had deselected it. Removal then has to
    // clear the selection and the buffer, or they would point at a tender that is gone.
    pane.onTenderTap(tender(1));
    settle();
    pane.onRemove(tender(1));
    settle();
    ASSERT_EQ(payment().tenders.size(), 1u);
    EXPECT_EQ(payment().selectedTenderId, std::nullopt) << "the removed tender was deselected first";
    EXPECT_EQ(payment().amountBuffer, QString());
}

// Walks one cart of 80 through the reasons to refuse, and ends with a mix that is accepted
// although it is above the total.
TEST_F(PaymentPaneTest, ValidateNeedsLinesTendersAndNoCardAboveTheTotal) {
    PaymentPane pane(orders);
    EXPECT_FALSE(pane.validateButton()->isEnabled()) << "no tab";
    cart("80");
    EXPECT_FALSE(pane.validateButton()->isEnabled()) << "no tenders";
    send(PosOrdersAddTender{QStringLiteral("Cash"), m("50"), QStringLiteral("cash")});
    EXPECT_FALSE(pane.validateButton()->isEnabled()) << "30 remaining";

    // Cards alone above the total: the card cannot give change.
    send(PosOrdersAddTender{QStringLiteral("Card"), m("100"), QStringLiteral("card")});
    EXPECT_FALSE(pane.validateButton()->isEnabled());
    // Called directly to get past the disabled button: the handler has to refuse by itself and
    // leave the view in tender entry.
    pane.onValidate();
    settle();
    EXPECT_EQ(tab().viewMode, PosViewMode::payment);

    // Card 30 and cash 100 make 130 against 80. The excess of 50 can come back out of the cash, so
    // this overpayment is allowed.
    send(PosOrdersUpdateTender{QStringLiteral("card"), m("30")});
    send(PosOrdersUpdateTender{QStringLiteral("cash"), m("100")});
    EXPECT_TRUE(pane.validateButton()->isEnabled());
    // Two clicks before any event is handled, as in a quick double tap. Collection must start once
    // and stand at the first tender.
    pane.validateButton()->click();
    pane.validateButton()->click();
    settle();
    EXPECT_EQ(tab().viewMode, PosViewMode::collecting);
    EXPECT_EQ(payment().collectionIndex, 0);
}

TEST_F(PaymentPaneTest, LayoutFollowsThePaneWidth) {
    cart("80");
    PaymentPane pane(orders);
    // Shown first because Qt holds back the resize event of a hidden widget until it is shown, and
    // the layout is read right after each resize.
    pane.show();
    struct Case {
        int width;
        PaymentPane::Layout layout;
    };
    for (const Case& c : {Case{1000, PaymentPane::Layout::wide}, Case{1180, PaymentPane::Layout::wide},
                          Case{919, PaymentPane::Layout::narrow}}) {
        pane.resize(c.width, 800);
        EXPECT_EQ(pane.layoutKind(), c.layout) << c.width;
    }
    // The end pane takes 33 % of the width but not less than 380. At 1000 that share is 330, so
    // the minimum applies; at 1180 it is 389.4, cut to 389.
    pane.resize(1000, 800);
    EXPECT_EQ(pane.endPaneWidth(), 380);
    pane.resize(1180, 800);
    EXPECT_EQ(pane.endPaneWidth(), int(0.33 * pane.width())) << "a third of the window (here the pane is the window)";
}

TEST_F(PaymentPaneTest, OverpaidShowsTheChangeWithItsSignAndExactShowsComplete) {
    cart("80");
    PaymentPane pane(orders);
    pane.show();
    send(PosOrdersAddTender{QStringLiteral("Cash"), m("100"), QStringLiteral("cash")});
    // One width for each layout; both must give the same label and amounts. Paying 100 on 80
    // leaves -20.00, and the minus sign is kept.
    for (int width : {1000, 700}) {
        pane.resize(width, 800);
        EXPECT_EQ(pane.remainingLabel(), QStringLiteral("Change")) << width;
        EXPECT_EQ(pane.remainingAmount(), QStringLiteral("-20.00")) << width;
        EXPECT_EQ(pane.totalText(), QStringLiteral("80.00")) << width;
    }
    // Paid exactly, the two layouts differ: the wide one still says Remaining with 0.00, while the
    // narrow one says that the payment is complete.
    send(PosOrdersUpdateTender{QStringLiteral("cash"), m("80")});
    pane.resize(1000, 800);
    EXPECT_EQ(pane.remainingLabel(), QStringLiteral("Remaining"));
    EXPECT_EQ(pane.remainingAmount(), QStringLiteral("0.00"));
    pane.resize(700, 800);
    EXPECT_EQ(pane.remainingLabel(), QStringLiteral("Payment Complete"));
    EXPECT_EQ(pane.remainingAmount(), QStringLiteral("0.00"));
    ASSERT_EQ(pane.tiles().size(), 1u);
    EXPECT_TRUE(pane.tiles()[0]->isCompact());
}

TEST_F(PaymentPaneTest, TheSessionConfigurationPicksTheMethods) {
    struct Case {
        const char* name;
        // Empty leaves the session's column unset, which is a different case from a text that
        // cannot be read.
        std::optional<const char*> configuration;  // none: no configuration text
        bool cash;
        bool card;
        bool warns;
    };
    // Names match whatever their case, so "CASH" counts, but "credit_card" does not match "Credit
    // Card". A readable object is taken at its word, even if that leaves no method at all. Text
    // that is not a JSON object falls back to both methods and logs a warning, while an absent
    // text falls back without one.
    const Case cases[] = {
        {"both named", R"({"id":3,"payment_methods":["Cash","Credit Card"]})", true, true, false},
        {"credit_card is no card", R"({"payment_methods":["credit_card","CASH"]})", true, false, false},
        {"an empty list offers none", R"({"payment_methods":[]})", false, false, false},
        {"a missing list is an empty one", R"({"id":3})", false, false, false},
        {"no configuration text", std::nullopt, true, true, false},
        {"not a JSON object", R"(["Cash"])", true, true, true},
        {"not JSON", "cash, card", true, true, true},
    };
    cart("80");
    for (const Case& c : cases) {
        // A new database for each row, so the session stored here is the only one that can be
        // found.
        test_support::TempDatabase database;
        db::PosSessionsCompanion row = db::PosSessionsCompanion::insert(QDateTime::currentDateTimeUtc(), QStringLiteral("open"));
        if (c.configuration) row.posConfiguration = QString::fromUtf8(*c.configuration);
        test_support::await(database.db().sessionDao().upsertRemoteSession(row));
        // Starts after the row is stored and before the pane exists, so what it captures comes
        // from reading the configuration.
        LogCapture log;
        ActivePosSessionUseCase session(sessionsOf(database));
        PaymentPane pane(orders, nullptr, &session);
        // No event has run since the pane was built, so this sees the defaults that stand until
        // the read ends.
        EXPECT_TRUE(pane.hasCash() && pane.hasCard()) << "both before the configuration arrives";
        ASSERT_TRUE(test_support::waitUntil([&] { return pane.configurationLoaded(); })) << c.name;
        pane.resize(1000, 800);
        EXPECT_EQ(pane.hasCash(), c.cash) << c.name;
        EXPECT_EQ(pane.hasCard(), c.card) << c.name;
        // The pane is never shown here, so isVisible() would be false for both buttons. isHidden()
        // tells whether the button itself was hidden.
        EXPECT_EQ(!pane.cashButton()->isHidden(), c.cash) << c.name;
        EXPECT_EQ(!pane.cardButton()->isHidden(), c.card) << c.name;
        EXPECT_EQ(!log.messages(LoggerLevel::warning).isEmpty(), c.warns) << c.name;
    }

    // A pane gone before the session is read takes nothing from it.
    {
        test_support::TempDatabase database;
        ActivePosSessionUseCase session(sessionsOf(database));
        // Deleted before its session read can deliver. The database is then run until idle, so a
        // result that still reached for the pane would do so inside this test.
        auto* early = new PaymentPane(orders, nullptr, &session);
        delete early;
        ASSERT_TRUE(test_support::settleDatabase(database.db()));  // the session read ends with nothing to take it
    }

    // No open session: both.
    test_support::TempDatabase empty;
    ActivePosSessionUseCase emptySession(sessionsOf(empty));
    PaymentPane pane(orders, nullptr, &emptySession);
    ASSERT_TRUE(test_support::waitUntil([&] { return pane.configurationLoaded(); }));
    EXPECT_TRUE(pane.hasCash() && pane.hasCard());
}

// Without an open session the cashier is told before building a sale, and Validate is held until
// one opens (read again when the pane comes back).
TEST_F(PaymentPaneTest, NoOpenSessionIsSaidAtOnceAndHoldsValidate) {
    test_support::TempDatabase database;
    ActivePosSessionUseCase session(sessionsOf(database));
    cart("80");
    // Paid in full, so the missing session is the only reason left for Validate to be off.
    send(PosOrdersAddTender{QStringLiteral("Cash"), m("80"), QStringLiteral("cash")});
    PaymentPane pane(orders, nullptr, &session);
    pane.resize(1000, 800);
    pane.show();
    ASSERT_TRUE(test_support::waitUntil([&] { return pane.configurationLoaded(); }));
    auto* note = pane.findChild<KitText*>(QStringLiteral("paymentNoSession"));  // the wide layout's
    ASSERT_NE(note, nullptr);
    ASSERT_EQ(pane.layoutKind(), PaymentPane::Layout::wide);
    EXPECT_TRUE(pane.sessionMissing());
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("No open POS session."));
    EXPECT_FALSE(pane.validateButton()->isEnabled());
    // The handler must hold the sale back too, not just the button.
    pane.onValidate();
    settle();
    EXPECT_EQ(tab().viewMode, PosViewMode::payment);

    test_support::await(database.db().sessionDao().upsertRemoteSession(
        db::PosSessionsCompanion::insert(QDateTime::currentDateTimeUtc(), QStringLiteral("open"))));
    // Storing a session does not by itself reach the pane. Hiding and showing it starts a new
    // read, after which the note goes and Validate comes on.
    pane.hide();
    pane.show();
    ASSERT_TRUE(test_support::waitUntil([&] { return !pane.sessionMissing(); }));
    EXPECT_FALSE(note->isVisible());
    EXPECT_TRUE(pane.validateButton()->isEnabled());
}

TEST_F(PaymentPaneTest, ATerminalFailureShowsAsAnErrorToast) {
    ManualClock clock;
    auto terminal = std::make_shared<FakeNearPayService>(clock);
    // Makes the terminal's initialisation fail, which takes the bloc to NearPayInitFailed below.
    terminal->initializeSteps = {{false}};
    NearPayBloc nearPay(terminal, &orders, clock);
    cart("80");
    // Declared after the bloc and owning the pane, so the pane is destroyed while the bloc it was
    // given still exists.
    QWidget window;
    window.resize(1000, 700);
    auto* pane = new PaymentPane(orders, &nearPay, nullptr, &window);
    pane->resize(1000, 700);
    window.show();
    nearPay.add(NearPayReInitialize{});
    ASSERT_TRUE(test_support::waitUntil([&] { return std::holds_alternative<NearPayInitFailed>(nearPay.state()); }));
    settle();
    // ToastOverlay has no meta-object of its own: find it by name.
    const auto toasts = window.findChildren<QWidget*>(QStringLiteral("toastOverlay"));
    ASSERT_EQ(toasts.size(), 1);
    auto* toast = static_cast<ToastOverlay*>(toasts[0]);
    EXPECT_EQ(toast->text(), QStringLiteral("Failed to connect to NearPay terminal"));
    EXPECT_TRUE(toast->isError());
}

// Every text of the pane, wide and narrow, follows a language or theme switch while it shows: the
// methods, Validate (in the new language's face, its label in the middle), the title and the
// remaining row or the status strip, laid out for the new direction.
TEST_F(PaymentPaneTest, ALanguageOrThemeSwitchWhileShownIsFollowed) {
    ReduceMotionGuard motion{true};
    for (const LiveSwitch& s : liveSwitchCases()) {
        const std::string where = s.describe();
        cart("80");
        send(PosOrdersAddTender{QStringLiteral("Cash"), m("80"), QStringLiteral("cash")});  // paid: Validate is offered
        ThemedWindow themed(s.from);
        ASSERT_TRUE(themed.ready()) << where;
        auto* page = new QWidget(&themed.scope());
        auto* row = new QHBoxLayout(page);
        // Two panes on one bloc, so each switch is checked in both layouts with the same paid
        // order.
        auto* wide = new PaymentPane(orders, nullptr, nullptr, page);
        wide->setFixedSize(1000, 760);
        auto* narrow = new PaymentPane(orders, nullptr, nullptr, page);
        narrow->setFixedSize(410, 760);
        row->addWidget(wide);
        row->addWidget(narrow);
        themed.scope().setChild(page);
        themed.window().resize(1460, 800);
        themed.window().show();
        settle();
        ASSERT_EQ(wide->layoutKind(), PaymentPane::Layout::wide) << where;
        ASSERT_EQ(narrow->layoutKind(), PaymentPane::Layout::narrow) << where;

        ASSERT_TRUE(themed.switchTo(s.to.language, s.to.dark)) << where;
        settle();
        const bool ar = s.to.arabic();
        for (PaymentPane* pane : {wide, narrow}) {
            const std::string which = where + (pane == wide ? ", wide" : ", narrow");
            EXPECT_EQ(pane->cardButton()->text(), ar ? QStringLiteral("بطاقة ائتمان") : QStringLiteral("Credit Card")) << which;
            EXPECT_EQ(pane->cashButton()->text(), ar ? QStringLiteral("نقدي") : QStringLiteral("Cash")) << which;
            EXPECT_EQ(pane->validateButton()->text(), ar ? QStringLiteral("تأكيد") : QStringLiteral("Validate")) << which;
            // The expected family is asked of the theme after the switch, so a button that kept
            // the old language's font fails.
            EXPECT_EQ(pane->validateButton()->font().family(), ctx::font(pane, TextRole::titleMedium, 700).family()) << which;
            ASSERT_TRUE(pane->validateButton()->isEnabled()) << which;
            EXPECT_EQ(test_support::labelRowsCut(*static_cast<QPushButton*>(pane->validateButton())), 0) << which;
            // The order is paid exactly, so the layouts use their different wordings here too.
            if (pane == wide) {
                EXPECT_EQ(pane->remainingLabel(), ar ? QStringLiteral("المتبقي") : QStringLiteral("Remaining")) << which;
            } else {
                EXPECT_EQ(pane->remainingLabel(), ar ? QStringLiteral("اكتمل الدفع") : QStringLiteral("Payment Complete")) << which;
            }
            EXPECT_EQ(pane->layoutDirection(), ar ? Qt::RightToLeft : Qt::LeftToRight) << which;
        }
        auto* title = static_cast<KitText*>(narrow->findChild<QWidget*>(QStringLiteral("paymentTitle")));
        EXPECT_EQ(title->text(), ar ? QStringLiteral("ادفع") : QStringLiteral("Pay")) << where;
        // The tenders' side at the start of the line, the keypad's at its end.
        const int start = wide->findChild<QWidget*>(QStringLiteral("paymentStartPane"))->mapTo(wide, QPoint()).x();
        const int end = wide->findChild<QWidget*>(QStringLiteral("paymentEndPane"))->mapTo(wide, QPoint()).x();
        // From left to right the start pane has the smaller x, from right to left the larger one,
        // so the comparison must equal the Arabic flag.
        EXPECT_EQ(start > end, ar) << where;
        // Takes the page out of the scope while the themed window still stands; the next turn
        // builds both anew.
        themed.scope().setChild(nullptr);
    }
}

TEST(PaymentPaneRouteTest, TheShellOnItsRouteShowsTenderEntry) {
    PosWidgetsFixture fixture;
    auto services = std::make_shared<PosRouteServices>();
    services->clock = std::make_shared<ManualClock>();
    // The fixture owns both blocs. The empty deleters let the services share them without deleting
    // them.
    services->orders = std::shared_ptr<PosOrdersBloc>(&fixture.orders, [](PosOrdersBloc*) {});
    services->catalog = std::shared_ptr<PosCatalogBloc>(&fixture.catalog, [](PosCatalogBloc*) {});
    // Declared after the fixture, so the shell goes first and its blocs are still there while it
    // is destroyed.
    std::unique_ptr<QWidget> shell(buildPosShellPage(nullptr, services, nullptr));
    shell->resize(1400, 900);
    shell->show();
    fixture.orders.add(PosOrdersCreateNewOrder{});
    fixture.orders.add(PosOrdersAddItem{item(1, "80"), 1});
    fixture.orders.add(PosOrdersSwitchView{PosViewMode::payment});
    PaymentPane* pane = nullptr;
    // The pane is looked up by name until it appears, because the switch to payment is handled
    // only once the events run.
    ASSERT_TRUE(test_support::waitUntil([&] {
        pane = dynamic_cast<PaymentPane*>(shell->findChild<QWidget*>(QStringLiteral("paymentPane")));
        return pane != nullptr;
    }));
    pane->onCashTap();
    ASSERT_TRUE(test_support::waitUntil([&] { return fixture.orders.state().activeTab().payment.tenders.size() == 1; }));
    EXPECT_EQ(pane->remainingLabel(), QStringLiteral("Remaining"));
}

}  // namespace
