/*
 * Builds the delivery models from a parsed reply, from the innermost names and addresses up to the
 * whole OrderResponse. The public methods wrap their object in a Fields reader labelled with the
 * model's name, pull out typed values by key, and hand nested objects to the sibling method for
 * that model. Nothing is stored between calls, and a failed read leaves by exception, so no
 * half-filled model reaches the caller.
 */
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "core/helpers/json_convert.h"
#include "core/helpers/json_read.h"
#include "features/orders_delivery/data/models/delivery_models.h"
#include "features/orders_delivery/data/models/wire_fields.h"

namespace delivery {

// The active-orders reply's models read from any parsed object that wire::JsonSource describes (Qt's
// object, or simdjson's straight from the text): the same fields in the same order through the same
// conversions, so every reader gives the same models and fails with the same error.
template <class Json>
struct DeliveryModelReader {
    using Fields = wire::BasicFields<Json>;

    // Braced initialisation evaluates its parts from left to right, so with two bad fields the
    // error is about the one written first. The same holds for the other methods that return a
    // braced model.
    static LocalizedNamesModel localizedNames(const Json& json) {
        const Fields f(json, "LocalizedNamesModel");
        return LocalizedNamesModel{f.text("arabic_name"), f.text("english_name")};
    }

    // The coordinates are independent optionals: one may be present without the other. City and
    // district are required records.
    static AddressModel address(const Json& json) {
        const Fields f(json, "AddressModel");
        return AddressModel{f.optReal("latitude"), f.optReal("longitude"), localizedNames(f.record("city")),
                            localizedNames(f.record("district"))};
    }

    // The name is kept as a JSON object instead of being read into LocalizedNamesModel.
    static ShippingLocationModel shippingLocation(const Json& json) {
        const Fields f(json, "ShippingLocationModel");
        return ShippingLocationModel{f.integer("id"), f.object("name"), address(f.record("address"))};
    }

    // Both ends use the same reader, so a missing id in either one is reported under
    // ShippingLocationModel, without telling pickup from drop-off.
    static ShippingModel shipping(const Json& json) {
        const Fields f(json, "ShippingModel");
        return ShippingModel{shippingLocation(f.record("pickup_location")), shippingLocation(f.record("dropoff_location"))};
    }

    // Start and end stay as the text received; no date or time is parsed here.
    static DeliveryPeriodModel deliveryPeriod(const Json& json) {
        const Fields f(json, "DeliveryPeriodModel");
        return DeliveryPeriodModel{f.text("display"), f.text("start"), f.text("end")};
    }

    static CustomerModel customer(const Json& json) {
        const Fields f(json, "CustomerModel");
        return CustomerModel{f.text("name"), f.text("phone_number")};
    }

    // The user id and the three timestamps may be absent, while the entry's own id and the order
    // id must be there.
    static DetailsModel details(const Json& json) {
        const Fields f(json, "DetailsModel");
        return DetailsModel{f.integer("id"),          f.text("name"),          f.text("changed_by"),
                            f.text("reason"),         f.optInteger("user_id"), f.integer("order_id"),
                            f.optText("changed_at"),  f.optText("updated_at"), f.optText("created_at")};
    }

    // The quantity is read as text, not as a number; only the sku may be absent.
    static ItemModel item(const Json& json) {
        const Fields f(json, "ItemModel");
        return ItemModel{f.integer("id"), f.text("name"), f.optText("sku"), f.text("quantity")};
    }

    // Does not look at the order_type key: baseOrder has already chosen by it, and a direct caller
    // is taken to know the kind.
    static OrderModel order(const Json& json) {
        const Fields f(json, "OrderModel");
        OrderModel m;
        m.referenceNumber = f.text("reference_number");
        m.id = f.integer("id");
        // Goes through textMap, whereas subOrder reads the same key through object, so the two
        // models do not apply the same conversion to it.
        m.localizedStatus = f.textMap("localized_status");
        m.localizedPaymentMethod = f.object("localized_payment_method");
        m.paymentMethod = f.text("payment_method");
        m.customerPaymentMethod = f.optText("customer_payment_method");
        m.shippingMethod = f.text("shipping_method");
        m.totalPrice = f.optText("total_price");
        m.createdAt = f.text("created_at");
        m.updatedAt = f.text("updated_at");
        m.shipping = shipping(f.record("shipping"));
        // Without a period the optional stays empty, and deliveryPeriod, which needs its three
        // texts, is not called.
        if (const auto period = f.optRecord("delivery_period")) m.deliveryPeriod = deliveryPeriod(*period);
        m.customer = customer(f.record("customer"));
        m.latestStatus = details(f.record("latest_status"));
        m.shippingDetailsUpdatedAt = f.text("shipping_details_updated_at");
        // A missing list leaves items empty here, but subOrder requires the key.
        if (const auto items = f.optList("items")) m.items = f.objects("items", *items, &item);
        return m;
    }

    static SubOrderModel subOrder(const Json& json) {
        const Fields f(json, "SubOrderModel");
        SubOrderModel m;
        m.id = f.integer("id");
        m.localizedStatus = f.object("localized_status");
        m.orderReferenceNumber = f.text("order_reference_number");
        m.orderId = f.integer("order_id");
        m.shipping = shipping(f.record("shipping"));
        m.createdAt = f.text("created_at");
        m.updatedAt = f.text("updated_at");
        m.items = f.objects("items", f.list("items"), &item);
        m.shippingDetailsUpdatedAt = f.text("shipping_details_updated_at");
        return m;
    }

    // The group carries only a reference number of its own; ids, shipping and items belong to the
    // sub-orders in it.
    static SubGroupedModel subGrouped(const Json& json) {
        const Fields f(json, "SubGroupedModel");
        SubGroupedModel m;
        m.referenceNumber = f.text("reference_number");
        m.orders = f.objects("orders", f.list("orders"), &subOrder);
        return m;
    }

    // By "order_type"; a missing or other value raises JsonReadError naming BaseOrderModel, the key
    // and the value.
    static BaseOrderModel baseOrder(const Json& json) {
        // Taken raw rather than as text, so that a missing key, a value of another kind and an
        // unknown text can be told apart in the message.
        const QJsonValue type = Fields(json, "BaseOrderModel").raw("order_type");
        if (type == QJsonValue(QStringLiteral("order"))) return order(json);
        if (type == QJsonValue(QStringLiteral("sub"))) return subGrouped(json);
        // An unknown text "return" is reported in quotes, cut to its first 40 characters; a number
        // such as 3 or a null gives "not a text".
        const QString found = type.isUndefined() ? QStringLiteral("missing")
                              : type.isString()  ? u'"' + type.toString().left(40) + u'"'
                                                 : QStringLiteral("not a text");
        throw JsonReadError(QStringLiteral("BaseOrderModel: unknown \"order_type\" value %1").arg(found).toStdString());
    }

    // The three groups are read through countsOf with this method's Fields, so a bad count is
    // reported under StatisticsModel.
    static StatisticsModel statistics(const Json& json) {
        const Fields f(json, "StatisticsModel");
        return StatisticsModel{countsOf(f, "all_orders_with_action"), countsOf(f, "all_orders_without_action"),
                               countsOf(f, "all_orders")};
    }

    static WalletBalanceModel walletBalance(const Json& json) {
        const Fields f(json, "WalletBalanceModel");
        return WalletBalanceModel{f.real("active_total"), f.real("active_collected"), f.real("inactive_total")};
    }

    // Statistics is the only part that may be absent; the two order lists, the wallet balance and
    // the statuses are required. The list without action is read first, so its errors come before
    // those of the other parts.
    static OrderResponse orderResponse(const Json& json) {
        const Fields f(json, "OrderResponse");
        OrderResponse m;
        m.allOrdersWithoutAction =
            f.objectsInSlices("all_orders_without_action", f.list("all_orders_without_action"), &baseOrder);
        m.allOrdersWithAction = f.objectsInSlices("all_orders_with_action", f.list("all_orders_with_action"), &baseOrder);
        if (const auto counts = f.optRecord("statistics")) m.statistics = statistics(*counts);
        m.walletBalance = walletBalance(f.record("wallet_balance"));
        // Each entry is turned into Qt's own object, so the model has the same type whichever
        // parser supplied the reply.
        m.statuses = f.objects("statuses", f.list("statuses"), &Fields::qtObject);
        return m;
    }

private:
    // Counts by status key, in the object's order.
    static StatusCountsModel countsOf(const Fields& fields, const char* key) {
        const QJsonObject counts = fields.object(key);
        StatusCountsModel out;
        out.reserve(counts.size());
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
            // An empty result stands for a null count. The fail call has to throw, because the
            // append below dereferences n.
            const std::optional<qint64> n = json_convert::toInteger(it.value(), fields.name(key));
            if (!n) fields.fail(key, "holds a null count");
            // An object holding "new": 3 and "done": 0 gives two pairs; a zero count is kept as an
            // entry.
            out.append({it.key(), *n});
        }
        return out;
    }
};

}  // namespace delivery
