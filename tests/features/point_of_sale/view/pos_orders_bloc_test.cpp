/*
 * Checks the rules of the order tabs: how carts, tenders and the collection of payment change with
 * each event, and which events are refused. Tests send events to a real bloc, let the event loop
 * run and read the resulting state. A typical path creates an order, adds items and tenders,
 * begins collection, reports tender results and completes the sale. Each phase restricts what the
 * next event may do, from locked quantities after an approved card to a stored sale that accepts
 * only tab events. Amounts are chosen so that totals can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <limits>

#include "features/point_of_sale/domain/entities/receipt_data.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"

namespace {

// The result of parse() is dereferenced unchecked, so the text must be a valid amount.
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// By default an item costs 10 with 15 percent tax. Passing std::nullopt leaves the tax unset,
// which is different from a tax of "0".
PosItemEntity item(qint64 id, const char* price = "10", std::optional<const char*> tax = "15") {
    PosItemEntity entity;
    entity.id = id;
    entity.name = QStringLiteral("{\"en\":\"Item %1\"}").arg(id);
    entity.price = m(price);
    if (tax) entity.taxPercent = m(*tax);
    return entity;
}

class PosOrdersBlocTest : public ::testing::Test {
protected:
    // Adds all events in argument order before the event loop runs, so a test sees only the state
    // after the last one. Use separate calls to check a state in between.
    template <class... Events>
    void send(Events... events) {
        (bloc.add(std::move(events)), ...);
        QCoreApplication::processEvents();
    }
    std::vector<qint64> tabIds() const {
        std::vector<qint64> ids;
        for (const auto& tab : bloc.state().tabs) ids.push_back(tab.order.id);
        return ids;
    }
    // Returns a reference into the bloc's state. A test that compares before and after must take a
    // copy first.
    const SectionState& active() const { return bloc.state().activeTab(); }
    std::vector<qint64> lineIds() const {
        std::vector<qint64> ids;
        for (const auto& l : active().order.items.values()) ids.push_back(l.itemId);
        return ids;
    }
    // A tab in tender entry with line 4 x2 locked by an approved card tender.
    void approvedCardTab() {
        // The tender must cover the total or collection does not begin: 2 x 10 is 20, plus 15
        // percent tax makes 23. The pause at the end returns the tab to the payment view with the
        // card still approved.
        send(PosOrdersCreateNewOrder{}, PosOrdersAddItem{item(4), 2}, PosOrdersSwitchView{PosViewMode::payment},
             PosOrdersAddTender{QStringLiteral("Card"), m("23"), QStringLiteral("card-1")}, PosOrdersBeginCollection{},
             PosOrdersUpdateTenderStatus{QStringLiteral("card-1"), TenderStatus::approved, {}, {}, {}, {}},
             PosOrdersPauseCollection{});
    }

    PosOrdersBloc bloc;
};

TEST_F(PosOrdersBlocTest, NewTabsGoFirstAndTheCounterOnlyGrows) {
    // The counter holds the last number given out, so after 4 the orders are 5, 6 and 7, newest
    // first. SelectTab takes a position: 2 is order 5.
    send(PosOrdersInitCounter{4}, PosOrdersCreateNewOrder{}, PosOrdersCreateNewOrder{}, PosOrdersCreateNewOrder{},
         PosOrdersSelectTab{2});
    EXPECT_EQ(tabIds(), (std::vector<qint64>{7, 6, 5}));
    send(PosOrdersCreateNewOrder{});
    EXPECT_EQ(tabIds(), (std::vector<qint64>{8, 7, 6, 5}));
    // A new order becomes the active tab, even though another one was selected before.
    EXPECT_EQ(bloc.state().activeTabIndex, 0);

    // The lower value 5 arrives last and is ignored. Lowering the counter could give out the same
    // order number twice.
    send(PosOrdersInitCounter{40}, PosOrdersInitCounter{5});
    EXPECT_EQ(bloc.orderCounter(), 40);
    // There are only four tabs, so position 9 is ignored.
    send(PosOrdersSelectTab{9});
    EXPECT_EQ(bloc.state().activeTabIndex, 0);
}

TEST_F(PosOrdersBlocTest, RemovingTabsShowsTheNewerNeighbour) {
    send(PosOrdersInitCounter{5}, PosOrdersCreateNewOrder{}, PosOrdersCreateNewOrder{}, PosOrdersCreateNewOrder{});
    // The tabs are 8, 7, 6. Removing 6 at position 2 activates position 1, its newer neighbour 7,
    // although 8 was active before.
    send(PosOrdersRemoveTab{QStringLiteral("6")});
    EXPECT_EQ(tabIds(), (std::vector<qint64>{8, 7}));
    EXPECT_EQ(bloc.state().activeTabIndex, 1);
    // No tab has this id, so the tabs stay, but the active position still goes from 1 to 0.
    send(PosOrdersRemoveTab{QStringLiteral("99")});
    EXPECT_EQ(tabIds(), (std::vector<qint64>{8, 7}));
    EXPECT_EQ(bloc.state().activeTabIndex, 0);
    // Removing the last tab opens a new order at once, so the view is not left empty. It gets
    // number 10 from the counter raised to 9 just before.
    send(PosOrdersRemoveTab{QStringLiteral("8")}, PosOrdersInitCounter{9}, PosOrdersRemoveTab{QStringLiteral("7")});
    EXPECT_EQ(tabIds(), (std::vector<qint64>{10}));
}

TEST_F(PosOrdersBlocTest, LinesGrowToTheBottomAndSelectionFollowsRemovals) {
    // Adding item 4 again merges it into its line, 1 + 2 = 3, and moves that line below item 9,
    // where it is selected.
    send(PosOrdersCreateNewOrder{}, PosOrdersAddItem{item(4), 1}, PosOrdersAddItem{item(9, "5", std::nullopt), 1},
         PosOrdersAddItem{item(4), 2});
    EXPECT_EQ(lineIds(), (std::vector<qint64>{9, 4}));
    EXPECT_EQ(active().order.items.find(4)->quantity, 3);
    EXPECT_EQ(active().order.selectedItem, 4);
    EXPECT_TRUE(active().order.items.find(9)->taxRate.isZero());

    // The lines are now 9, 4, 1. Position 0 selects item 9, which is then removed, so the
    // selection has to move.
    send(PosOrdersAddItem{item(1), 1}, PosOrdersSelectLine{0}, PosOrdersRemoveItem{9});
    EXPECT_EQ(active().order.selectedItem, 1);  // the selected line went: the last line
    // Here the removed line is not the selected one, so the selection stays on item 4.
    send(PosOrdersSelectLine{0}, PosOrdersRemoveItem{1});
    EXPECT_EQ(active().order.selectedItem, 4);
    // A quantity of 0 removes the line. With no line left, the selection must be empty too.
    send(PosOrdersUpdateQuantity{4, 0, {}});
    EXPECT_TRUE(active().order.items.empty());
    EXPECT_FALSE(active().order.selectedItem);
}

TEST_F(PosOrdersBlocTest, PricesDiscountsAndPresets) {
    send(PosOrdersCreateNewOrder{}, PosOrdersAddItem{item(4), 1}, PosOrdersUpdateUnitPrice{4, m("12.5")},
         PosOrdersApplyLineDiscount{4, m("12.5")}, PosOrdersSelectField{KeypadMode::price});
    // Choosing a field fills the keypad with the line's value: a price with two decimals, a
    // discount rounded to a whole number, so 12.5 becomes 13. The stored discount does not change
    // by this.
    EXPECT_EQ(active().order.input, QStringLiteral("12.50"));
    send(PosOrdersSelectField{KeypadMode::discount});
    EXPECT_EQ(active().order.input, QStringLiteral("13"));
    // Discounts are held within 0 to 100: 150 becomes 100 and -5 becomes 0. A negative price is
    // not adjusted but ignored, so 12.5 stays, while a price of zero is accepted.
    send(PosOrdersApplyLineDiscount{4, m("150")});
    EXPECT_EQ(active().order.items.find(4)->discountPercent, m("100"));
    send(PosOrdersApplyLineDiscount{4, m("-5")}, PosOrdersUpdateUnitPrice{4, m("-1")});
    EXPECT_TRUE(active().order.items.find(4)->discountPercent.isZero());
    EXPECT_EQ(active().order.items.find(4)->unitPrice, m("12.5"));
    send(PosOrdersUpdateUnitPrice{4, Money()});
    EXPECT_TRUE(active().order.items.find(4)->unitPrice.isZero());
}

// Money throws beyond about 9.2 trillion; such a change used to reach the figures and crash.
TEST_F(PosOrdersBlocTest, AChangeBeyondTheCartsRangeIsRefusedWithAMessage) {
    // One line of 5 trillion plus 15 percent tax is 5.75 trillion and still fits, so each case
    // below starts from a valid cart.
    send(PosOrdersCreateNewOrder{}, PosOrdersAddItem{item(4, "5000000000000"), 1});
    const SectionState before = active();
    struct Case {
        const char* name;
        PosOrdersEvent event;
    };
    // Each case passes the limit at another step. Two pieces make 10 trillion; 9 trillion fits
    // alone but not with its tax, 10.35 trillion; two lines of 5 trillion fail only in their sum;
    // and adding the largest qint64 to a quantity of 1 overflows the quantity itself.
    const Case cases[] = {
        {"a quantity whose line is out of range", PosOrdersUpdateQuantity{4, 2, {}}},
        {"a price whose tax is out of range", PosOrdersUpdateUnitPrice{4, m("9000000000000")}},
        {"a second line whose sum is out of range", PosOrdersAddItem{item(5, "5000000000000"), 1}},
        {"a quantity past qint64", PosOrdersAddItem{item(4), std::numeric_limits<qint64>::max()}},
    };
    int refusals = 0;
    for (const Case& c : cases) {
        send(c.event);
        // The message is the same every time, so only the counter shows that a new refusal
        // happened.
        ++refusals;
        EXPECT_EQ(active().order.items, before.order.items) << c.name;
        ASSERT_TRUE(active().order.refusal.has_value()) << c.name;
        EXPECT_EQ(active().order.refusal->en, QStringLiteral("This amount is too large for the cart.")) << c.name;
        EXPECT_EQ(active().order.refusals, refusals) << c.name;
        EXPECT_TRUE(active().figuresInRange()) << c.name;
    }
    // The next change that fits clears the message.
    send(PosOrdersUpdateUnitPrice{4, m("10")});
    EXPECT_FALSE(active().order.refusal.has_value());
    EXPECT_EQ(active().order.items.find(4)->unitPrice, m("10"));
}

// An emptied note used to keep the old one.
TEST_F(PosOrdersBlocTest, AnEmptyNoteClearsTheLineNoteAndNoNoteKeepsIt) {
    // The note is optional: std::nullopt means the event says nothing about it, while an empty
    // string means the note was emptied.
    send(PosOrdersCreateNewOrder{}, PosOrdersAddItem{item(4), 1}, PosOrdersUpdateQuantity{4, 2, QStringLiteral("no ice")},
         PosOrdersUpdateQuantity{4, 3, std::nullopt});
    EXPECT_EQ(active().order.items.find(4)->note, QStringLiteral("no ice"));
    send(PosOrdersUpdateQuantity{4, 3, QString()});
    EXPECT_FALSE(active().order.items.find(4)->note);
}

TEST_F(PosOrdersBlocTest, AnApprovedCardLocksQuantitiesPricesAndDiscounts) {
    approvedCardTab();
    ASSERT_TRUE(active().hasLockedPayments());
    EXPECT_EQ(active().viewMode, PosViewMode::payment);
    // The approved card locks 2 pieces. Going down to 1 is refused, as the customer has already
    // paid for both.
    send(PosOrdersUpdateQuantity{4, 1, {}});
    EXPECT_EQ(active().order.items.find(4)->quantity, 2);
    send(PosOrdersRemoveItem{4}, PosOrdersUpdateUnitPrice{4, m("1")}, PosOrdersApplyLineDiscount{4, m("10")});
    ASSERT_TRUE(active().order.items.contains(4));
    EXPECT_EQ(active().order.items.find(4)->unitPrice, m("10"));
    // The lock is a lower limit, not a freeze: a new item may be added, and item 4 may grow from 2
    // to 3.
    send(PosOrdersAddItem{item(9), 1}, PosOrdersAddItem{item(4), 1});
    EXPECT_EQ(active().order.items.find(9)->quantity, 1);
    EXPECT_EQ(active().order.items.find(4)->quantity, 3);
    // An approved card tender cannot be removed either.
    send(PosOrdersRemoveTender{0});
    EXPECT_EQ(active().payment.tenders.size(), 1u);
}

TEST_F(PosOrdersBlocTest, BeginCollectionKeepsEarlierLocksAndDropsGoneItems) {
    // Without tax the cart is 3 x 10 + 1 x 10 = 40, which the cash tender covers exactly.
    send(PosOrdersCreateNewOrder{}, PosOrdersAddItem{item(4, "10", "0"), 3}, PosOrdersAddItem{item(7, "10", "0"), 1},
         PosOrdersAddTender{QStringLiteral("Cash"), m("40"), QStringLiteral("cash-1")},
         PosOrdersAddTender{QStringLiteral("Cash"), Money(), QStringLiteral("cash-0")}, PosOrdersBeginCollection{});
    EXPECT_EQ(active().payment.lockedQuantities, (std::map<qint64, qint64>{{4, 3}, {7, 1}}));
    EXPECT_EQ(active().payment.tenders.size(), 1u);  // the zero tender is dropped
    // The pause allows changes again, and no card is approved, so the quantity may go down. The
    // cart is now 2 x 10 + 1 x 10 = 30, and the tender is lowered to match, otherwise collection
    // would not begin again.
    send(PosOrdersPauseCollection{}, PosOrdersRemoveItem{7}, PosOrdersUpdateQuantity{4, 2, {}},
         PosOrdersAddItem{item(9, "10", "0"), 1}, PosOrdersUpdateTender{QStringLiteral("cash-1"), m("30")},
         PosOrdersBeginCollection{});
    EXPECT_EQ(active().viewMode, PosViewMode::collecting);
    // Item 4 keeps its earlier lock of 3 although the cart now holds 2, item 9 gets a new lock,
    // and the lock of the removed item 7 is gone.
    EXPECT_EQ(active().payment.lockedQuantities, (std::map<qint64, qint64>{{4, 3}, {9, 1}}));
}

TEST_F(PosOrdersBlocTest, BeginCollectionRefusesAnUnpaidTotal) {
    // The tenders are one hundredth short of 20. The refusal leaves everything as it was, so the
    // zero tender is still there; it is dropped only when collection really begins.
    send(PosOrdersCreateNewOrder{}, PosOrdersAddItem{item(4, "20", "0"), 1},
         PosOrdersAddTender{QStringLiteral("Cash"), m("19.99"), QStringLiteral("a")},
         PosOrdersAddTender{QStringLiteral("Cash"), Money(), QStringLiteral("b")}, PosOrdersBeginCollection{});
    EXPECT_EQ(active().viewMode, PosViewMode::order);
    EXPECT_EQ(active().payment.tenders.size(), 2u);
}

TEST_F(PosOrdersBlocTest, ACardResultReachesItsOwnTabAfterATabSwitch) {
    send(PosOrdersInitCounter{6}, PosOrdersCreateNewOrder{}, PosOrdersAddItem{item(4, "10", "0"), 1},
         PosOrdersAddTender{QStringLiteral("Card"), m("10"), QStringLiteral("card-7")}, PosOrdersBeginCollection{},
         PosOrdersCreateNewOrder{});
    ASSERT_EQ(active().order.id, 8);
    // The status event carries no order number, so the tab is found by the tender's id. The other
    // two events name order 7 themselves. Order 8 is active at that moment and must not be
    // touched.
    send(PosOrdersUpdateTenderStatus{QStringLiteral("card-7"), TenderStatus::approved, QStringLiteral("tx"),
                                     QStringLiteral("code"), QStringLiteral("VISA"), {}},
         PosOrdersSetCollectionError{QStringLiteral("late failure"), 7}, PosOrdersAdvanceCollectionStep{7});
    // Order 8 was put in front, so order 7 is now at position 1.
    const SectionState& seven = bloc.state().tabs[1];
    EXPECT_EQ(seven.payment.tenders.front().status, TenderStatus::approved);
    EXPECT_EQ(seven.payment.tenders.front().cardScheme, QStringLiteral("VISA"));
    EXPECT_EQ(seven.payment.collectionIndex, 1);
    // Once the step has advanced, no error is left on the tab.
    EXPECT_FALSE(seven.payment.collectionError);
    EXPECT_TRUE(active().payment.tenders.empty());
    EXPECT_EQ(active().payment.collectionIndex, 0);
}

// A finished sale used to be reopened by cancelCollection or by pause and collect again.
TEST_F(PosOrdersBlocTest, AStoredSaleTakesOnlyTabEvents) {
    send(PosOrdersCreateNewOrder{}, PosOrdersAddItem{item(4, "10", "0"), 1},
         PosOrdersAddTender{QStringLiteral("Cash"), m("10"), QStringLiteral("cash")}, PosOrdersBeginCollection{});
    // Lines do not change while collecting.
    send(PosOrdersAddItem{item(9), 1}, PosOrdersUpdateQuantity{4, 5, {}}, PosOrdersRemoveItem{4});
    EXPECT_EQ(lineIds(), (std::vector<qint64>{4}));
    EXPECT_EQ(active().order.items.find(4)->quantity, 1);

    auto receipt = std::make_shared<const ReceiptData>();
    send(PosOrdersCollectionComplete{receipt, std::nullopt});
    // Copies the whole state, so the comparison below catches a change in any part of it, not only
    // in the view mode.
    const PosOrdersState done = bloc.state();
    send(PosOrdersCancelCollection{}, PosOrdersPauseCollection{}, PosOrdersBeginCollection{}, PosOrdersAddItem{item(9), 1},
         PosOrdersSwitchView{PosViewMode::order}, PosOrdersRemoveTender{0});
    EXPECT_EQ(bloc.state(), done);
    EXPECT_EQ(active().payment.completedReceiptData, receipt);
    // Removing the tab is still allowed. As it was the only one, a new order without a receipt
    // takes its place.
    send(PosOrdersRemoveTab{QString::number(active().order.id)});
    EXPECT_FALSE(active().hasReceipt());
}

TEST_F(PosOrdersBlocTest, CancelResetsCardsPauseKeepsThem) {
    send(PosOrdersCreateNewOrder{}, PosOrdersAddItem{item(4, "10", "0"), 1},
         PosOrdersAddTender{QStringLiteral("Card"), m("5"), QStringLiteral("card")},
         PosOrdersAddTender{QStringLiteral("Cash"), m("5"), QStringLiteral("cash")}, PosOrdersBeginCollection{},
         PosOrdersUpdateTenderStatus{QStringLiteral("card"), TenderStatus::approved, {}, {}, {}, {}},
         PosOrdersUpdateTenderStatus{QStringLiteral("cash"), TenderStatus::approved, {}, {}, {}, {}},
         PosOrdersPauseCollection{});
    // A pause only interrupts: the approved card stays approved, and collection can begin again
    // with it.
    EXPECT_EQ(active().payment.tenders[0].status, TenderStatus::approved);
    send(PosOrdersBeginCollection{}, PosOrdersCancelCollection{});
    // Cancelling sets the card tender back to idle, so it has to be collected again, while the
    // cash tender stays approved. The tab returns to the payment view.
    EXPECT_EQ(active().payment.tenders[0].status, TenderStatus::idle);
    EXPECT_EQ(active().payment.tenders[1].status, TenderStatus::approved);
    EXPECT_EQ(active().viewMode, PosViewMode::payment);
}

TEST_F(PosOrdersBlocTest, NoTabIgnoresTabEventsButChangeViewToggles) {
    // Adding an item and typing a key need a tab and do nothing here. The catalog view belongs to
    // the whole state, so it can be switched without one.
    send(PosOrdersAddItem{item(1), 1}, PosOrdersKeyInput{QStringLiteral("3")}, PosOrdersChangeView{});
    EXPECT_FALSE(bloc.state().hasTabs());
    EXPECT_FALSE(bloc.state().catalogView);
    EXPECT_EQ(bloc.getItemQty(1), 0);
}

TEST_F(PosOrdersBlocTest, EventTextsMaskCardSecrets) {
    // The approval code and the terminal's receipt get distinctive texts, so a leak into the
    // event's description is easy to find. The tender id stays readable, which still lets a log
    // line be matched to its tender.
    const PosOrdersEvent event = PosOrdersUpdateTenderStatus{QStringLiteral("t"), TenderStatus::approved, QStringLiteral("tx"),
                                                             QStringLiteral("APPROVAL-4711"), QStringLiteral("MADA"),
                                                             QStringLiteral("TERMINAL-RECEIPT-99")};
    const QString text = describe(event);
    EXPECT_TRUE(text.startsWith(QStringLiteral("PosOrdersEvent.updateTenderStatus(tenderId: t")));
    EXPECT_FALSE(text.contains(QStringLiteral("4711")));
    EXPECT_FALSE(text.contains(QStringLiteral("TERMINAL-RECEIPT")));
    EXPECT_EQ(describe(PosOrdersEvent{PosOrdersCreateNewOrder{}}), QStringLiteral("PosOrdersEvent.createNewOrder()"));
}

}  // namespace
