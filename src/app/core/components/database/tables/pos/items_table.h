/*
 * Declares the items table as one column list that the row struct, the companion and the table
 * definition share. Most columns are nullable, so code reading an item must expect missing prices,
 * tax rates and codes.
 */
#pragma once

#include "core/components/database/engine/table_macros.h"

namespace db {

// The sellable items with prices, tax rate, codes and stock on hand.
#define VANTO_DB_ITEMS_COLUMNS(X) \
    X(id, "id", Integer, NotNull, none(), "") \
    X(name, "name", Text, NotNull, none(), "") \
    X(sku, "sku", Text, Nullable, none(), "") \
    X(barcode, "barcode", Text, Nullable, none(), "") \
    X(brand, "brand", Text, Nullable, none(), "") \
    X(division, "division", Text, Nullable, none(), "") \
    X(price, "price", Real, Nullable, none(), "") \
    X(costPrice, "cost_price", Real, Nullable, none(), "") \
    X(image, "image", Text, Nullable, none(), "") \
    X(taxPercent, "tax_percent", Real, Nullable, none(), "") \
    X(standardCode, "standard_code", Text, Nullable, none(), "") \
    X(standardCodeType, "standard_code_type", Text, Nullable, none(), "") \
    X(gtin, "gtin", Text, Nullable, none(), "") \
    X(type, "type", Text, NotNull, text("product"), "") \
    X(wasfatyCode, "wasfaty_code", Text, Nullable, none(), "") \
    X(wasfatyGenericCode, "wasfaty_generic_code", Text, Nullable, none(), "") \
    X(genericName, "generic_name", Text, Nullable, none(), "") \
    X(description, "description", Text, Nullable, none(), "") \
    X(slug, "slug", Text, Nullable, none(), "") \
    X(discontinueDate, "discontinue_date", DateTime, Nullable, none(), "") \
    X(isActive, "is_active", Boolean, NotNull, boolean(true), "") \
    X(isAvailableForEcommerce, "is_available_for_ecommerce", Boolean, NotNull, boolean(false), "") \
    X(manufacturerId, "manufacturer_id", Integer, Nullable, none(), "") \
    X(quantity, "quantity", Integer, NotNull, integer(0), "") \
    X(minimumQuantity, "minimum_quantity", Integer, NotNull, integer(0), "") \
    X(createdAt, "created_at", DateTime, Nullable, none(), "") \
    X(updatedAt, "updated_at", DateTime, Nullable, none(), "") \
    X(deletedAt, "deleted_at", DateTime, Nullable, none(), "")

// A null price or taxPercent means no value is stored, which differs from a stored 0. quantity and
// minimumQuantity cannot be null.
struct Item {
    VANTO_DB_ROW(Item, VANTO_DB_ITEMS_COLUMNS)
};

// Slots left absent fall to the column defaults, so set isActive or quantity explicitly when the
// default is not wanted.
struct ItemsCompanion {
    VANTO_DB_COMPANION(ItemsCompanion, Item, VANTO_DB_ITEMS_COLUMNS)

    // The insert form: the required columns as arguments, every other slot absent.
    static ItemsCompanion insert(QString name) {
        // Only the name is required. An item made with insert("Tea") and written as it is gets
        // type "product", is active, is not available for e-commerce, and has quantity and minimum
        // quantity 0, while its price stays null. Set id afterwards if the row must carry a
        // particular one.
        ItemsCompanion values;
        values.name = std::move(name);
        return values;
    }
};

}  // namespace db
