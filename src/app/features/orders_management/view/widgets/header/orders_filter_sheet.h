#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/dynamic_form/models/dynamic_filter_field.h"
#include "core/dynamic_form/models/remote_options.h"
#include "features/orders_management/domain/entities/order_config_entity.h"
#include "features/orders_management/view/state/orders_enums.h"

class Clock;
class DynamicFilterSheet;
class OrdersBloc;
class QWidget;

// The "order_type" selector the "all" dataset's sheet leads with, labelled in the language given.
DynamicFilterField ordersOrderTypeField(bool arabic);
// The sheet's fields for a leading order type: for `all` the configuration's fields of the type
// (the union for none or "all"), for the other datasets their own; none without a configuration.
QList<DynamicFilterField> ordersFilterFieldsFor(const std::optional<OrderConfigEntity>& config, OrderDataset dataset,
                                                const std::optional<QString>& orderType);

// Opens the active dataset's filter sheet over the state holder's current configuration and
// filter values (both fixed while it is open): a side sheet on the start edge, or a bottom sheet
// when compact. Apply closes it and then sends SetFilters with the whole draft. Returns the sheet
// once it is shown.
DynamicFilterSheet* openOrdersFilter(QWidget* context, OrdersBloc& bloc, RemoteOptionsFetcher options, Clock* clock,
                                     bool compact = false);
// The same over the orders page the context stands in (its state holder and option sources);
// none outside an orders page.
DynamicFilterSheet* openOrdersFilter(QWidget* context, bool compact = false);
