#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "features/inventory/domain/entities/inventory_item_entity.h"

enum class InventoryActiveFilter { all, active, inactive };

// The three parts of a filter, in this order.
enum class InventoryFilterSlot { active, types, categories };

// The stock filter: the active state and two sets kept in insertion order; equal when the active
// state is equal and the sets hold the same members, whatever their order.
struct InventoryFilter {
    InventoryActiveFilter active = InventoryActiveFilter::all;
    QList<ItemTypeEntity> types;
    QList<InventoryCategoryEntity> categories;

    bool isEmpty() const { return active == InventoryActiveFilter::all && types.isEmpty() && categories.isEmpty(); }
    // The number of chosen conditions.
    int count() const;
    InventoryFilter copyWith(std::optional<InventoryActiveFilter> newActive,
                             std::optional<QList<ItemTypeEntity>> newTypes = std::nullopt,
                             std::optional<QList<InventoryCategoryEntity>> newCategories = std::nullopt) const;
    InventoryFilter cleared(InventoryFilterSlot slot) const;
    InventoryFilter withoutType(const ItemTypeEntity& type) const;
    InventoryFilter withoutCategory(const InventoryCategoryEntity& category) const;
    // "filters[is_active][]=1" or "=0", then "filters[type][]=<id>" per type, then
    // "filters[category_id][]=<id>" per category.
    QStringList toQuerySegments() const;

    bool operator==(const InventoryFilter& other) const;
    QString describe() const;
};
