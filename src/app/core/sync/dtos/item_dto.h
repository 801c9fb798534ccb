/*
 * Turns the JSON of a catalog item into a typed record and that record into the companion of the
 * items table. One field list drives both steps, so a key, its type and its column stay together
 * on one line. Only the id and the name are required. The category ids are decoded with the rest
 * but take no part in toCompanion, so a caller that links categories must read categoryIds from
 * the record.
 */
#pragma once

#include "core/components/database/tables/all_tables.h"
#include "core/sync/dtos/sync_record.h"

// An item of the catalog as the sync delivers it; its category ids travel beside its companion.
#define VANTO_SYNC_ITEM_FIELDS(X)                                                                       \
    X(id, "id", Int, Req, id, AsIs)                                                                     \
    X(name, "name", Text, Req, name, AsIs)                                                              \
    X(sku, "sku", Text, Opt, sku, AsIs)                                                                 \
    X(barcode, "barcode", Text, Opt, barcode, AsIs)                                                     \
    X(brand, "brand", Text, Opt, brand, AsIs)                                                           \
    X(division, "division", Text, Opt, division, AsIs)                                                  \
    X(price, "price", Real, Opt, price, AsIs)                                                           \
    X(costPrice, "cost_price", Real, Opt, costPrice, AsIs)                                              \
    X(image, "image", Text, Opt, image, AsIs)                                                           \
    X(taxPercent, "tax_percent", Real, Opt, taxPercent, AsIs)                                           \
    X(standardCode, "standard_code", Text, Opt, standardCode, AsIs)                                     \
    X(standardCodeType, "standard_code_type", Text, Opt, standardCodeType, AsIs)                        \
    X(gtin, "gtin", Text, Opt, gtin, AsIs)                                                              \
    X(type, "type", Text, Opt, type, OrProduct)                                                         \
    X(wasfatyCode, "wasfaty_code", Text, Opt, wasfatyCode, AsIs)                                        \
    X(wasfatyGenericCode, "wasfaty_generic_code", Text, Opt, wasfatyGenericCode, AsIs)                  \
    X(genericName, "generic_name", Text, Opt, genericName, AsIs)                                        \
    X(description, "description", Text, Opt, description, AsIs)                                        \
    X(slug, "slug", Text, Opt, slug, AsIs)                                                              \
    X(discontinueDate, "discontinue_date", Text, Opt, discontinueDate, Date)                            \
    X(isActive, "is_active", Bool, Opt, isActive, OrTrue)                                               \
    X(isAvailableForEcommerce, "is_available_for_ecommerce", Bool, Opt, isAvailableForEcommerce, OrFalse) \
    X(manufacturerId, "manufacturer_id", Int, Opt, manufacturerId, AsIs)                                \
    X(createdAt, "created_at", Text, Opt, createdAt, Date)                                              \
    X(updatedAt, "updated_at", Text, Opt, updatedAt, Date)                                              \
    X(deletedAt, "deleted_at", Text, Opt, deletedAt, Date)                                              \
    X(categoryIds, "category_ids", IntList, Opt, id, Skip)

// Defaults are applied in toCompanion, not in decoding: an absent type is stored as product,
// is_active as true and is_available_for_ecommerce as false. A record without a type and one with
// product therefore give the same column value yet compare unequal.
struct ItemDto {
    // categoryIds names id as its column just to fill the macro argument; Skip expands to nothing,
    // so the id slot is written once, from the id field.
    VANTO_SYNC_RECORD(ItemDto, VANTO_SYNC_ITEM_FIELDS)

    // Leaves quantity and minimum_quantity unset.
    db::ItemsCompanion toCompanion() const;
};

struct ItemDtoMapper {
    static ItemDto fromMap(const QJsonObject& map);
    // Writes an empty optional as null, so the output holds a key for each listed field even where
    // the decoded JSON had none.
    static QJsonObject toJson(const ItemDto& dto);
};
