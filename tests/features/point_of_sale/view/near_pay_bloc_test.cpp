/*
 * Drives the card terminal's state holder through setup, purchase, retry, reversal and
 * reconciliation, and checks the states it emits. A fake service gives scripted answers, and a
 * manual clock makes pauses and time-outs pass without real waiting. Events go through the Qt
 * event queue, so each step is followed by passes over that queue before anything is checked. An
 * approved payment also has to reach the cart held by the orders holder, which the terminal holder
 * is given at construction. One test uses the shipped service in place of the fake.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/helpers/clock.h"
#include "features/point_of_sale/data/services/near_pay_service_impl.h"
#include "features/point_of_sale/view/near_pay_bloc.h"
#include "support/fake_near_pay_service.h"

using namespace std::chrono_literals;

namespace {

// The text must be a valid amount, since the result is dereferenced unchecked.
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// Records each emitted state in states and the clock's reading in at, index for index, so a test
// can check what happened and when.
class NearPayBlocTest : public ::testing::Test {
protected:
    // The new order gives the cart an active tab, which tender() and addCard() rely on. It is sent
    // before the recording is connected.
    NearPayBlocTest() {
        send(PosOrdersCreateNewOrder{});
        QObject::connect(&bloc, &BlocBase::stateChanged, [this] {
            states.push_back(bloc.state());
            at.push_back(clock.elapsed());
        });
    }
    // Picks the receiver at compile time: an event that can form a NearPayEvent goes to the
    // terminal holder, any other to the orders holder.
    template <class E>
    void send(E event) {
        if constexpr (std::is_constructible_v<NearPayEvent, E>) bloc.add(std::move(event));
        else orders.add(std::move(event));
        settle();
    }
    // One pass may not be enough, because handling an event can post further ones. The number of
    // passes is fixed, so a longer chain of events would need more.
    void settle() {
        for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
    }
    // Moves in half-second steps and settles after each, so that a wait started by an earlier
    // wake-up begins at the right time. One large jump would start it too late. A span that is no
    // multiple of 500 ms runs over: 700 ms moves the clock by a full second.
    void advance(std::chrono::milliseconds by) {
        for (auto step = 0ms; step < by; step += 500ms) {
            clock.advance(500ms);
            settle();
        }
    }
    // Needs a tender in the active tab, so call addCard() first.
    const TenderEntity& tender() const { return orders.state().activeTab().payment.tenders.front(); }
    // The item costs 100, so a tender of 40 covers part of the order.
    void addCard(const char* id, const char* amount) {
        send(PosOrdersAddItem{item(), 1});
        send(PosOrdersAddTender{QStringLiteral("Card"), m(amount), QString::fromLatin1(id)});
    }
    static PosItemEntity item() {
        PosItemEntity entity;
        entity.id = 1;
        entity.name = QStringLiteral("{\"en\":\"Tea\"}");
        entity.price = m("100");
        return entity;
    }

    // The fake and the holder are built with this clock and the orders holder, so both must be
    // declared ahead of them.
    ManualClock clock;
    PosOrdersBloc orders;
    std::shared_ptr<FakeNearPayService> fake = std::make_shared<FakeNearPayService>(clock);
    NearPayBloc bloc{fake, &orders, clock};
    std::vector<NearPayState> states;
    std::vector<std::chrono::milliseconds> at;
};

TEST(NearPayShippedTerminalTest, EveryStepEndsInAFailureTheCashierCanRead) {
    ManualClock clock;
    PosOrdersBloc orders;
    NearPayBloc bloc(std::make_shared<NearPayServiceImpl>(), &orders, clock);
    std::vector<NearPayState> states;
    QObject::connect(&bloc, &BlocBase::stateChanged, [&] { states.push_back(bloc.state()); });
    auto settle = [] {
        for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
    };
    EXPECT_EQ(bloc.state(), NearPayState(NearPayUninitialized{}));
    bloc.add(NearPayReInitialize{});
    settle();
    // The failure comes without moving the clock, so a refused connection is not followed by a
    // pause.
    EXPECT_EQ(states, (std::vector<NearPayState>{NearPayInitializing{},
                                                 NearPayInitFailed{QStringLiteral("Failed to connect to NearPay terminal")}}));
    states.clear();
    bloc.add(NearPayRetryTender{QStringLiteral("t1"), Money::fromMicros(1'000'000)});
    settle();
    // A retry holds at initializing until its pause of one second has passed; the failure follows
    // once the clock moves.
    EXPECT_EQ(states, (std::vector<NearPayState>{NearPayInitializing{}}));
    clock.advance(1s);
    settle();
    EXPECT_EQ(bloc.state(), NearPayState(NearPayInitFailed{QStringLiteral("Failed to re-connect to terminal.")}));
    // A reversal and a purchase each refuse a terminal that is not initialized, and each has its
    // own state and message.
    bloc.add(NearPayReverseTender{QStringLiteral("t1"), QStringLiteral("tx-1")});
    settle();
    EXPECT_EQ(bloc.state(),
              NearPayState(NearPayReversalFailed{QStringLiteral("t1"),
                                                 QStringLiteral("Terminal not initialized. Cannot reverse payment.")}));
    bloc.add(NearPayProcessTender{QStringLiteral("t1"), Money::fromMicros(1'000'000)});
    settle();
    EXPECT_EQ(bloc.state(),
              NearPayState(NearPayInitFailed{QStringLiteral("Terminal not initialized. Please initialize first.")}));
    // Dismissing clears a failure and leads back to the starting state.
    bloc.add(NearPayDismiss{});
    settle();
    EXPECT_EQ(bloc.state(), NearPayState(NearPayUninitialized{}));
}

TEST_F(NearPayBlocTest, SetupIsRetriedWithTwoSecondPausesUntilReady) {
    // Two failed setups and then a good one: the calls fall at 0, 2 and 4 seconds, so ready is
    // recorded at 4s.
    fake->setupSteps = {{false}, {false}, {true}};
    send(NearPayReInitialize{});
    EXPECT_EQ(fake->setupCalls, 1);
    advance(2s);
    EXPECT_EQ(fake->setupCalls, 2);
    EXPECT_EQ(bloc.state(), NearPayState(NearPayInitializing{}));
    advance(2s);
    EXPECT_EQ(fake->setupCalls, 3);
    EXPECT_EQ(bloc.state(), NearPayState(NearPayReady{}));
    EXPECT_EQ(at.back(), 4s);
    EXPECT_EQ(fake->lastAuthType, QStringLiteral("userenter"));
}

TEST_F(NearPayBlocTest, ThreeSetupTimeOutsTakeSixtyNineSeconds) {
    // A single step that never answers serves all three setup calls.
    fake->setupSteps = {{true, FakeNearPayService::never}};
    send(NearPayReInitialize{});
    // One second before the end the holder must still be trying; the next second brings the
    // failure.
    advance(68s);
    EXPECT_EQ(bloc.state(), NearPayState(NearPayInitializing{}));
    advance(1s);
    EXPECT_EQ(bloc.state(),
              NearPayState(NearPayInitFailed{
                  QStringLiteral("NFC setup failed — card reader not available. Check network and retry.")}));
    EXPECT_EQ(at.back(), 69s);
    EXPECT_EQ(fake->setupCalls, 3);
}

TEST_F(NearPayBlocTest, InitializeTimeOutAndErrorsEndInAFailureState) {
    // An initialization that never answers is given up within 15 seconds, with a message of its
    // own.
    fake->initializeSteps = {{true, FakeNearPayService::never}};
    send(NearPayReInitialize{});
    advance(15s);
    EXPECT_EQ(bloc.state(),
              NearPayState(NearPayInitFailed{QStringLiteral("Terminal initialization timed out. Please retry.")}));
    // An error other than a time-out no longer leaves the holder initializing.
    fake->initializeSteps = {{true, 0ms, true}};
    send(NearPayReInitialize{});
    EXPECT_EQ(bloc.state(), NearPayState(NearPayInitFailed{QStringLiteral("Failed to connect to NearPay terminal")}));
    // Initialization has to succeed here so that the error in the setup step is reached.
    fake->initializeSteps = {{true}};
    fake->setupSteps = {{true, 0ms, true}};
    send(NearPayReInitialize{});
    EXPECT_EQ(bloc.state(), NearPayState(NearPayInitFailed{QStringLiteral("Failed to connect to NearPay terminal")}));
}

TEST_F(NearPayBlocTest, AnApprovedPurchaseReachesTheCartWithTheCardNumberMasked) {
    addCard("card-1", "40");
    // A purchase is refused on a terminal that is not initialized, so the fake is marked ready
    // without going through setup.
    fake->initialized = true;
    fake->purchaseResults = {{true, {}, QStringLiteral("tx-9"), QStringLiteral("A1B2"), QStringLiteral("MADA"),
                              QStringLiteral("CARD 4111 1111 1111 1234 AMOUNT 40.00")}};
    send(NearPayProcessTender{QStringLiteral("card-1"), m("40")});
    // addCard() sent events to the orders holder alone, so the first recorded state belongs to
    // this purchase.
    EXPECT_EQ(states.front(), NearPayState(NearPayProcessing{QStringLiteral("card-1")}));
    EXPECT_EQ(bloc.state(), NearPayState(NearPayPurchaseApproved{QStringLiteral("card-1"), QStringLiteral("tx-9")}));
    EXPECT_EQ(tender().status, TenderStatus::approved);
    EXPECT_EQ(tender().transactionUuid, QStringLiteral("tx-9"));
    // The 16 digits lose their spaces and all but the last four, giving twelve stars and 1234. The
    // amount is left as it is.
    EXPECT_EQ(tender().receiptData, QStringLiteral("CARD ************1234 AMOUNT 40.00"));

    fake->purchaseResults = {{false, QStringLiteral("Card declined"), {}, {}, {}, {}}};
    // No tender card-2 is in the cart, yet the failure is still reported under that id.
    send(NearPayProcessTender{QStringLiteral("card-2"), m("10")});
    EXPECT_EQ(bloc.state(),
              NearPayState(NearPayPurchaseFailed{QStringLiteral("card-2"), QStringLiteral("Card declined"), true}));
}

TEST_F(NearPayBlocTest, AGhostOnlyCountsForTheRetriedTenderAndCarriesItsTransaction) {
    addCard("card-1", "40");
    // Ghosts are earlier payments the terminal still knows. The first has the same amount but
    // another tender's reference, so a match on the amount alone would pick tx-old.
    fake->ghosts = {{QStringLiteral("card-0"), m("40"), QStringLiteral("tx-old"), {}, {}, {}},
                    {QStringLiteral("card-1"), m("40"), QStringLiteral("tx-1"), QStringLiteral("C0DE"),
                     QStringLiteral("VISA"), {}}};
    // Would turn the outcome into a failure if a purchase were made in spite of the ghost.
    fake->purchaseResults = {{false, QStringLiteral("unused"), {}, {}, {}, {}}};
    send(NearPayRetryTender{QStringLiteral("card-1"), m("40")});
    advance(1s);
    EXPECT_EQ(bloc.state(), NearPayState(NearPayPurchaseApproved{QStringLiteral("card-1"), QStringLiteral("tx-1")}));
    // No second charge: the payment found is taken over, with its transaction and card scheme.
    EXPECT_TRUE(fake->purchases.empty());
    EXPECT_EQ(tender().transactionUuid, QStringLiteral("tx-1"));
    EXPECT_EQ(tender().cardScheme, QStringLiteral("VISA"));

    // Another amount for the same reference is no ghost: a fresh purchase runs.
    fake->purchaseResults = {{true, {}, QStringLiteral("tx-2"), {}, {}, {}}};
    send(NearPayRetryTender{QStringLiteral("card-1"), m("41")});
    advance(1s);
    ASSERT_EQ(fake->purchases.size(), 1u);
    // The lookup takes reference and amount together, so the stored 40 for card-1 does not answer
    // a query for 41.
    EXPECT_EQ(fake->ghostQueries.back(), (std::pair<QString, Money>{QStringLiteral("card-1"), m("41")}));
    EXPECT_EQ(bloc.state(), NearPayState(NearPayPurchaseApproved{QStringLiteral("card-1"), QStringLiteral("tx-2")}));
}

TEST_F(NearPayBlocTest, ARetryFirstSetsTheTenderIdleAndWaitsASecond) {
    addCard("card-1", "40");
    // Puts the tender in the failed state first, so the reset to idle can be seen.
    send(PosOrdersUpdateTenderStatus{QStringLiteral("card-1"), TenderStatus::failed, {}, {}, {}, {}});
    fake->initializeSteps = {{false}};
    send(NearPayRetryTender{QStringLiteral("card-1"), m("40")});
    // Checked before the clock moves: the tender is reset at once, while the terminal is not
    // touched until the second has passed.
    EXPECT_EQ(tender().status, TenderStatus::idle);
    EXPECT_EQ(fake->initializeCalls, 0);
    advance(1s);
    EXPECT_EQ(bloc.state(), NearPayState(NearPayInitFailed{QStringLiteral("Failed to re-connect to terminal.")}));
}

TEST_F(NearPayBlocTest, ReversalsNeedATransactionAndReportTheTerminalsAnswer) {
    // Without a transaction there is nothing to reverse, so the holder answers before it
    // initializes the terminal.
    send(NearPayReverseTender{QStringLiteral("card-1"), std::nullopt});
    EXPECT_EQ(bloc.state(), NearPayState(NearPayReversalFailed{QStringLiteral("card-1"),
                                                               QStringLiteral("No transaction UUID — cannot reverse.")}));
    EXPECT_EQ(fake->initializeCalls, 0);
    send(NearPayReverseTender{QStringLiteral("card-1"), QStringLiteral("tx-1")});
    EXPECT_EQ(bloc.state(), NearPayState(NearPayReversalSucceeded{QStringLiteral("card-1")}));
    EXPECT_EQ(fake->reversals, (std::vector<QString>{QStringLiteral("tx-1")}));
    send(NearPayReconcile{QStringLiteral("4321")});
    EXPECT_EQ(bloc.state(), NearPayState(NearPayReconciled{}));
    send(NearPayDismiss{});
    EXPECT_EQ(bloc.state(), NearPayState(NearPayUninitialized{}));
    // Dismissing reaches the service as well, not just the holder's own state.
    EXPECT_EQ(fake->dismissCalls, 1);
}

TEST(NearPayEventTest, TextFormsHideThePinAndCardData) {
    const Money amount = Money::fromMicros(12'500'000);
    EXPECT_EQ(describe(NearPayEvent(NearPayProcessTender{QStringLiteral("t1"), amount})).toStdString(),
              ("NearPayEvent.processTender(tenderId: t1, amount: " + amount.describe() + ")").toStdString());
    const QString reconcile = describe(NearPayEvent(NearPayReconcile{QStringLiteral("98765")}));
    // The reconcile text must not carry the PIN, since such texts may be written out.
    EXPECT_FALSE(reconcile.contains(QStringLiteral("98765")));
    EXPECT_EQ(describe(NearPayState(NearPayInitFailed{QStringLiteral("x")})),
              QStringLiteral("NearPayState.initFailed(message: x)"));
    // The long number keeps its last four digits, while the six digits after REF are too few to be
    // masked.
    EXPECT_EQ(NearPayBloc::maskCardNumbers(QStringLiteral("PAN 5123456789012346 / REF 123456")),
              QStringLiteral("PAN ************2346 / REF 123456"));
}

}  // namespace
