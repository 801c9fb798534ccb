/*
 * Checks the rules of splitting an order's lines into sub-orders on the state object alone, with
 * no widgets. Most sequences are written as short step strings that run() turns into calls: lines
 * are selected, a responsible location is chosen, a draft takes the selection, and a driver is set
 * before sending. A send that is accepted yields the request parameters, and the tests compare
 * these, the drafts and the two separate problem values. Lines are addressed by their position in
 * the order throughout, not by item id.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "features/orders_management/view/orders_view_fixtures.h"
#include "features/orders_management/view/widgets/overlays/split_flow_state.h"

using namespace orders_view_fixtures;

namespace {

using Problem = SplitFlowState::Problem;

// One step of a sequence: "t0" toggles line 0, "all" toggles all, "r5" chooses responsible 5,
// "d9" chooses driver 9, "add" adds a draft, "x0" removes draft 0, "send" sends.
void run(SplitFlowState& state, const QStringList& steps, std::optional<CreateSubOrdersParams>* sent = nullptr) {
    for (const QString& step : steps) {
        if (step == u"all") state.toggleAll();
        else if (step == u"add") state.createDraft();
        else if (step == u"send") {
            // 1042 is the order id that must come back as order_id in the request. A refused send
            // stores an empty optional, so after several sends the caller sees the result of the
            // last.
            auto params = state.sendAll(1042);
            if (sent) *sent = params;
        } else if (step.startsWith(u't')) state.toggleItem(step.mid(1).toInt());
        else if (step.startsWith(u'r')) state.setResponsible(step.mid(1).toInt());
        else if (step.startsWith(u'd')) state.setDriver(step.mid(1).toInt());
        else if (step.startsWith(u'x')) state.removeDraft(step.mid(1).toInt());
    }
}

SplitFlowState fourLines() {
    SplitFlowState state({item(1, 3), item(2, 1), item(3, 2), item(4, 5)});
    OrderLocationEntity pickup{7, BilingualMessage{QStringLiteral("Olaya"), QStringLiteral("العليا")}};
    OrderLocationEntity responsible{5, BilingualMessage{QStringLiteral("Riyadh Store"), QStringLiteral("متجر الرياض")}};
    state.seedReceivers(false, pickup, responsible);
    state.setLocationLabel(5, QStringLiteral("Riyadh Store"));
    state.setLocationLabel(6, QStringLiteral("Jeddah Hub"));
    return state;
}

TEST(SplitFlowStateTest, SequencesOfSteps) {
    // Selection and drafts hold line positions. The builder and send problems are kept apart,
    // since a refused draft and a refused send are reported separately.
    struct Case {
        const char* name;
        QStringList steps;
        QList<int> selection;
        QList<QList<int>> drafts;
        Problem builder;
        Problem send;
        bool distributed;
    };
    const Case cases[] = {
        {"select all twice empties", {"all", "all"}, {}, {}, Problem::none, Problem::none, false},
        {"select all after one", {"t1", "all"}, {0, 1, 2, 3}, {}, Problem::none, Problem::none, false},
        {"no selection", {"r5", "add"}, {}, {}, Problem::noSelection, Problem::none, false},
        {"no responsible", {"t0", "add"}, {0}, {}, Problem::noResponsible, Problem::none, false},
        {"the builder error clears on a toggle", {"t0", "add", "t1"}, {0, 1}, {}, Problem::none, Problem::none, false},
        {"a draft resets the responsible", {"t0", "r5", "add", "t1", "add"}, {1}, {{0}}, Problem::noResponsible, Problem::none,
         false},
        {"an assigned line cannot be picked", {"t0", "r5", "add", "t0"}, {}, {{0}}, Problem::none, Problem::none, false},
        {"removing the first of three renumbers",
         {"t0", "r5", "add", "t1", "r6", "add", "t2", "t3", "r5", "add", "x0"},
         {},
         {{1}, {2, 3}},
         Problem::none,
         Problem::none,
         false},
        {"no driver", {"all", "r5", "add", "send"}, {}, {{0, 1, 2, 3}}, Problem::none, Problem::noDriver, true},
        {"choosing a driver clears the send error", {"all", "r5", "add", "send", "d9"}, {}, {{0, 1, 2, 3}}, Problem::none,
         Problem::none, true},
        {"not all placed sends nothing", {"t0", "r5", "add", "d9", "send"}, {}, {{0}}, Problem::none, Problem::none, false},
    };
    for (const Case& c : cases) {
        SplitFlowState state = fourLines();
        run(state, c.steps);
        EXPECT_EQ(state.selection(), c.selection) << c.name;
        // Only the line positions of each draft are compared here; labels and totals have tests of
        // their own below.
        QList<QList<int>> drafts;
        for (const SubOrderDraft& d : state.drafts()) drafts.append(d.lines);
        EXPECT_EQ(drafts, c.drafts) << c.name;
        EXPECT_EQ(state.builderProblem(), c.builder) << c.name;
        EXPECT_EQ(state.sendProblem(), c.send) << c.name;
        EXPECT_EQ(state.allDistributed(), c.distributed) << c.name;
        // No row gets as far as an accepted send: each one never sends, lacks a driver when it
        // does, or has lines left over.
        EXPECT_FALSE(state.isSubmitted()) << c.name;
        // Invariant: a line is selected or in a draft, never both; drafts numbered without gaps.
        for (int line = 0; line < state.items().size(); ++line) {
            EXPECT_FALSE(state.isSelected(line) && state.draftOf(line)) << c.name;
            // After a removal the later drafts move down, so a line that was in draft 2 must now
            // answer 1; an old number would fall outside the list.
            if (const auto d = state.draftOf(line)) {
                EXPECT_LT(*d, state.drafts().size()) << c.name;
            }
        }
    }
}

TEST(SplitFlowStateTest, TheRequestListsEachDraftsLinesInOrderWithOneDriver) {
    SplitFlowState state = fourLines();
    std::optional<CreateSubOrdersParams> params;
    // Lines are picked out of order on purpose. Picking 3 then 0 must give items 1 and 4 in the
    // first sub-order, and picking 2 then 1 must give items 2 and 3 in the second.
    run(state, {"t3", "t0", "r5", "add", "t2", "t1", "r6", "add", "d9", "send"}, &params);
    ASSERT_TRUE(params);
    EXPECT_TRUE(state.isSubmitted());
    const QJsonObject expected = QJsonDocument::fromJson(R"({"order_id":1042,"sub_orders":[
        {"responsible_location_id":5,"receiver_location_id":7,"driver_id":9,"items":[{"item_id":1,"quantity":3},{"item_id":4,"quantity":5}]},
        {"responsible_location_id":6,"receiver_location_id":7,"driver_id":9,"items":[{"item_id":2,"quantity":1},{"item_id":3,"quantity":2}]}]})")
                                     .object();
    // Comparing parsed objects ignores key order and spacing, while the order of the sub-orders
    // and of their items still counts.
    EXPECT_EQ(params->toJson(), expected);
    EXPECT_EQ(state.drafts()[0].responsibleLabel, QStringLiteral("Riyadh Store"));
    // The receiver's label is built from the pickup location's name, in English because the state
    // was seeded with false.
    EXPECT_EQ(state.drafts()[1].receiverLabel, QStringLiteral("Guest location (Olaya)"));
    // Once submitted a second send makes nothing; a failure keeps the drafts for another try.
    EXPECT_FALSE(state.sendAll(1042));
    // Follows the course of a real send: loading first, then the outcome.
    state.sendLoading();
    state.sendFailed(QStringLiteral("Closed store"));
    EXPECT_EQ(state.sendErrorText(false), QStringLiteral("Closed store"));
    EXPECT_EQ(state.drafts().size(), 2);
    // The failure lifts the block on sending, so the same two drafts can be sent again without
    // being rebuilt.
    ASSERT_TRUE(state.sendAll(1042));
    state.sendLoading();
    state.sendSucceeded();
    EXPECT_TRUE(state.isSent());
    state.toggleItem(0);
    state.removeDraft(0);
    EXPECT_EQ(state.drafts().size(), 2);  // locked once sent
}

TEST(SplitFlowStateTest, LinesWithoutOrSharingAnIdStillSplit) {
    // Two lines have id 0 and two share id 8, so an id cannot tell them apart; only the position
    // can.
    OrderItemEntity a = item(0, 2);
    OrderItemEntity b = item(0, 1);
    OrderItemEntity c = item(8, 1);
    OrderItemEntity d = item(8, 4);
    SplitFlowState state({a, b, c, d});
    // The receiver is set directly here, since no locations are seeded.
    state.setReceiver(3);
    std::optional<CreateSubOrdersParams> params;
    run(state, {"t0", "r5", "add", "t1", "t2", "t3", "r6", "add", "d9", "send"}, &params);
    EXPECT_TRUE(state.allDistributed());
    ASSERT_TRUE(params);
    ASSERT_EQ(params->subOrders.size(), 2);
    EXPECT_EQ(params->subOrders[0].items, (QList<OrderItemQuantity>{{0, 2}}));
    // The two lines with id 8 stay separate entries with quantities 1 and 4 and are not merged
    // into one of 5.
    EXPECT_EQ(params->subOrders[1].items, (QList<OrderItemQuantity>{{0, 1}, {8, 1}, {8, 4}}));
}

TEST(SplitFlowStateTest, ReceiversLabelsAndTotals) {
    SplitFlowState withoutPickup({item(1, 1)});
    // With an empty pickup location the receiver falls back to the responsible one, 5, and true
    // selects its Arabic label. An id without a label, such as 44, is shown as "#44".
    withoutPickup.seedReceivers(true, OrderLocationEntity{}, OrderLocationEntity{5, BilingualMessage{"Store", "المتجر"}});
    EXPECT_EQ(withoutPickup.receiver(), 5);
    EXPECT_EQ(withoutPickup.locationLabel(5), QStringLiteral("المتجر"));
    EXPECT_EQ(withoutPickup.locationLabel(44), QStringLiteral("#44"));

    SplitFlowState unnamed({item(1, 1)});
    // Both locations have id 7. The pickup's label wins over "Same", and as the pickup has no name
    // the label carries no brackets.
    unnamed.seedReceivers(false, OrderLocationEntity{7, {}}, OrderLocationEntity{7, BilingualMessage{"Same", {}}});
    EXPECT_EQ(unnamed.receiver(), 7);
    EXPECT_EQ(unnamed.locationLabel(7), QStringLiteral("Guest location"));

    OrderItemEntity priced = item(1, 2);
    priced.rowTotalInclTax = QStringLiteral("10.105");
    OrderItemEntity other = item(2, 1);
    other.rowTotalInclTax = QStringLiteral("0.2");
    SplitFlowState sums({priced, other, item(3, 1)});
    sums.setReceiver(1);
    // The first draft takes the two priced lines, 10.105 + 0.2 = 10.305, shown as 10.31, so the
    // half is rounded up. The third line goes into a draft of its own and stays out of that sum.
    run(sums, {"t0", "t1", "r5", "add", "t2", "r5", "add"});
    // Asserted because the total is optional and is dereferenced on the next line.
    ASSERT_TRUE(sums.draftTotal(0));
    EXPECT_EQ(sums.draftTotal(0)->text(), QStringLiteral("10.31"));
    EXPECT_EQ(sums.draftItemNames(false, 0), QStringLiteral("Item 1، Item 2"));
}

}  // namespace
