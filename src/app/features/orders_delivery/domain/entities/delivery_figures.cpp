#include "features/orders_delivery/domain/entities/delivery_figures.h"

#include <QSet>

namespace delivery {

namespace {

void count(StatusCounts& counts, const QString& status) {
    for (auto& [key, value] : counts)
        if (key == status) {
            ++value;
            return;
        }
    counts.append({status, 1});
}

// Calls `visit` with each order and each sub-order of the list once: a copy met again (by kind
// and id, across both lists) is skipped.
struct OnceEach {
    QSet<qint64> orders;
    QSet<qint64> subOrders;

    explicit OnceEach(qsizetype rows) {
        orders.reserve(rows);
        subOrders.reserve(rows);
    }

    template <class OnOrder, class OnSubOrder>
    void walk(const QList<BaseOrder>& rows, OnOrder onOrder, OnSubOrder onSubOrder) {
        for (const BaseOrder& row : rows) {
            if (const auto* order = std::get_if<Order>(&row)) {
                if (!orders.contains(order->id)) {
                    orders.insert(order->id);
                    onOrder(*order);
                }
                continue;
            }
            for (const SubOrder& sub : std::get<SubGroup>(row).subOrders) {
                if (subOrders.contains(sub.id)) continue;
                subOrders.insert(sub.id);
                onSubOrder(sub);
            }
        }
    }
};

QString countsText(const StatusCounts& counts) {
    QStringList parts;
    for (const auto& [key, value] : counts) parts << key + QStringLiteral(": ") + QString::number(value);
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

}  // namespace

Statistics Statistics::fromLists(const QList<BaseOrder>& withAction, const QList<BaseOrder>& withoutAction) {
    Statistics out;
    OnceEach seen(withAction.size() + withoutAction.size());
    auto tally = [&out](StatusCounts& side) {
        return [&out, &side](const auto& entity) {
            const std::optional<QString>& status = entity.localizedStatus.key();
            if (!status) return;
            count(side, *status);
            count(out.allOrders, *status);
        };
    };
    seen.walk(withAction, tally(out.allOrdersWithAction), tally(out.allOrdersWithAction));
    seen.walk(withoutAction, tally(out.allOrdersWithoutAction), tally(out.allOrdersWithoutAction));
    return out;
}

QString Statistics::describe() const {
    return QStringLiteral("Statistics(allOrdersWithAction: %1, allOrdersWithoutAction: %2, allOrders: %3)")
        .arg(countsText(allOrdersWithAction), countsText(allOrdersWithoutAction), countsText(allOrders));
}

WalletBalance WalletBalance::recomputeFromLists(const QList<BaseOrder>& withAction,
                                                const QList<BaseOrder>& withoutAction) const {
    Money active;
    Money collected;
    OnceEach seen(withAction.size() + withoutAction.size());
    auto add = [&active, &collected](const Order& order) {
        if (!order.isCodOrder()) return;
        const OrderStatus status = order.wireStatus();
        if (status == OrderStatus::holded) return;
        const Money total = order.totalPrice.amount();
        active += total;
        if (status == OrderStatus::complete) collected += total;
    };
    auto skip = [](const SubOrder&) {};
    seen.walk(withAction, add, skip);
    seen.walk(withoutAction, add, skip);
    return WalletBalance{active, collected, inactiveTotal};
}

QString WalletBalance::describe() const {
    return QStringLiteral("WalletBalance(activeTotal: %1, activeCollected: %2, inactiveTotal: %3)")
        .arg(activeTotal.describe(), activeCollected.describe(), inactiveTotal.describe());
}

StatusEntry allStatusEntry() {
    return StatusEntry{{QStringLiteral("en"), QStringLiteral("all")},
                       {QStringLiteral("ar"), QStringLiteral("الكل")},
                       {QStringLiteral("type"), QStringLiteral("with_action")}};
}

QString OrderResponseEntity::describe() const {
    return QStringLiteral("OrderResponseEntity(allOrdersWithoutAction: %1, statistics: %2, statuses: %3, "
                          "allOrdersWithAction: %4, walletBalance: %5)")
        .arg(allOrdersWithoutAction.size())
        .arg(statistics ? statistics->describe() : QStringLiteral("null"))
        .arg(statuses.size())
        .arg(allOrdersWithAction.size())
        .arg(walletBalance.describe());
}

}  // namespace delivery
