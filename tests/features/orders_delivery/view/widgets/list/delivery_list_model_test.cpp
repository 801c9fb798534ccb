/*
 * Checks which signals the list model sends when its rows or its selection change, so that a view
 * repaints no more than it must. Entries are built from orders and sub-order groups, handed to the
 * model, and the signals are counted by spies across the whole test.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/widgets/list/delivery_list_model.h"

namespace {

using namespace delivery;
using namespace delivery_view;
namespace p = driver_payloads;

// Builds rows against one clock, so two rows of a test do not differ merely by the time they were
// made.
struct Rows {
    ManualClock clock;
    Order order(int id, const QString& status = QStringLiteral("on the way")) { return orderOf(p::order(id, status), clock); }
    SubOrder sub(int id, int parent) { return subOrderOf(p::subOrder(id, parent), clock); }
};

TEST(DeliveryListModelTest, AChangedRowInTheSamePlaceChangesThatRowAloneOtherwiseAReset) {
    Rows r;
    const QList<BaseOrder> first{r.order(1), r.order(2), SubGroup{QStringLiteral("ORD-9"), {r.sub(91, 9)}}};
    DeliveryListModel model;
    model.setEntries(DeliveryListModel::entriesOf(first, first, {}));
    ASSERT_EQ(model.rowCount(), 4);  // three cards and the closing space
    EXPECT_EQ(model.cardCount(), 3);
    // The spies are set up after the first setEntries, so filling the empty model is not counted.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // Order 2 in another status at the same instant; the others as they were.
    Order held = std::get<Order>(first[1]);
    held.localizedStatus = LocalizedStatus(p::names(QStringLiteral("holded"), QStringLiteral("معلق")));
    const QList<BaseOrder> second{first[0], held, first[2]};
    model.setEntries(DeliveryListModel::entriesOf(second, second, {}));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(reset.size(), 0);

    model.setEntries(DeliveryListModel::entriesOf(second, second, {}));  // the same rows: nothing
    EXPECT_EQ(changed.size(), 1);

    // The same rows with the first two swapped: a changed order resets the model.
    const QList<BaseOrder> moved{second[1], second[0], second[2]};
    model.setEntries(DeliveryListModel::entriesOf(moved, moved, {}));
    EXPECT_EQ(reset.size(), 1);
}

TEST(DeliveryListModelTest, TheSelectionRepaintsTheRowsItLeavesAndReaches) {
    Rows r;
    const QList<BaseOrder> rows{r.order(1), SubGroup{QStringLiteral("ORD-9"), {r.sub(91, 9), r.sub(92, 9)}}};
    DeliveryListModel model;
    model.setEntries(DeliveryListModel::entriesOf(rows, rows, {}));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Sub-order 92 has no row of its own, so the row of its group, 1, is the one to repaint.
    model.setSelection(DeliverySelection{OrderKind::sub, 92});
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    model.setSelection(DeliverySelection{OrderKind::order, 1});
    // The count runs on from 1: one signal for the row left and one for the row reached.
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(model.rowOf({OrderKind::order, 91}), -1);  // an order and a sub-order of one number are apart
    EXPECT_EQ(model.rowOf({OrderKind::sub, 91}), 1);
}

}  // namespace
