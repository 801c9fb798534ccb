/*
 * Converts one order line between its JSON object and OrderItemModel. Decoding runs through read,
 * which pulls each key from a reader and sorts the fields into required and optional ones;
 * fromJson only wraps a plain object in a labelled reader first. The order mappers pass read
 * itself to their list readers, so a line decodes the same alone or nested in an order. toJson
 * goes the other way with the same keys.
 */
#include "features/orders_management/data/models/order_item_model.h"

#include "core/helpers/json_model_reader.h"
#include "features/orders_management/data/models/wire_json.h"

using namespace Qt::StringLiterals;
using wire_json::orNull;

OrderItemModel OrderItemModelMapper::fromJson(const QJsonObject& json) {
    return read(JsonModelReader(json, "OrderItemModel"));
}

// Name and both quantities are required; the rest may be absent and then stay empty optionals, so
// a missing price remains distinct from a price of "0".
OrderItemModel OrderItemModelMapper::read(const JsonModelReader& r) {
    OrderItemModel m;
    m.id = r.optInt("id"_L1);
    m.name = wire_json::bilingual(r.requireModel("name"_L1, "OrderItemModel"));
    m.quantity = r.requireInt("quantity"_L1);
    m.availableQuantity = r.requireInt("available_quantity"_L1);
    m.type = r.optText("type"_L1);
    m.sku = r.optText("sku"_L1);
    m.price = r.optText("price"_L1);
    m.total = r.optText("total"_L1);
    m.parentId = r.optText("parent_id"_L1);
    m.image = r.optText("image"_L1);
    m.imageViewUrl = r.optText("image_view_url"_L1);
    m.standardCode = r.optText("standard_code"_L1);
    m.standardCodeType = r.optText("standard_code_type"_L1);
    m.standardCodeTypeValue = r.optText("standard_code_type_value"_L1);
    m.discountAmount = r.optText("discount_amount"_L1);
    m.priceInclTax = r.optText("price_incl_tax"_L1);
    m.taxableAmount = r.optText("taxable_amount"_L1);
    // The one figure here read as a double; the money amounts stay text, so no binary rounding
    // touches them.
    m.taxPercent = r.optNumber("tax_percent"_L1);
    m.subTotal = r.optText("sub_total"_L1);
    m.rowTotalInclTax = r.optText("row_total_incl_tax"_L1);
    return m;
}

// Absent optionals still get their key, with null as the value. A key renamed here must be renamed
// in read too, or a written line no longer reads back.
QJsonObject OrderItemModelMapper::toJson(const OrderItemModel& m) {
    return QJsonObject{{u"id"_s, orNull(m.id)},
                       {u"name"_s, m.name.toJson()},
                       {u"quantity"_s, m.quantity},
                       {u"available_quantity"_s, m.availableQuantity},
                       {u"type"_s, orNull(m.type)},
                       {u"sku"_s, orNull(m.sku)},
                       {u"price"_s, orNull(m.price)},
                       {u"total"_s, orNull(m.total)},
                       {u"parent_id"_s, orNull(m.parentId)},
                       {u"image"_s, orNull(m.image)},
                       {u"image_view_url"_s, orNull(m.imageViewUrl)},
                       {u"standard_code"_s, orNull(m.standardCode)},
                       {u"standard_code_type"_s, orNull(m.standardCodeType)},
                       {u"standard_code_type_value"_s, orNull(m.standardCodeTypeValue)},
                       {u"discount_amount"_s, orNull(m.discountAmount)},
                       {u"price_incl_tax"_s, orNull(m.priceInclTax)},
                       {u"taxable_amount"_s, orNull(m.taxableAmount)},
                       {u"tax_percent"_s, orNull(m.taxPercent)},
                       {u"sub_total"_s, orNull(m.subTotal)},
                       {u"row_total_incl_tax"_s, orNull(m.rowTotalInclTax)}};
}
