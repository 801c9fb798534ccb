#pragma once

#include <QString>
#include <optional>

#include "core/dynamic_form/models/filter_values.h"
#include "features/orders_management/view/state/operation_flow.h"
#include "features/orders_management/view/state/order_list.h"
#include "features/orders_management/view/state/orders_enums.h"

// The state of one dataset: its tab, search, filters, selection, view, lists, counts and the
// progress of its last order operation.
struct DatasetScope {
    FilterValues filterValues;
    QString search;
    QString activeTab = QStringLiteral("all");
    OrderView view = OrderView::cards;
    std::optional<int> selectedOrderId;
    std::optional<OrderType> selectedOrderType;
    TabLists tabLists;
    OrderList queryList;
    TabCounts counts;
    OperationFlow action;

    // A search text or any filter value is set.
    bool isQuerying() const { return !search.isEmpty() || !filterValues.isEmpty(); }
    // The query list while querying, else the active tab's list (idle when never loaded).
    OrderList currentList() const;
    // The tab's list; idle when never loaded.
    OrderList tabList(const QString& tab) const { return tabLists.value(tab); }
    // The selected order in the current list, else in the tab lists in their order; none when
    // nothing is selected or no loaded list holds it.
    OrderPtr selectedOrder() const;
    // "base" while not querying, else "q:" + search + ":" + the filter values as {key: value}.
    QString queryKey() const;

    // Ids, statuses and sizes only: the search text and filter texts by their lengths.
    QString describe() const;
    bool operator==(const DatasetScope&) const = default;
};

// The filter values as {key: value, key: value}, in insertion order.
QString filterValuesText(const FilterValues& values);
// Keys with the shape of each value, never the value itself.
QString describeFilterValues(const FilterValues& values);
// "<n chars>": a text a user typed, described by its length.
QString describeTyped(const QString& text);
