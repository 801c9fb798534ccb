/*
 * Renders a tender as labelled text, field by field, with two of its values masked.
 */
#include "features/point_of_sale/domain/entities/tender_entity.h"

#include "features/point_of_sale/domain/entities/pos_fields_text.h"

QString TenderEntity::describe() const {
    using namespace pos_text;
    // The leading :: is needed: inside this member, a plain describe finds the member itself,
    // which takes no argument.
    return record(QStringLiteral("TenderEntity"),
                  {{"id", of(id)}, {"method", of(method)}, {"amount", of(amount)}, {"status", ::describe(status)},
                   {"transactionUuid", of(transactionUuid)}, {"approvalCode", masked(approvalCode)},
                   {"cardScheme", of(cardScheme)}, {"receiptData", masked(receiptData)}});
}
