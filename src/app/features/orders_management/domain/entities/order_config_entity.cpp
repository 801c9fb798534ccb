/*
 * Holds the server's order configuration and answers questions about it: which tabs to show, what
 * a status means and which filters apply. The constructor puts the lists and two lookup tables
 * into one constant shared block, and the member functions only read from it. Two free functions
 * next to it map a status to a tab key and to a chip tone by fixed rules, without using the
 * configuration.
 */
#include "features/orders_management/domain/entities/order_config_entity.h"

#include <QSet>
#include <array>

#include "core/constant/order_status.h"

namespace {

// The order of the keys is the order of the tabs on screen, and a key's position is also its
// bucket's index in tabsFor(). The array sizes there must change together with this one.
const std::array<QString, 7>& knownTabKeys() {
    static const std::array<QString, 7> keys{QStringLiteral("pending"), QStringLiteral("processing"),
                                             QStringLiteral("ready"),   QStringLiteral("delivered"),
                                             QStringLiteral("canceled"), QStringLiteral("na"),
                                             QStringLiteral("issue")};
    return keys;
}

QHash<QString, OrderStatusDef> indexOf(const QList<OrderStatusDef>& statuses) {
    QHash<QString, OrderStatusDef> index;
    index.reserve(statuses.size());
    // insert() replaces an earlier entry, so of two statuses with the same value the last one is
    // found by statusFor().
    for (const OrderStatusDef& status : statuses) index.insert(status.value, status);
    return index;
}

}  // namespace

// The status lists are copied, not moved, because the indexes built in the same initializer still
// read them. The filters are used once and can be moved.
OrderConfigEntity::OrderConfigEntity(QList<DynamicFilterField> orderFilters, QList<OrderStatusDef> orderStatuses,
                                     QList<DynamicFilterField> subOrderFilters, QList<OrderStatusDef> subOrderStatuses)
    : d_(std::make_shared<const Data>(Data{std::move(orderFilters), std::move(subOrderFilters), orderStatuses,
                                           subOrderStatuses, indexOf(orderStatuses), indexOf(subOrderStatuses)})) {}

// Example: "placed" under "pending", "x" under an unknown key and "complete" under "delivered"
// give the tabs all, pending, delivered, x. Known tabs keep their fixed order, and the others
// follow in the order the server listed them.
QList<OrderTabDef> OrderConfigEntity::tabsFor(bool subOrders) const {
    const QList<OrderStatusDef>& statuses = subOrders ? d_->subOrderStatuses : d_->orderStatuses;
    const auto& keys = knownTabKeys();
    // An unset bucket means that no status named this tab, and the tab is then left out.
    std::array<std::optional<QStringList>, 7> buckets;
    QList<OrderTabDef> extras;
    QSet<QString> seen;
    for (const OrderStatusDef& status : statuses) {
        // A repeated value counts once, with its first definition, so a status cannot land in two
        // tabs.
        if (seen.contains(status.value)) continue;
        seen.insert(status.value);
        const auto known = std::find(keys.begin(), keys.end(), status.tabKey);
        if (known != keys.end()) {
            auto& bucket = buckets[static_cast<std::size_t>(known - keys.begin())];
            if (!bucket) bucket = QStringList();
            bucket->append(status.value);
        } else {
            // A status with an unknown tab key gets a tab of its own, keyed by its value and
            // carrying the server's names, since there is no built-in caption to rely on.
            extras.append(OrderTabDef{status.value, status.names, {status.value}});
        }
    }
    // The "all" tab comes first even without any statuses; its empty list stands for no
    // restriction.
    QList<OrderTabDef> tabs{OrderTabDef{QStringLiteral("all"), std::nullopt, {}}};
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (buckets[i]) tabs.append(OrderTabDef{keys[i], std::nullopt, *buckets[i]});
    tabs.append(extras);
    return tabs;
}

std::optional<OrderStatusDef> OrderConfigEntity::statusFor(bool subOrders, const QString& status) const {
    const QHash<QString, OrderStatusDef>& index = subOrders ? d_->subOrderStatusByValue : d_->orderStatusByValue;
    const auto found = index.constFind(status);
    // A status the server did not define gives none, so callers must be ready for it.
    if (found == index.constEnd()) return std::nullopt;
    return *found;
}

QList<DynamicFilterField> OrderConfigEntity::filtersForType(const QString& type) const {
    if (type == u"order") return d_->orderFilters;
    if (type == u"sub_order") return d_->subOrderFilters;
    // Any other type gets both lists merged by key, main-order filters first: keys a, b and b, c
    // give a, b, c, with b in its main-order form.
    QList<DynamicFilterField> all;
    QSet<QString> keys;
    for (const QList<DynamicFilterField>* list : {&d_->orderFilters, &d_->subOrderFilters}) {
        for (const DynamicFilterField& field : *list) {
            if (keys.contains(field.key)) continue;
            keys.insert(field.key);
            all.append(field);
        }
    }
    return all;
}

// The keys returned here must match those in knownTabKeys(). A status outside the listed cases
// gives its own text, the same key tabsFor() uses for a status with a tab of its own, or "" when
// there is no text.
QString orderTabKeyForStatus(const std::optional<QString>& status) {
    switch (OrderStatus::fromWire(status)) {
        case OrderStatus::pending:
        case OrderStatus::waitingForAssignment:
        case OrderStatus::placed: return QStringLiteral("pending");
        case OrderStatus::processing: return QStringLiteral("processing");
        case OrderStatus::readyForPickup: return QStringLiteral("ready");
        case OrderStatus::complete: return QStringLiteral("delivered");
        case OrderStatus::canceled: return QStringLiteral("canceled");
        case OrderStatus::partialUnavailable:
        case OrderStatus::fullUnavailable:
        case OrderStatus::subPending: return QStringLiteral("na");
        case OrderStatus::holded:
        case OrderStatus::missingTimeSlot:
        case OrderStatus::rejected:
        case OrderStatus::issue: return QStringLiteral("issue");
        default: return status.value_or(QString());
    }
}

// The tones are grouped apart from the tabs: waitingForAssignment belongs to the pending tab but
// has the processing tone, and holded is under "issue" yet toned as canceled. A change to one
// switch therefore does not carry over to the other. Statuses not listed are neutral.
OrderChipTone chipToneForStatus(const std::optional<QString>& status) {
    switch (OrderStatus::fromWire(status)) {
        case OrderStatus::pending:
        case OrderStatus::placed:
        case OrderStatus::waitingForApproval:
        case OrderStatus::pendingPayment: return OrderChipTone::pending;
        case OrderStatus::processing:
        case OrderStatus::waitingForAssignment:
        case OrderStatus::sentToPos:
        case OrderStatus::assignment: return OrderChipTone::processing;
        case OrderStatus::readyForPickup:
        case OrderStatus::pickedUp:
        case OrderStatus::onTheWay:
        case OrderStatus::shipped: return OrderChipTone::ready;
        case OrderStatus::complete:
        case OrderStatus::closed: return OrderChipTone::complete;
        case OrderStatus::canceled:
        case OrderStatus::rejected:
        case OrderStatus::refunded:
        case OrderStatus::deleted:
        case OrderStatus::returned:
        case OrderStatus::holded:
        case OrderStatus::missingTimeSlot:
        case OrderStatus::issue:
        case OrderStatus::fullUnavailable:
        case OrderStatus::partialUnavailable:
        case OrderStatus::subPending: return OrderChipTone::canceled;
        default: return OrderChipTone::neutral;
    }
}
