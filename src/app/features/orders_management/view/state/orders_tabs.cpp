/*
 * Decides which status tabs a dataset has and turns server counts per status into badge counts per
 * tab. The tab definitions come from the configuration or the built-in list, and the same
 * definitions drive both the statuses of a tab and the counting.
 */
#include "features/orders_management/view/state/orders_tabs.h"

const QList<OrderTabDef>& builtInTabDefs() {
    static const QList<OrderTabDef> defs{
        {QStringLiteral("all"), std::nullopt, {}},
        {QStringLiteral("pending"), std::nullopt,
         {QStringLiteral("pending"), QStringLiteral("waiting for assignment"), QStringLiteral("placed")}},
        {QStringLiteral("processing"), std::nullopt, {QStringLiteral("processing")}},
        {QStringLiteral("ready"), std::nullopt, {QStringLiteral("ready for pickup")}},
        {QStringLiteral("delivered"), std::nullopt, {QStringLiteral("complete")}},
        {QStringLiteral("canceled"), std::nullopt, {QStringLiteral("canceled")}},
    };
    return defs;
}

QList<OrderTabDef> tabDefsFor(const std::optional<OrderConfigEntity>& config, OrderDataset dataset) {
    if (!config) return builtInTabDefs();
    return config->tabsFor(dataset == OrderDataset::subOrders);
}

QStringList statusesForTab(const QList<OrderTabDef>& defs, const QString& tab) {
    // Answered before the search, so an "all" tab that lists statuses in its definition still
    // yields none.
    if (tab == u"all") return {};
    for (const OrderTabDef& def : defs)
        if (def.key == tab) return def.statuses;
    return {};
}

std::optional<TabCounts> countsByTab(const std::optional<OrderStatusCounts>& statusCounts,
                                     const QList<OrderTabDef>& defs) {
    if (!statusCounts || statusCounts->isEmpty()) return std::nullopt;
    TabCounts counts;
    // Every tab starts at zero, so a tab without orders still gets a badge count and contains()
    // below recognises the known tabs.
    for (const OrderTabDef& def : defs) counts.set(def.key, 0);
    int total = 0;
    for (auto it = statusCounts->cbegin(); it != statusCounts->cend(); ++it) {
        // Added before the tab is looked up, so a status without a tab still counts in "all". With
        // counts 3 and 2 that both map to "pending" and 4 that maps to no tab, "pending" gets 5
        // and "all" gets 9.
        total += it.value();
        const QString key = orderTabKeyForStatus(it.key());
        if (key != u"all" && counts.contains(key)) counts.set(key, counts.value(key) + it.value());
    }
    counts.set(QStringLiteral("all"), total);
    return counts;
}

TabCounts mergeCounts(const TabCounts& a, const TabCounts& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    TabCounts out;
    for (const auto& [key, value] : a) out.set(key, value + b.value(key));
    // Keys present in both maps were summed above; only those found in b alone are left to add.
    for (const auto& [key, value] : b)
        if (!a.contains(key)) out.set(key, value);
    return out;
}
