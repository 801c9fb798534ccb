/*
 * Writes a cart line's stored fields as one line of text through the pos_text helpers; the derived
 * amounts, such as gross and tax, are left out.
 */
#include "features/point_of_sale/domain/entities/pos_cart_line_entity.h"

#include "features/point_of_sale/domain/entities/pos_fields_text.h"

QString PosCartLineEntity::describe() const {
    using namespace pos_text;
    return record(QStringLiteral("PosCartLineEntity"),
                  {{"note", of(note)}, {"itemId", of(itemId)}, {"name", of(name)}, {"unitPrice", of(unitPrice)},
                   {"taxRate", of(taxRate)}, {"quantity", of(quantity)}, {"image", of(image)},
                   {"discountPercent", of(discountPercent)}});
}
