/*
 * Maps shipping methods to the server's wire texts and to a kind of fulfilment. As the enum value
 * indexes the row table, wire, fulfillment and describe are plain lookups, while fromWire searches
 * the rows in order.
 */
#include "core/constant/shipping_method.h"

namespace {

struct Row {
    const char16_t* name;
    const char16_t* wire;
    Fulfillment fulfillment;
};

// Rows must follow the order of the enum. Several methods may share a fulfilment, so it does not
// lead back to one method.
constexpr std::array<Row, ShippingMethod::count> rows = {{
    {u"homeDelivery", u"Home Delivery", Fulfillment::delivery},
    {u"storePickup", u"Store Pickup", Fulfillment::pickup},
    {u"onSiteDelivery", u"On Site Delivery", Fulfillment::onSite},
    {u"shipping", u"Shipping", Fulfillment::delivery},
    {u"subOrder", u"Sub", Fulfillment::delivery},
}};

}  // namespace

const std::array<ShippingMethod, ShippingMethod::count>& ShippingMethod::values() {
    static const std::array<ShippingMethod, count> all = {homeDelivery, storePickup, onSiteDelivery, shipping,
                                                          subOrder};
    return all;
}

ShippingMethod ShippingMethod::fromWire(const std::optional<QString>& text) {
    // The view avoids building a QString for each row. Letter case and blanks count: "Store
    // Pickup" matches, "store pickup" ends as homeDelivery.
    if (text)  // compared in place: the cards ask at every paint
        for (ShippingMethod method : values())
            if (QStringView(rows[method.value_].wire) == *text) return method;
    return homeDelivery;
}

QString ShippingMethod::wire() const { return QString::fromUtf16(rows[value_].wire); }
Fulfillment ShippingMethod::fulfillment() const { return rows[value_].fulfillment; }
QString ShippingMethod::describe() const {
    return QStringLiteral("ShippingMethod.") + QString::fromUtf16(rows[value_].name);
}
