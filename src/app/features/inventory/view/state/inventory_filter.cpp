/*
 * Compares, changes and counts stock filters and turns them into query segments. The changing
 * methods return a copy and leave the filter they are called on as it was, so the result has to be
 * applied to take effect.
 */
#include "features/inventory/view/state/inventory_filter.h"

namespace {

// Compares two lists as sets. Both directions are needed: 1 against 1, 2 passes the first loop and
// fails the second. Duplicates do not count, so 1, 1, 2 equals 2, 1.
template <class T>
bool sameMembers(const QList<T>& a, const QList<T>& b) {
    for (const T& each : a)
        if (!b.contains(each)) return false;
    for (const T& each : b)
        if (!a.contains(each)) return false;
    return true;
}

QString activeName(InventoryActiveFilter active) {
    switch (active) {
    case InventoryActiveFilter::all: return QStringLiteral("all");
    case InventoryActiveFilter::active: return QStringLiteral("active");
    case InventoryActiveFilter::inactive: return QStringLiteral("inactive");
    }
    return {};
}

}  // namespace

// The active state adds one unless it is all: inactive with two types and one category gives 4.
int InventoryFilter::count() const {
    return int(types.size()) + (active == InventoryActiveFilter::all ? 0 : 1) + int(categories.size());
}

InventoryFilter InventoryFilter::copyWith(std::optional<InventoryActiveFilter> newActive,
                                          std::optional<QList<ItemTypeEntity>> newTypes,
                                          std::optional<QList<InventoryCategoryEntity>> newCategories) const {
    InventoryFilter copy = *this;
    // An absent argument keeps that part, while an empty list that is given clears it.
    if (newActive) copy.active = *newActive;
    if (newTypes) copy.types = std::move(*newTypes);
    if (newCategories) copy.categories = std::move(*newCategories);
    return copy;
}

InventoryFilter InventoryFilter::cleared(InventoryFilterSlot slot) const {
    InventoryFilter copy = *this;
    switch (slot) {
    case InventoryFilterSlot::active: copy.active = InventoryActiveFilter::all; break;
    case InventoryFilterSlot::types: copy.types.clear(); break;
    case InventoryFilterSlot::categories: copy.categories.clear(); break;
    }
    return copy;
}

InventoryFilter InventoryFilter::withoutType(const ItemTypeEntity& type) const {
    InventoryFilter copy = *this;
    // Removes every equal entry; a type not in the list changes nothing.
    copy.types.removeAll(type);
    return copy;
}

InventoryFilter InventoryFilter::withoutCategory(const InventoryCategoryEntity& category) const {
    InventoryFilter copy = *this;
    copy.categories.removeAll(category);
    return copy;
}

QStringList InventoryFilter::toQuerySegments() const {
    QStringList segments;
    // The state all adds no segment, so an empty filter gives an empty list.
    if (active == InventoryActiveFilter::active) segments.append(QStringLiteral("filters[is_active][]=1"));
    if (active == InventoryActiveFilter::inactive) segments.append(QStringLiteral("filters[is_active][]=0"));
    for (const ItemTypeEntity& type : types) segments.append(QStringLiteral("filters[type][]=%1").arg(type.id));
    for (const InventoryCategoryEntity& category : categories)
        segments.append(QStringLiteral("filters[category_id][]=%1").arg(category.id));
    return segments;
}

bool InventoryFilter::operator==(const InventoryFilter& other) const {
    return active == other.active && sameMembers(types, other.types) && sameMembers(categories, other.categories);
}

QString InventoryFilter::describe() const {
    return QStringLiteral("InventoryFilter(active: %1, types: %2, categories: %3)")
        .arg(activeName(active))
        .arg(types.size())
        .arg(categories.size());
}
