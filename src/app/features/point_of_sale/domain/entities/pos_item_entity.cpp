/*
 * Writes a catalog item's stored fields as text, in the order they are declared; an unset optional
 * prints as null, which keeps unset stock apart from a stock of 0.
 */
#include "features/point_of_sale/domain/entities/pos_item_entity.h"

#include "features/point_of_sale/domain/entities/pos_fields_text.h"

QString PosItemEntity::describe() const {
    using namespace pos_text;
    return record(QStringLiteral("PosItemEntity"),
                  {{"id", of(id)}, {"name", of(name)}, {"price", of(price)}, {"description", of(description)},
                   {"sku", of(sku)}, {"barcode", of(barcode)}, {"image", of(image)}, {"taxPercent", of(taxPercent)},
                   {"costPrice", of(costPrice)}, {"isActive", of(isActive)}, {"stock", of(stock)}});
}
