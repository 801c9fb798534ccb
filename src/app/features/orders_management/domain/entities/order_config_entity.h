#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "core/dynamic_form/models/dynamic_filter_field.h"
#include "core/networking/bilingual_message.h"

// One status the configuration knows, with its label and its tab.
struct OrderStatusDef {
    QString value;  // wire status
    BilingualMessage names;
    QString tabKey;  // orderTabKeyForStatus(value)
    bool operator==(const OrderStatusDef&) const = default;
};

// One status tab of a dataset.
struct OrderTabDef {
    QString key;
    std::optional<BilingualMessage> names;  // only tabs of statuses outside the known keys
    QStringList statuses;                   // empty for "all"
    bool operator==(const OrderTabDef&) const = default;
};

enum class OrderChipTone { pending, processing, ready, complete, canceled, neutral };

// The tenant's description of the orders screen: filter fields and statuses per dataset.
// Never changed once built; copies share one description and compare by it.
class OrderConfigEntity {
public:
    OrderConfigEntity(QList<DynamicFilterField> orderFilters, QList<OrderStatusDef> orderStatuses,
                      QList<DynamicFilterField> subOrderFilters, QList<OrderStatusDef> subOrderStatuses);

    const QList<DynamicFilterField>& orderFilters() const { return d_->orderFilters; }
    const QList<DynamicFilterField>& subOrderFilters() const { return d_->subOrderFilters; }
    const QList<OrderStatusDef>& orderStatuses() const { return d_->orderStatuses; }
    const QList<OrderStatusDef>& subOrderStatuses() const { return d_->subOrderStatuses; }

    // "all", then the known tab keys that have statuses, in their fixed order, then one tab per
    // other status, in configuration order. A status listed twice counts once, at its first place.
    QList<OrderTabDef> tabsFor(bool subOrders) const;
    // The definition of a status of the dataset; the later of two with one value wins.
    std::optional<OrderStatusDef> statusFor(bool subOrders, const QString& status) const;
    // "order", "sub_order", or for any other type both lists, the first field of each key.
    QList<DynamicFilterField> filtersForType(const QString& type) const;

    // The same description, not merely an equal one.
    bool operator==(const OrderConfigEntity& other) const { return d_ == other.d_; }

private:
    struct Data {
        QList<DynamicFilterField> orderFilters;
        QList<DynamicFilterField> subOrderFilters;
        QList<OrderStatusDef> orderStatuses;
        QList<OrderStatusDef> subOrderStatuses;
        QHash<QString, OrderStatusDef> orderStatusByValue;
        QHash<QString, OrderStatusDef> subOrderStatusByValue;
    };
    std::shared_ptr<const Data> d_;
};

// The tone of a status chip, and the tab a status belongs to (the wire text itself for statuses
// outside the known tabs).
OrderChipTone chipToneForStatus(const std::optional<QString>& status);
QString orderTabKeyForStatus(const std::optional<QString>& status);
