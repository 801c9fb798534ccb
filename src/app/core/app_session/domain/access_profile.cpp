/*
 * Decodes a tenant's solutions and function type from JSON objects, encodes them again and
 * describes them as text. Decoding runs from the outside in: a function type reads its features,
 * which read the shipping methods. Encoding goes through shippingJson and featuresJson, which hold
 * the key names for both toJson and toMap, so a new switch has to be added there, in fromMap and
 * in describe. Errors leave fromMap as JsonReadError, and the caller decides on a fallback.
 */
#include "core/app_session/domain/access_profile.h"

#include <QJsonDocument>

#include "core/helpers/json_read.h"
#include "core/helpers/ordered_json.h"

namespace {

using ordered_json::orNull;

// Keeps the three states apart: an unset switch prints as null, not as false.
QString flag(const std::optional<bool>& value) {
    return value ? (*value ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null");
}

QString compact(const QJsonObject& object) { return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)); }

// An optional JSON object field: the default when missing or null; another type fails.
QJsonObject objectOrEmpty(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    // A missing key and a written null both become the empty object, so a caller can't tell them
    // from an object sent empty.
    if (value.isUndefined() || value.isNull()) return {};
    if (!value.isObject()) throw JsonReadError(QStringLiteral("JSON field \"%1\" is not an object").arg(key).toStdString());
    return value.toObject();
}

// The order of the inserts can matter to the JSON text alone: toMap ends in a QJsonObject, which
// keeps its keys sorted.
OrderedJsonObject shippingJson(const ShippingMethodsAvailability& s) {
    OrderedJsonObject object;
    object.insert(QStringLiteral("store_pickup"), s.storePickup)
        .insert(QStringLiteral("home_delivery"), s.homeDelivery)
        .insert(QStringLiteral("on_site_delivery"), s.onSiteDelivery);
    return object;
}

// Unset switches are inserted too, so the set of keys is the same for any value. Reading a written
// null back gives an unset switch again.
OrderedJsonObject featuresJson(const FunctionTypeFeatures& f) {
    OrderedJsonObject object;
    object.insert(QStringLiteral("has_pin_code"), orNull(f.hasPinCode))
        .insert(QStringLiteral("allow_order_delivery"), orNull(f.allowOrderDelivery))
        .insert(QStringLiteral("pos_enabled"), orNull(f.posEnabled))
        .insert(QStringLiteral("inventory_handling"), orNull(f.inventoryHandling))
        .insert(QStringLiteral("allow_source_location"), orNull(f.allowSourceLocation))
        .insert(QStringLiteral("allow_fulfilling_order"), orNull(f.allowFulfillingOrder));
    // This member is a nested object and not a plain value, so its null is written by hand. On the
    // way back, fromMap sees that null is no object and leaves the member unset.
    if (f.availableShippingMethods) {
        object.insert(QStringLiteral("available_shipping_methods"), shippingJson(*f.availableShippingMethods));
    } else {
        object.insert(QStringLiteral("available_shipping_methods"), QJsonValue(QJsonValue::Null));
    }
    object.insert(QStringLiteral("on_site_delivery_visibility"), orNull(f.onSiteDeliveryVisibility));
    return object;
}

// Meant for text that the encoders here have just produced. There is no error check: text that
// does not parse would give an empty object.
QJsonObject parsed(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

}  // namespace

// The id is required and a missing one throws. The name may be missing or null, but a name of
// another type throws as well.
TenantSolution TenantSolution::fromMap(const QJsonObject& json) {
    return TenantSolution{json_read::requireInt(json, QStringLiteral("id")), objectOrEmpty(json, QStringLiteral("name"))};
}

QJsonObject TenantSolution::toMap() const { return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}}; }

QString TenantSolution::describe() const {
    // The name goes in last, so a percent sign and digit inside its JSON text can't be taken for a
    // placeholder that is still to be filled.
    return QStringLiteral("TenantSolution(id: %1, name: %2)").arg(id).arg(compact(name));
}

ShippingMethodsAvailability ShippingMethodsAvailability::fromMap(const QJsonObject& json) {
    using json_read::boolOr;
    // The values are matched to the members by position, and all three are bool, so a changed
    // order here or in the struct would compile and silently swap them.
    return ShippingMethodsAvailability{boolOr(json, QStringLiteral("store_pickup")),
                                       boolOr(json, QStringLiteral("home_delivery")),
                                       boolOr(json, QStringLiteral("on_site_delivery"))};
}

// Goes through the JSON text to reuse the key list of shippingJson, at the cost of writing and
// parsing it once.
QJsonObject ShippingMethodsAvailability::toMap() const { return parsed(shippingJson(*this).toJson()); }

QString ShippingMethodsAvailability::describe() const {
    // One arg call with several texts replaces all the markers in a single pass, so inserted text
    // is not searched for markers again.
    return QStringLiteral("ShippingMethodsAvailability(storePickup: %1, homeDelivery: %2, onSiteDelivery: %3)")
        .arg(flag(storePickup), flag(homeDelivery), flag(onSiteDelivery));
}

FunctionTypeFeatures FunctionTypeFeatures::fromMap(const QJsonObject& json) {
    using namespace json_read;
    FunctionTypeFeatures features;
    features.hasPinCode = optBool(json, QStringLiteral("has_pin_code"));
    features.allowOrderDelivery = optBool(json, QStringLiteral("allow_order_delivery"));
    features.posEnabled = optBool(json, QStringLiteral("pos_enabled"));
    features.inventoryHandling = optString(json, QStringLiteral("inventory_handling"));
    features.allowSourceLocation = optBool(json, QStringLiteral("allow_source_location"));
    features.allowFulfillingOrder = optBool(json, QStringLiteral("allow_fulfilling_order"));
    const QJsonValue shipping = json.value(QStringLiteral("available_shipping_methods"));
    // More lenient than the label and features fields of FunctionTypeOption: a value that is not
    // an object is ignored here and does not throw.
    if (shipping.isObject()) features.availableShippingMethods = ShippingMethodsAvailability::fromMap(shipping.toObject());
    features.onSiteDeliveryVisibility = optString(json, QStringLiteral("on_site_delivery_visibility"));
    return features;
}

QJsonObject FunctionTypeFeatures::toMap() const { return parsed(featuresJson(*this).toJson()); }

// Unset texts print as null, the same as a text that reads "null", so the result suits reading but
// not decoding.
QString FunctionTypeFeatures::describe() const {
    return QStringLiteral("FunctionTypeFeatures(hasPinCode: %1, allowOrderDelivery: %2, posEnabled: %3, "
                          "inventoryHandling: %4, allowSourceLocation: %5, allowFulfillingOrder: %6, "
                          "availableShippingMethods: %7, onSiteDeliveryVisibility: %8)")
        .arg(flag(hasPinCode), flag(allowOrderDelivery), flag(posEnabled),
             inventoryHandling.value_or(QStringLiteral("null")), flag(allowSourceLocation), flag(allowFulfillingOrder),
             availableShippingMethods ? availableShippingMethods->describe() : QStringLiteral("null"),
             onSiteDeliveryVisibility.value_or(QStringLiteral("null")));
}

// The key alone is required. Without "features" the nested fromMap gets an empty object and leaves
// each switch unset, while a "features" of another type throws.
FunctionTypeOption FunctionTypeOption::fromMap(const QJsonObject& json) {
    FunctionTypeOption option;
    option.key = json_read::requireString(json, QStringLiteral("key"));
    option.label = objectOrEmpty(json, QStringLiteral("label"));
    option.features = FunctionTypeFeatures::fromMap(objectOrEmpty(json, QStringLiteral("features")));
    return option;
}

// Nests featuresJson directly, without a detour through FunctionTypeFeatures::toMap, whose
// QJsonObject would sort the keys.
QByteArray FunctionTypeOption::toJson() const {
    OrderedJsonObject object;
    object.insert(QStringLiteral("key"), key)
        .insert(QStringLiteral("label"), QJsonValue(label))
        .insert(QStringLiteral("features"), featuresJson(features));
    return object.toJson();
}

QJsonObject FunctionTypeOption::toMap() const { return parsed(toJson()); }

QString FunctionTypeOption::describe() const {
    // The label is free JSON text and may contain something like %3; filling all markers in one
    // call keeps it from being replaced by the features.
    return QStringLiteral("FunctionTypeOption(key: %1, label: %2, features: %3)")
        .arg(key, compact(label), features.describe());
}
