#pragma once

#include <QList>
#include <QStringList>
#include <optional>

#include "features/orders_management/domain/entities/order_config_entity.h"
#include "features/orders_management/domain/entities/order_response_entity.h"
#include "features/orders_management/view/state/order_list.h"
#include "features/orders_management/view/state/orders_enums.h"

// The kitchen board's tab of the "all" dataset.
inline const QString kKitchenTab = QStringLiteral("processing");

// The six tabs used while no configuration is loaded.
const QList<OrderTabDef>& builtInTabDefs();
// The configuration's tabs of the dataset (sub-orders' for subOrders, main orders' otherwise),
// else the built-in ones.
QList<OrderTabDef> tabDefsFor(const std::optional<OrderConfigEntity>& config, OrderDataset dataset);
// The wire statuses of a tab; empty for "all" and unknown tabs.
QStringList statusesForTab(const QList<OrderTabDef>& defs, const QString& tab);
// Server counts per wire status as badge counts per tab ("all": the total); none for no counts.
std::optional<TabCounts> countsByTab(const std::optional<OrderStatusCounts>& statusCounts,
                                     const QList<OrderTabDef>& defs);
// One entry per key of either map, in first-seen order, holding the sum.
TabCounts mergeCounts(const TabCounts& a, const TabCounts& b);
