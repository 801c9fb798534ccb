/*
 * Describes an order's header row; its lines and tenders live in their own tables and point back
 * to it by id. One column list feeds both the row struct and the companion, so the two cannot
 * drift apart. An order may first be stored under a negative local id and later be replaced by the
 * server's copy under the server's id, so rows that refer to the old id have to be replaced or
 * moved along with it.
 */
#pragma once

#include "core/components/database/engine/table_macros.h"

namespace db {

// The orders of the point of sale: negative ids were recorded here and await the server's copy.
#define VANTO_DB_ORDERS_COLUMNS(X) \
    X(id, "id", Integer, NotNull, none(), "PRIMARY KEY AUTOINCREMENT") \
    X(uuid, "uuid", Text, NotNull, none(), "UNIQUE") \
    X(status, "status", Text, NotNull, none(), "") \
    X(referenceNumber, "reference_number", Text, Nullable, none(), "") \
    X(onlineReferenceNumber, "online_reference_number", Text, Nullable, none(), "") \
    X(magentoReferenceNumber, "magento_reference_number", Text, Nullable, none(), "") \
    X(paymentMethod, "payment_method", Text, Nullable, none(), "") \
    X(shippingCost, "shipping_cost", Real, Nullable, none(), "") \
    X(paymentId, "payment_id", Text, Nullable, none(), "") \
    X(source, "source", Text, Nullable, none(), "") \
    X(placedBy, "placed_by", Text, Nullable, none(), "") \
    X(type, "type", Text, Nullable, none(), "") \
    X(deductibleAmount, "deductible_amount", Real, Nullable, none(), "") \
    X(subtotal, "subtotal", Real, Nullable, none(), "") \
    X(taxableAmount, "taxable_amount", Real, Nullable, none(), "") \
    X(totalPrice, "total_price", Real, Nullable, none(), "") \
    X(totalDue, "total_due", Real, Nullable, none(), "") \
    X(subtotalInclTax, "subtotal_incl_tax", Real, Nullable, none(), "") \
    X(taxAmount, "tax_amount", Real, Nullable, none(), "") \
    X(discountAmount, "discount_amount", Real, Nullable, none(), "") \
    X(note, "note", Text, Nullable, none(), "") \
    X(memberReferenceNumber, "member_reference_number", Text, Nullable, none(), "") \
    X(invoiceFileName, "invoice_file_name", Text, Nullable, none(), "") \
    X(qrcodeFileName, "qrcode_file_name", Text, Nullable, none(), "") \
    X(qrCodeData, "pos_order_qr_code", Text, Nullable, none(), "") \
    X(requestTypeId, "request_type_id", Integer, Nullable, none(), "") \
    X(pendingDuration, "pending_duration", Integer, Nullable, none(), "") \
    X(processingDuration, "processing_duration", Integer, Nullable, none(), "") \
    X(pickingDuration, "picking_duration", Integer, Nullable, none(), "") \
    X(deliveringDuration, "delivering_duration", Integer, Nullable, none(), "") \
    X(completingDuration, "completing_duration", Integer, Nullable, none(), "") \
    X(placableType, "placable_type", Text, Nullable, none(), "") \
    X(placableId, "placable_id", Integer, Nullable, none(), "") \
    X(loyaltyTransactionId, "loyalty_transaction_id", Integer, Nullable, none(), "") \
    X(requestObject, "request_object", Text, Nullable, none(), "") \
    X(sendToPos, "send_to_pos", Boolean, NotNull, boolean(false), "") \
    X(shipmentMethodId, "shipment_method_id", Integer, Nullable, none(), "") \
    X(customerId, "customer_id", Integer, Nullable, none(), "") \
    X(extras, "extras", Text, Nullable, none(), "") \
    X(posSessionId, "pos_session_id", Integer, Nullable, none(), "REFERENCES pos_sessions (id)") \
    X(createdAt, "created_at", DateTime, Nullable, none(), "") \
    X(updatedAt, "updated_at", DateTime, Nullable, none(), "") \
    X(deletedAt, "deleted_at", DateTime, Nullable, none(), "")

// A row as read back. Apart from id, uuid, status and sendToPos, each column is nullable, so
// readers must be ready for orders without totals, customer or session.
struct Order {
    VANTO_DB_ROW(Order, VANTO_DB_ORDERS_COLUMNS)
};

// Used for writes, where an absent slot differs from one set to NULL. SQLite's AUTOINCREMENT does
// not hand out negative ids, so an order recorded on the device must have its id slot set
// explicitly.
struct OrdersCompanion {
    VANTO_DB_COMPANION(OrdersCompanion, Order, VANTO_DB_ORDERS_COLUMNS)

    // The insert form: the required columns as arguments, every other slot absent.
    static OrdersCompanion insert(QString uuid, QString status) {
        // sendToPos is NOT NULL too but has the default false, so it is not asked for. The uuid
        // must be new to the table: a plain insert of a server copy that keeps the local uuid
        // fails while the local row still exists.
        OrdersCompanion values;
        values.uuid = std::move(uuid);
        values.status = std::move(status);
        return values;
    }
};

}  // namespace db
