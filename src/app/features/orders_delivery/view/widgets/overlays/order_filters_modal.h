#pragma once

#include <QList>
#include <functional>
#include <memory>

#include "core/dynamic_form/models/dynamic_filter_field.h"
#include "core/dynamic_form/models/filter_values.h"
#include "features/orders_delivery/view/state/orders_delivery_state.h"

class QWidget;

namespace delivery {

// The delivery list's filters over the generic filter sheet: order type, payment method and,
// when the loaded orders give any, destination, responsible location and status. From 920 wide
// a sheet from the start edge at most 460 wide, below it a bottom sheet with a handle. The close
// icon applies nothing; Apply closes and hands the filters to `onApply`.
class OrderFiltersModal {
public:
    struct Inputs {
        OrderFilters filters;
        QList<DeliveryDestinationFilterOption> destinations;
        QList<std::shared_ptr<const ShippingLocation>> responsibleLocations;
        QList<StatusEntry> statuses;
    };
    static void show(QWidget* context, Inputs inputs, std::function<void(const OrderFilters&)> onApply);

    // The sheet's fields, labels in the language asked for.
    static QList<DynamicFilterField> fields(const Inputs& inputs, bool arabic);
    // The pending values of applied filters: an entry for each non-empty set.
    static FilterValues initialValues(const OrderFilters& filters);
    // The filters of pending values; unknown order types and payments are dropped.
    static OrderFilters parse(const FilterValues& values);
    // "name - #id - district" in the language asked for.
    static QString responsibleLocationLabel(const ShippingLocation& location, bool arabic);
};

}  // namespace delivery
