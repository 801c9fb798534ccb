/*
 * Implements the conversions, text forms and hashes of the delivery models. Reading is passed on
 * to DeliveryModelReader instantiated for Qt's JSON object, so the field rules live there, while
 * the writers here build ordered JSON by hand and call each other for nested models. A key is
 * therefore spelled once in the reader and once in the writer, and a change to a field has to
 * reach both, as well as the describe and qHash functions below.
 */
#include "features/orders_delivery/data/models/delivery_models.h"

#include "core/helpers/describe.h"
#include "core/helpers/optional_hash.h"
#include "features/orders_delivery/data/models/delivery_model_reader.h"

namespace delivery {

using Reader = DeliveryModelReader<QJsonObject>;
using wire::insertIf;

namespace {

// Shared by the two writers that tag their output. The reader's baseOrder spells the same key
// itself, so both places must stay equal.
const QString kOrderType = QStringLiteral("order_type");

// Applies a mapper's toJson to each model, in list order. An empty list gives an empty array, so
// callers still write the key.
template <class Model, class Mapper>
OrderedJsonArray arrayOf(const QList<Model>& models, Mapper toJson) {
    OrderedJsonArray out;
    for (const Model& model : models) out.append(toJson(model));
    return out;
}

// Turns the list of pairs back into one object in the list's order: the pairs (new, 3) and (done,
// 0) become {"new": 3, "done": 0}.
OrderedJsonObject countsJson(const StatusCountsModel& counts) {
    OrderedJsonObject out;
    for (const auto& [key, value] : counts) out.insert(key, QJsonValue(value));
    return out;
}

}  // namespace

LocalizedNamesModel LocalizedNamesModelMapper::fromMap(const QJsonObject& json) { return Reader::localizedNames(json); }
OrderedJsonObject LocalizedNamesModelMapper::toJson(const LocalizedNamesModel& m) {
    OrderedJsonObject out;
    out.insert(QStringLiteral("arabic_name"), m.arabicName);
    out.insert(QStringLiteral("english_name"), m.englishName);
    return out;
}

AddressModel AddressModelMapper::fromMap(const QJsonObject& json) { return Reader::address(json); }
// Each coordinate is left out on its own when it is empty, which the reader accepts; city and
// district are written in any case, because it requires them.
OrderedJsonObject AddressModelMapper::toJson(const AddressModel& m) {
    OrderedJsonObject out;
    insertIf(out, "latitude", m.latitude);
    insertIf(out, "longitude", m.longitude);
    out.insert(QStringLiteral("city"), LocalizedNamesModelMapper::toJson(m.city));
    out.insert(QStringLiteral("district"), LocalizedNamesModelMapper::toJson(m.district));
    return out;
}

ShippingLocationModel ShippingLocationModelMapper::fromMap(const QJsonObject& json) { return Reader::shippingLocation(json); }
OrderedJsonObject ShippingLocationModelMapper::toJson(const ShippingLocationModel& m) {
    OrderedJsonObject out;
    out.insert(QStringLiteral("id"), QJsonValue(m.id));
    // The stored object goes out as it was read, without passing through a names mapper.
    out.insert(QStringLiteral("name"), QJsonValue(m.name));
    out.insert(QStringLiteral("address"), AddressModelMapper::toJson(m.address));
    return out;
}

ShippingModel ShippingModelMapper::fromMap(const QJsonObject& json) { return Reader::shipping(json); }
// Both ends share one writer, so only the key tells pickup from drop-off.
OrderedJsonObject ShippingModelMapper::toJson(const ShippingModel& m) {
    OrderedJsonObject out;
    out.insert(QStringLiteral("pickup_location"), ShippingLocationModelMapper::toJson(m.pickupLocation));
    out.insert(QStringLiteral("dropoff_location"), ShippingLocationModelMapper::toJson(m.dropoffLocation));
    return out;
}

DeliveryPeriodModel DeliveryPeriodModelMapper::fromMap(const QJsonObject& json) { return Reader::deliveryPeriod(json); }
OrderedJsonObject DeliveryPeriodModelMapper::toJson(const DeliveryPeriodModel& m) {
    OrderedJsonObject out;
    out.insert(QStringLiteral("display"), m.display);
    out.insert(QStringLiteral("start"), m.start);
    out.insert(QStringLiteral("end"), m.end);
    return out;
}

CustomerModel CustomerModelMapper::fromMap(const QJsonObject& json) { return Reader::customer(json); }
// Writes the name and phone number in full, unlike describe, so this output should not stand in
// for the text form in a log.
OrderedJsonObject CustomerModelMapper::toJson(const CustomerModel& m) {
    OrderedJsonObject out;
    out.insert(QStringLiteral("name"), m.name);
    out.insert(QStringLiteral("phone_number"), m.phoneNumber);
    return out;
}

DetailsModel DetailsModelMapper::fromMap(const QJsonObject& json) { return Reader::details(json); }
// The four optional fields are dropped when empty, so an entry without a user id has no user_id
// key at all. The reader takes such an object back with the same fields empty.
OrderedJsonObject DetailsModelMapper::toJson(const DetailsModel& m) {
    OrderedJsonObject out;
    out.insert(QStringLiteral("id"), QJsonValue(m.id));
    out.insert(QStringLiteral("name"), m.name);
    out.insert(QStringLiteral("changed_by"), m.changedBy);
    out.insert(QStringLiteral("reason"), m.reason);
    insertIf(out, "user_id", m.userId);
    out.insert(QStringLiteral("order_id"), QJsonValue(m.orderId));
    insertIf(out, "changed_at", m.changedAt);
    insertIf(out, "updated_at", m.updatedAt);
    insertIf(out, "created_at", m.createdAt);
    return out;
}

ItemModel ItemModelMapper::fromMap(const QJsonObject& json) { return Reader::item(json); }
// The quantity is written back as the text it was read as, so no number formatting can alter it.
OrderedJsonObject ItemModelMapper::toJson(const ItemModel& m) {
    OrderedJsonObject out;
    out.insert(QStringLiteral("id"), QJsonValue(m.id));
    out.insert(QStringLiteral("name"), m.name);
    insertIf(out, "sku", m.sku);
    out.insert(QStringLiteral("quantity"), m.quantity);
    return out;
}

OrderModel OrderModelMapper::fromMap(const QJsonObject& json) { return Reader::order(json); }
// Keeps the key order in which the reader takes the fields, and puts the order_type tag last.
OrderedJsonObject OrderModelMapper::toJson(const OrderModel& m) {
    OrderedJsonObject out;
    out.insert(QStringLiteral("reference_number"), m.referenceNumber);
    out.insert(QStringLiteral("id"), QJsonValue(m.id));
    out.insert(QStringLiteral("localized_status"), QJsonValue(m.localizedStatus));
    out.insert(QStringLiteral("localized_payment_method"), QJsonValue(m.localizedPaymentMethod));
    out.insert(QStringLiteral("payment_method"), m.paymentMethod);
    insertIf(out, "customer_payment_method", m.customerPaymentMethod);
    out.insert(QStringLiteral("shipping_method"), m.shippingMethod);
    insertIf(out, "total_price", m.totalPrice);
    out.insert(QStringLiteral("created_at"), m.createdAt);
    out.insert(QStringLiteral("updated_at"), m.updatedAt);
    out.insert(QStringLiteral("shipping"), ShippingModelMapper::toJson(m.shipping));
    // Tested by hand because the value needs its own mapper; dereferencing an empty optional would
    // be undefined behaviour.
    if (m.deliveryPeriod) out.insert(QStringLiteral("delivery_period"), DeliveryPeriodModelMapper::toJson(*m.deliveryPeriod));
    out.insert(QStringLiteral("customer"), CustomerModelMapper::toJson(m.customer));
    out.insert(QStringLiteral("latest_status"), DetailsModelMapper::toJson(m.latestStatus));
    out.insert(QStringLiteral("shipping_details_updated_at"), m.shippingDetailsUpdatedAt);
    // Written even when empty, so an order read without an items key comes out with an empty
    // array; reading that again gives an equal model.
    out.insert(QStringLiteral("items"), arrayOf(m.items, &ItemModelMapper::toJson));
    // The order reader ignores this tag, but baseOrder needs it to choose OrderModel when the
    // object is read back as a list element.
    out.insert(kOrderType, QStringLiteral("order"));
    return out;
}

// Lets code call fromMap on the model type itself; the mapper does the same work.
SubOrderModel SubOrderModel::fromMap(const QJsonObject& json) { return SubOrderModelMapper::fromMap(json); }

SubOrderModel SubOrderModelMapper::fromMap(const QJsonObject& json) { return Reader::subOrder(json); }
// Carries no order_type tag: a sub-order is written inside its group, and the reader finds it
// there by position, not by a tag.
OrderedJsonObject SubOrderModelMapper::toJson(const SubOrderModel& m) {
    OrderedJsonObject out;
    out.insert(QStringLiteral("id"), QJsonValue(m.id));
    out.insert(QStringLiteral("localized_status"), QJsonValue(m.localizedStatus));
    out.insert(QStringLiteral("order_reference_number"), m.orderReferenceNumber);
    out.insert(QStringLiteral("order_id"), QJsonValue(m.orderId));
    out.insert(QStringLiteral("shipping"), ShippingModelMapper::toJson(m.shipping));
    out.insert(QStringLiteral("created_at"), m.createdAt);
    out.insert(QStringLiteral("updated_at"), m.updatedAt);
    // Here the items come before shipping_details_updated_at, the reverse of OrderModel, as in the
    // reader.
    out.insert(QStringLiteral("items"), arrayOf(m.items, &ItemModelMapper::toJson));
    out.insert(QStringLiteral("shipping_details_updated_at"), m.shippingDetailsUpdatedAt);
    return out;
}

SubGroupedModel SubGroupedModelMapper::fromMap(const QJsonObject& json) { return Reader::subGrouped(json); }
OrderedJsonObject SubGroupedModelMapper::toJson(const SubGroupedModel& m) {
    OrderedJsonObject out;
    out.insert(QStringLiteral("reference_number"), m.referenceNumber);
    out.insert(QStringLiteral("orders"), arrayOf(m.orders, &SubOrderModelMapper::toJson));
    // Tags the group, not its members; baseOrder then takes the object back as a SubGroupedModel.
    out.insert(kOrderType, QStringLiteral("sub"));
    return out;
}

BaseOrderModel BaseOrderModelMapper::fromMap(const QJsonObject& json) { return Reader::baseOrder(json); }
// The two alternatives are tried in turn. Whatever is not an OrderModel is taken to be a group, so
// a third alternative added to the variant would compile here and throw std::bad_variant_access at
// run time until it gets its own branch.
OrderedJsonObject BaseOrderModelMapper::toJson(const BaseOrderModel& model) {
    if (const auto* order = std::get_if<OrderModel>(&model)) return OrderModelMapper::toJson(*order);
    return SubGroupedModelMapper::toJson(std::get<SubGroupedModel>(model));
}

StatisticsModel StatisticsModelMapper::fromMap(const QJsonObject& json) { return Reader::statistics(json); }
OrderedJsonObject StatisticsModelMapper::toJson(const StatisticsModel& m) {
    OrderedJsonObject out;
    // Statistics puts the counts with action first, while OrderResponse puts the list without
    // action first; each follows its own reader.
    out.insert(QStringLiteral("all_orders_with_action"), countsJson(m.allOrdersWithAction));
    out.insert(QStringLiteral("all_orders_without_action"), countsJson(m.allOrdersWithoutAction));
    out.insert(QStringLiteral("all_orders"), countsJson(m.allOrders));
    return out;
}

WalletBalanceModel WalletBalanceModelMapper::fromMap(const QJsonObject& json) { return Reader::walletBalance(json); }
OrderedJsonObject WalletBalanceModelMapper::toJson(const WalletBalanceModel& m) {
    OrderedJsonObject out;
    out.insert(QStringLiteral("active_total"), m.activeTotal);
    out.insert(QStringLiteral("active_collected"), m.activeCollected);
    out.insert(QStringLiteral("inactive_total"), m.inactiveTotal);
    return out;
}

// As with SubOrderModel, a shortcut on the model type that ends in the same reader.
OrderResponse OrderResponse::fromMap(const QJsonObject& json) { return OrderResponseMapper::fromMap(json); }

OrderResponse OrderResponseMapper::fromMap(const QJsonObject& json) { return Reader::orderResponse(json); }
OrderedJsonObject OrderResponseMapper::toJson(const OrderResponse& m) {
    OrderedJsonObject out;
    out.insert(QStringLiteral("all_orders_without_action"), arrayOf(m.allOrdersWithoutAction, &BaseOrderModelMapper::toJson));
    out.insert(QStringLiteral("all_orders_with_action"), arrayOf(m.allOrdersWithAction, &BaseOrderModelMapper::toJson));
    // Unlike the optional fields of the nested models, missing statistics are written as an
    // explicit null, so the key is present in either case.
    if (m.statistics) out.insert(QStringLiteral("statistics"), StatisticsModelMapper::toJson(*m.statistics));
    else out.insert(QStringLiteral("statistics"), QJsonValue(QJsonValue::Null));
    out.insert(QStringLiteral("wallet_balance"), WalletBalanceModelMapper::toJson(m.walletBalance));
    // Filled by a plain loop instead of arrayOf, since the entries are already JSON objects and
    // have no mapper; each only needs wrapping as a value.
    OrderedJsonArray statuses;
    for (const QJsonObject& entry : m.statuses) statuses.append(QJsonValue(entry));
    out.insert(QStringLiteral("statuses"), statuses);
    return out;
}

QString LocalizedNamesModel::describe() const {
    return FieldsText(u"LocalizedNamesModel").field(u"arabicName", arabicName).field(u"englishName", englishName);
}
// Equal models must hash equally. The defaulted == compares all members, so hashing those same
// members with one seed keeps the two in step; this holds for the other hashes below as well.
size_t qHash(const LocalizedNamesModel& m, size_t seed) { return qHashMulti(seed, m.arabicName, m.englishName); }

QString AddressModel::describe() const {
    return FieldsText(u"AddressModel")
        .field(u"latitude", latitude)
        .field(u"longitude", longitude)
        .field(u"city", city)
        .field(u"district", district);
}
// Optional coordinates go through qHashOptional, while city and district use the qHash overload
// for names above.
size_t qHash(const AddressModel& m, size_t seed) {
    return qHashMulti(seed, qHashOptional(m.latitude), qHashOptional(m.longitude), m.city, m.district);
}

QString ShippingLocationModel::describe() const {
    return FieldsText(u"ShippingLocationModel").field(u"id", id).field(u"name", name).field(u"address", address);
}
size_t qHash(const ShippingLocationModel& m, size_t seed) { return qHashMulti(seed, m.id, m.name, m.address); }

QString ShippingModel::describe() const {
    return FieldsText(u"ShippingModel").field(u"pickupLocation", pickupLocation).field(u"dropoffLocation", dropoffLocation);
}
// The order of arguments counts in qHashMulti, so a route and its reverse do not hash alike by
// design.
size_t qHash(const ShippingModel& m, size_t seed) { return qHashMulti(seed, m.pickupLocation, m.dropoffLocation); }

QString DeliveryPeriodModel::describe() const {
    return FieldsText(u"DeliveryPeriodModel").field(u"display", display).field(u"start", start).field(u"end", end);
}
size_t qHash(const DeliveryPeriodModel& m, size_t seed) { return qHashMulti(seed, m.display, m.start, m.end); }

// Puts only lengths in the text, so a name of three letters shows up as 3. OrderModel's text
// includes the customer through its field call, so a new personal field added here needs
// lengthOnly as well.
QString CustomerModel::describe() const {
    return FieldsText(u"CustomerModel").lengthOnly(u"name", name).lengthOnly(u"phoneNumber", phoneNumber);
}
// Uses the real texts, not the lengths shown by describe: two customers with names of equal length
// are still different values.
size_t qHash(const CustomerModel& m, size_t seed) { return qHashMulti(seed, m.name, m.phoneNumber); }

QString DetailsModel::describe() const {
    return FieldsText(u"DetailsModel")
        .field(u"id", id)
        .field(u"name", name)
        .field(u"changedBy", changedBy)
        .field(u"reason", reason)
        .field(u"userId", userId)
        .field(u"orderId", orderId)
        .field(u"changedAt", changedAt)
        .field(u"updatedAt", updatedAt)
        .field(u"createdAt", createdAt);
}
// The user id and the three timestamps are optional and are hashed as such; the other members are
// hashed directly.
size_t qHash(const DetailsModel& m, size_t seed) {
    return qHashMulti(seed, m.id, m.name, m.changedBy, m.reason, qHashOptional(m.userId), m.orderId,
                      qHashOptional(m.changedAt), qHashOptional(m.updatedAt), qHashOptional(m.createdAt));
}

QString ItemModel::describe() const {
    return FieldsText(u"ItemModel").field(u"id", id).field(u"name", name).field(u"sku", sku).field(u"quantity", quantity);
}
size_t qHash(const ItemModel& m, size_t seed) { return qHashMulti(seed, m.id, m.name, qHashOptional(m.sku), m.quantity); }

// Lists the fields in their declaration order. The customer is passed as a model, not as separate
// name and phone fields, which keeps its text form in one place.
QString OrderModel::describe() const {
    return FieldsText(u"OrderModel")
        .field(u"referenceNumber", referenceNumber)
        .field(u"id", id)
        .field(u"localizedStatus", localizedStatus)
        .field(u"localizedPaymentMethod", localizedPaymentMethod)
        .field(u"paymentMethod", paymentMethod)
        .field(u"customerPaymentMethod", customerPaymentMethod)
        .field(u"shippingMethod", shippingMethod)
        .field(u"totalPrice", totalPrice)
        .field(u"createdAt", createdAt)
        .field(u"updatedAt", updatedAt)
        .field(u"shipping", shipping)
        .field(u"deliveryPeriod", deliveryPeriod)
        .field(u"customer", customer)
        .field(u"latestStatus", latestStatus)
        .field(u"shippingDetailsUpdatedAt", shippingDetailsUpdatedAt)
        .field(u"items", items);
}
// The payment method chosen by the customer, the total price and the delivery period are optional.
// The period's hash relies on the DeliveryPeriodModel overload, and the items' on the one for
// ItemModel.
size_t qHash(const OrderModel& m, size_t seed) {
    return qHashMulti(seed, m.referenceNumber, m.id, m.localizedStatus, m.localizedPaymentMethod, m.paymentMethod,
                      qHashOptional(m.customerPaymentMethod), m.shippingMethod, qHashOptional(m.totalPrice), m.createdAt,
                      m.updatedAt, m.shipping, qHashOptional(m.deliveryPeriod), m.customer, m.latestStatus,
                      m.shippingDetailsUpdatedAt, m.items);
}

QString SubOrderModel::describe() const {
    return FieldsText(u"SubOrderModel")
        .field(u"id", id)
        .field(u"localizedStatus", localizedStatus)
        .field(u"orderReferenceNumber", orderReferenceNumber)
        .field(u"orderId", orderId)
        .field(u"shipping", shipping)
        .field(u"createdAt", createdAt)
        .field(u"updatedAt", updatedAt)
        .field(u"items", items)
        .field(u"shippingDetailsUpdatedAt", shippingDetailsUpdatedAt);
}
// Has no optional members, so everything is hashed directly; the item list counts in its order, as
// it does for ==.
size_t qHash(const SubOrderModel& m, size_t seed) {
    return qHashMulti(seed, m.id, m.localizedStatus, m.orderReferenceNumber, m.orderId, m.shipping, m.createdAt,
                      m.updatedAt, m.items, m.shippingDetailsUpdatedAt);
}

QString SubGroupedModel::describe() const {
    return FieldsText(u"SubGroupedModel").field(u"referenceNumber", referenceNumber).field(u"orders", orders);
}
// Covers the sub-orders too, so the cost grows with the size of the group.
size_t qHash(const SubGroupedModel& m, size_t seed) { return qHashMulti(seed, m.referenceNumber, m.orders); }

// Mixes in the alternative's index, 0 for an order and 1 for a group, so the kind counts as well
// as the content. Inside the visitor m has its concrete type, which selects that model's own
// overload instead of calling this one again.
size_t qHash(const BaseOrderModel& model, size_t seed) {
    return std::visit([&](const auto& m) { return qHashMulti(seed, model.index(), m); }, model);
}

QString StatisticsModel::describe() const {
    return FieldsText(u"StatisticsModel")
        .field(u"allOrdersWithAction", allOrdersWithAction)
        .field(u"allOrdersWithoutAction", allOrdersWithoutAction)
        .field(u"allOrders", allOrders);
}
// The counts are lists of pairs, so their order matters: the same counts in another order make a
// different model, both for == and for the hash.
size_t qHash(const StatisticsModel& m, size_t seed) {
    return qHashMulti(seed, m.allOrdersWithAction, m.allOrdersWithoutAction, m.allOrders);
}

QString WalletBalanceModel::describe() const {
    return FieldsText(u"WalletBalanceModel")
        .field(u"activeTotal", activeTotal)
        .field(u"activeCollected", activeCollected)
        .field(u"inactiveTotal", inactiveTotal);
}
// Qt hashes 0.0 and -0.0 alike, which matches == treating them as equal.
size_t qHash(const WalletBalanceModel& m, size_t seed) {
    return qHashMulti(seed, m.activeTotal, m.activeCollected, m.inactiveTotal);
}

QString OrderResponse::describe() const {
    return FieldsText(u"OrderResponse")
        .field(u"allOrdersWithoutAction", allOrdersWithoutAction)
        .field(u"allOrdersWithAction", allOrdersWithAction)
        .field(u"statistics", statistics)
        .field(u"walletBalance", walletBalance)
        .field(u"statuses", statuses);
}
// Walks both order lists in full through the BaseOrderModel overload, so hashing a large reply
// touches each order, item and status entry. Only the statistics are optional here.
size_t qHash(const OrderResponse& m, size_t seed) {
    return qHashMulti(seed, m.allOrdersWithoutAction, m.allOrdersWithAction, qHashOptional(m.statistics),
                      m.walletBalance, m.statuses);
}

}  // namespace delivery
