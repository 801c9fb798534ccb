/*
 * Walks the orders once and emits flat rows, comparing each day label only with the one before it.
 */
#include "features/orders_management/view/widgets/list/order_list_entry.h"

#include <optional>

#include "features/orders_management/view/utils/order_format.h"

QList<OrderListEntry> groupOrdersByDay(bool arabic, const QList<OrderPtr>& orders, const QDateTime& now) {
    QList<OrderListEntry> entries;
    entries.reserve(orders.size() + 4);
    std::optional<QString> last;
    for (const OrderPtr& order : orders) {
        // A null order gets neither a card nor a divider.
        if (!order) continue;
        QString label = order_format::orderDayLabel(arabic, order->createdAt, now);
        if (!last || *last != label) {
            // Has to be copied before the next line moves the label away.
            last = label;
            entries.append(DayDividerEntry{std::move(label)});
        }
        entries.append(OrderCardEntry{order});
    }
    return entries;
}
