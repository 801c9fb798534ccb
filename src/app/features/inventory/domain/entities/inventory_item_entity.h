#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "core/helpers/money.h"
#include "ui_kit/widgets/localized_text_model.h"

// A category with its parent chain, to any depth; compared level by level without recursion.
struct InventoryCategoryEntity {
    qint64 id = 0;
    LocalizedTextModel name;
    std::optional<qint64> parentId;
    std::shared_ptr<const InventoryCategoryEntity> parent;
    bool isActive = true;

    bool operator==(const InventoryCategoryEntity& other) const;
    QString describe() const;
};

// One stock row of the bound location or one item of the source location.
struct InventoryItemEntity {
    qint64 itemId = 0;
    std::optional<qint64> quantity;
    // Price plus its tax, exact (rounded only when shown).
    Money priceWithTax;
    LocalizedTextModel name;
    std::optional<QString> sku;
    Money price;
    std::optional<QString> type;
    std::optional<QString> brand;
    std::optional<InventoryCategoryEntity> category;
    // The tax rate in percent (15 for 15 %), as sent.
    std::optional<Money> taxPercent;
    std::optional<QString> barcode;
    std::optional<QString> image;
    std::optional<LocalizedTextModel> description;
    bool isActive = true;
    std::optional<qint64> minimumQuantity;

    // A copy with another quantity; the price with tax is copied, not computed again.
    InventoryItemEntity copyWith(qint64 newQuantity) const {
        InventoryItemEntity copy = *this;
        copy.quantity = newQuantity;
        return copy;
    }
    bool operator==(const InventoryItemEntity&) const = default;
    QString describe() const;
};

// An item type the stock filter offers.
struct ItemTypeEntity {
    qint64 id = 0;
    LocalizedTextModel name;
    std::optional<QString> value;
    bool operator==(const ItemTypeEntity&) const = default;
};

// The lists the stock filter offers.
struct StockFilterListsEntity {
    QList<ItemTypeEntity> itemTypes;
    QList<InventoryCategoryEntity> itemCategories;
    QList<bool> itemStatuses;  // at most [true, false], true first
    bool operator==(const StockFilterListsEntity&) const = default;
};
