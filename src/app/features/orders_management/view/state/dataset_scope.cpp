/*
 * Answers questions about one dataset's state: which list is shown, which order is selected, which
 * key names the query, and how the state reads as text. There are two ways to print filter values:
 * filterValuesText writes them out for queryKey, while describeFilterValues shortens texts for
 * describe.
 */
#include "features/orders_management/view/state/dataset_scope.h"

#include <QJsonArray>
#include <QStringList>

#include "core/helpers/json_read.h"

namespace {

// Recurses into arrays, so a nested array keeps its own brackets inside the outer ones.
QString valueText(const QJsonValue& value) {
    if (!value.isArray()) return json_read::text(value);
    QStringList parts;
    for (const QJsonValue& entry : value.toArray()) parts.append(valueText(entry));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

// A string of three characters gives "<3 chars>" and an array of two gives "[2 values]"; an object
// falls through to the braces.
QString valueShape(const QJsonValue& value) {
    if (value.isArray()) return QStringLiteral("[%1 values]").arg(value.toArray().size());
    if (value.isString()) return describeTyped(value.toString());
    if (value.isDouble() || value.isBool() || value.isNull()) return json_read::text(value);
    return QStringLiteral("{…}");
}

QString optionalInt(const std::optional<int>& value) { return value ? QString::number(*value) : QStringLiteral("null"); }

}  // namespace

QString filterValuesText(const FilterValues& values) {
    QStringList parts;
    for (const auto& [key, value] : values) parts.append(key + QStringLiteral(": ") + valueText(value));
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

QString describeFilterValues(const FilterValues& values) {
    QStringList parts;
    for (const auto& [key, value] : values) parts.append(key + QStringLiteral(": ") + valueShape(value));
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

QString describeTyped(const QString& text) { return QStringLiteral("<%1 chars>").arg(text.size()); }

OrderList DatasetScope::currentList() const { return isQuerying() ? queryList : tabList(activeTab); }

// Without a selected type the id alone decides, so the first order with that id wins even if a
// main order and a sub-order share it. A list that is not loaded counts as holding nothing.
OrderPtr DatasetScope::selectedOrder() const {
    if (!selectedOrderId) return nullptr;
    auto find = [this](const OrderList& list) -> OrderPtr {
        const OrderList::Loaded* loaded = list.asLoaded();
        if (!loaded) return nullptr;
        for (const OrderPtr& order : loaded->items)
            if (order->id == *selectedOrderId && (!selectedOrderType || order->type == *selectedOrderType)) return order;
        return nullptr;
    };
    // The shown list goes first, so its copy is preferred over one held by a tab list.
    if (OrderPtr found = find(currentList())) return found;
    for (const auto& [key, list] : tabLists)
        if (OrderPtr found = find(list)) return found;
    return nullptr;
}

// A search for "ab" without filters gives "q:ab:{}". The filter values are written in full, since
// two queries differing only in a value need different keys.
QString DatasetScope::queryKey() const {
    if (!isQuerying()) return QStringLiteral("base");
    return QStringLiteral("q:") + search + u':' + filterValuesText(filterValues);
}

// The first arg call fills %1 to %9 together; the template's %10 is left for the second call.
QString DatasetScope::describe() const {
    return QStringLiteral(
               "DatasetScope(filterValues: %1, search: %2, activeTab: %3, view: %4, selectedOrderId: %5, "
               "selectedOrderType: %6, tabLists: %7, queryList: %8, counts: %9, action: %10)")
        .arg(describeFilterValues(filterValues), describeTyped(search), activeTab, describeOrderView(view),
             optionalInt(selectedOrderId),
             selectedOrderType ? orderTypeText(*selectedOrderType) : QStringLiteral("null"),
             describeTabLists(tabLists), queryList.describe(), describeTabCounts(counts))
        .arg(action.describe());
}
