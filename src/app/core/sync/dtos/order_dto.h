/*
 * Holds one order between its JSON and the orders table. OrderDtoMapper::fromMap reads the keys in
 * list order into an OrderDto, and toCompanion copies the fields into the slots named on their
 * lines, converting dates, objects and defaults on the way. Only id and status must be present.
 * The remaining fields are optionals, so an amount that was not sent stays distinct from an amount
 * of 0.
 */
#pragma once

#include "core/components/database/tables/all_tables.h"
#include "core/sync/dtos/sync_record.h"

// An order as the change feed delivers it.
#define VANTO_SYNC_ORDER_FIELDS(X)                                                                  \
    X(id, "id", Int, Req, id, AsIs)                                                                 \
    X(uuid, "uuid", Text, Opt, uuid, WhenSent)                                                      \
    X(status, "status", Text, Req, status, AsIs)                                                    \
    X(referenceNumber, "reference_number", Text, Opt, referenceNumber, AsIs)                        \
    X(onlineReferenceNumber, "online_reference_number", Text, Opt, onlineReferenceNumber, AsIs)     \
    X(magentoReferenceNumber, "magento_reference_number", Text, Opt, magentoReferenceNumber, AsIs)  \
    X(paymentMethod, "payment_method", Text, Opt, paymentMethod, AsIs)                              \
    X(shippingCost, "shipping_cost", Real, Opt, shippingCost, AsIs)                                 \
    X(paymentId, "payment_id", Text, Opt, paymentId, AsIs)                                          \
    X(source, "source", Text, Opt, source, AsIs)                                                    \
    X(placedBy, "placed_by", Text, Opt, placedBy, AsIs)                                             \
    X(type, "type", Text, Opt, type, AsIs)                                                          \
    X(deductibleAmount, "deductible_amount", Real, Opt, deductibleAmount, AsIs)                     \
    X(subtotal, "subtotal", Real, Opt, subtotal, AsIs)                                              \
    X(taxableAmount, "taxable_amount", Real, Opt, taxableAmount, AsIs)                              \
    X(totalPrice, "total_price", Real, Opt, totalPrice, AsIs)                                       \
    X(totalDue, "total_due", Real, Opt, totalDue, AsIs)                                             \
    X(subtotalInclTax, "subtotal_incl_tax", Real, Opt, subtotalInclTax, AsIs)                       \
    X(taxAmount, "tax_amount", Real, Opt, taxAmount, AsIs)                                          \
    X(discountAmount, "discount_amount", Real, Opt, discountAmount, AsIs)                           \
    X(note, "note", Text, Opt, note, AsIs)                                                          \
    X(memberReferenceNumber, "member_reference_number", Text, Opt, memberReferenceNumber, AsIs)     \
    X(invoiceFileName, "invoice_file_name", Text, Opt, invoiceFileName, AsIs)                       \
    X(qrcodeFileName, "qrcode_file_name", Text, Opt, qrcodeFileName, AsIs)                          \
    X(requestTypeId, "request_type_id", Int, Opt, requestTypeId, AsIs)                              \
    X(pendingDuration, "pending_duration", Int, Opt, pendingDuration, AsIs)                         \
    X(processingDuration, "processing_duration", Int, Opt, processingDuration, AsIs)                \
    X(pickingDuration, "picking_duration", Int, Opt, pickingDuration, AsIs)                         \
    X(deliveringDuration, "delivering_duration", Int, Opt, deliveringDuration, AsIs)                \
    X(completingDuration, "completing_duration", Int, Opt, completingDuration, AsIs)                \
    X(placableType, "placable_type", Text, Opt, placableType, AsIs)                                 \
    X(placableId, "placable_id", Int, Opt, placableId, AsIs)                                        \
    X(loyaltyTransactionId, "loyalty_transaction_id", Int, Opt, loyaltyTransactionId, AsIs)         \
    X(requestObject, "request_object", Object, Opt, requestObject, JsonOrNull)                      \
    X(sendToPos, "send_to_pos", Bool, Opt, sendToPos, OrFalse)                                      \
    X(shipmentMethodId, "shipment_method_id", Int, Opt, shipmentMethodId, AsIs)                     \
    X(customerId, "customer_id", Int, Opt, customerId, AsIs)                                        \
    X(extras, "extras", Object, Opt, extras, JsonOrNull)                                            \
    X(posSessionId, "pos_session_id", Int, Opt, posSessionId, AsIs)                                 \
    X(posOrderQrCode, "pos_order_qr_code", Text, Opt, qrCodeData, AsIs)                             \
    X(createdAt, "created_at", Text, Opt, createdAt, Date)                                          \
    X(updatedAt, "updated_at", Text, Opt, updatedAt, Date)                                          \
    X(deletedAt, "deleted_at", Text, Opt, deletedAt, Date)

// The companion of this record sets more slots than the keys that were sent: apart from uuid, each
// listed column has its slot assigned, also when its field is empty. An order sent with just id
// and status thus assigns an empty value to totalPrice rather than leaving that slot unset.
struct OrderDto {
    // Field and column names agree except for posOrderQrCode, which goes into qrCodeData.
    // request_object and extras are stored as compact JSON text, or null when absent, and an
    // absent send_to_pos is stored as false. A new line in the list needs a companion slot of the
    // named column, or the Skip conversion.
    VANTO_SYNC_RECORD(OrderDto, VANTO_SYNC_ORDER_FIELDS)

    // Without a sent "uuid" the slot stays unset: the store keeps the stored one or makes one on insert.
    db::OrdersCompanion toCompanion() const;
};

struct OrderDtoMapper {
    // Dates are taken as text here and converted in toCompanion, so decoding alone says nothing
    // about whether created_at, updated_at or deleted_at hold a readable date.
    static OrderDto fromMap(const QJsonObject& map);
    // Works on the record and not on its companion: dates go out as the text that was kept, and
    // request_object and extras as nested objects rather than the JSON text stored in the table.
    static QJsonObject toJson(const OrderDto& dto);
};
