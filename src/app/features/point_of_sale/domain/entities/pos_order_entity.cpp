/*
 * Writes stored orders and their lines as short text. Both methods pick a few fields, so two
 * records that differ elsewhere, say in tax, can print alike though operator== tells them apart.
 * The customer is written by its own describe.
 */
#include "features/point_of_sale/domain/entities/pos_order_entity.h"

#include "features/point_of_sale/domain/entities/pos_fields_text.h"

QString PosOrderEntity::describe() const {
    using namespace pos_text;
    return record(QStringLiteral("PosOrderEntity"),
                  {{"id", of(id)},
                   {"status", of(status)},
                   {"paymentMethod", of(paymentMethod)},
                   {"totalPrice", of(totalPrice)},
                   {"referenceNumber", of(referenceNumber)},
                   {"customer", customer ? customer->describe() : QStringLiteral("null")}});
}

QString PosOrderDetailsEntity::describe() const {
    using namespace pos_text;
    return record(QStringLiteral("PosOrderDetailsEntity"),
                  {{"id", of(id)}, {"itemId", of(itemId)}, {"quantity", of(quantity)}, {"rowTotalInclTax", of(rowTotalInclTax)}});
}
