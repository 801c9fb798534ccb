/*
 * Decodes and encodes main orders, sub-orders and the short form of a parent order, and picks the
 * right model when a record may be either of the first two. A main order's read goes down through
 * its items, customer, locations, time slot and sub-orders, handing each nested reader to that
 * part's mapper, and a sub-order does the same for its own items and locations. The encoders
 * mirror this tree key by key. The describe methods build on the encoders but pass the result
 * through describeWithoutOtp, as the encoded form still holds the one-time code.
 */
#include "features/orders_management/data/models/order_models.h"

#include <QJsonArray>

#include "core/helpers/json_model_reader.h"
#include "features/orders_management/data/models/wire_json.h"

using namespace Qt::StringLiterals;
using wire_json::orNull;

namespace {

// Encodes a list in its own order with the given toJson function. An empty list gives an empty
// array, not null, so the result meets the required lists of MainOrderModelMapper::read.
template <class T, class Mapper>
QJsonArray listJson(const QList<T>& list, Mapper toJson) {
    QJsonArray out;
    for (const T& element : list) out.append(toJson(element));
    return out;
}

}  // namespace

// The label names this model in read errors, in the form "OrderBaseModel.order_type: …", so it
// must match the type being decoded.
SubOrderModel SubOrderModelMapper::fromJson(const QJsonObject& json) { return read(JsonModelReader(json, "SubOrderModel")); }

// Identity, status, dates, both locations and the order type are required; what concerns driver,
// waybill, pickup and parent is optional. The order type is stored as received and not compared
// with "sub_order" here; that choice belongs to the callers.
SubOrderModel SubOrderModelMapper::read(const JsonModelReader& r) {
    SubOrderModel m;
    m.id = r.requireInt("sub_order_id"_L1);
    m.status = r.requireText("status"_L1);
    // The bilingual text has no mapper of its own in this code, so its reader carries the label of
    // the model that owns it, unlike the locations below, which carry their own.
    m.localizedStatus = wire_json::bilingual(r.requireModel("localized_status"_L1, "SubOrderModel"));
    m.createdAt = r.requireDateTime("created_at"_L1);
    m.updatedAt = r.requireDateTime("updated_at"_L1);
    m.source = OrderLocationModelMapper::read(r.requireModel("source"_L1, "OrderLocationModel"));
    m.destination = OrderLocationModelMapper::read(r.requireModel("destination"_L1, "OrderLocationModel"));
    m.orderType = r.requireText("order_type"_L1);
    // Unlike in a main order, the items may be absent; the list then stays empty. Encoding such a
    // sub-order writes "items" as an empty array, so the difference between absent and empty is
    // not kept.
    if (auto items = r.optModels("items"_L1, "OrderItemModel", &OrderItemModelMapper::read)) m.items = std::move(*items);
    m.driver = r.optObject("driver"_L1);
    m.pickupConfirmationLink = r.optText("pickup_confirmation_link"_L1);
    m.waybillFileName = r.optText("waybill_file_name"_L1);
    m.waybillFileLink = r.optText("waybill_file_link"_L1);
    m.quantity = r.optInt("quantity"_L1);
    // Kept as raw JSON, because the parent may come in full or in the short form of
    // EmbeddedOrderModel. Its content is not checked here, and it is written back as it was read.
    m.order = r.optObject("order"_L1);
    m.qrData = r.optText("qr_data"_L1);
    return m;
}

// Writes every key that read knows, absent optionals as null. The raw parent order goes out whole,
// including a one-time code if it holds one, so text output belongs to describe.
QJsonObject SubOrderModelMapper::toJson(const SubOrderModel& m) {
    return QJsonObject{{u"sub_order_id"_s, m.id},
                       {u"status"_s, m.status},
                       {u"localized_status"_s, m.localizedStatus.toJson()},
                       {u"created_at"_s, wire_json::dateTime(m.createdAt)},
                       {u"updated_at"_s, wire_json::dateTime(m.updatedAt)},
                       {u"source"_s, OrderLocationModelMapper::toJson(m.source)},
                       {u"destination"_s, OrderLocationModelMapper::toJson(m.destination)},
                       {u"order_type"_s, m.orderType},
                       {u"items"_s, listJson(m.items, &OrderItemModelMapper::toJson)},
                       {u"driver"_s, orNull(m.driver)},
                       {u"pickup_confirmation_link"_s, orNull(m.pickupConfirmationLink)},
                       {u"waybill_file_name"_s, orNull(m.waybillFileName)},
                       {u"waybill_file_link"_s, orNull(m.waybillFileLink)},
                       {u"quantity"_s, orNull(m.quantity)},
                       {u"order"_s, orNull(m.order)},
                       {u"qr_data"_s, orNull(m.qrData)}};
}

// A sub-order has no code field itself, but its raw "order" can be a full main order with an "otp"
// key, which is why the filter is needed here as well.
QString SubOrderModel::describe() const {
    return wire_json::describeWithoutOtp("SubOrderModel", SubOrderModelMapper::toJson(*this));
}

MainOrderModel MainOrderModelMapper::fromJson(const QJsonObject& json) { return read(JsonModelReader(json, "MainOrderModel")); }

// Reads the whole tree of an order. Items, customer, both locations, the time slot and the
// sub-orders must be present, though the lists may be empty and the time slot may have no value in
// any of its fields. As with a sub-order, any text passes as order type.
MainOrderModel MainOrderModelMapper::read(const JsonModelReader& r) {
    MainOrderModel m;
    m.id = r.requireInt("order_id"_L1);
    m.status = r.requireText("status"_L1);
    m.localizedStatus = wire_json::bilingual(r.requireModel("localized_status"_L1, "MainOrderModel"));
    m.createdAt = r.requireDateTime("created_at"_L1);
    m.updatedAt = r.requireDateTime("updated_at"_L1);
    m.items = r.requireModels("items"_L1, "OrderItemModel", &OrderItemModelMapper::read);
    m.customer = CustomerModelMapper::read(r.requireModel("customer"_L1, "CustomerModel"));
    m.responsibleLocation = OrderLocationModelMapper::read(r.requireModel("responsible_location"_L1, "OrderLocationModel"));
    m.pickupLocation = OrderLocationModelMapper::read(r.requireModel("pickup_location"_L1, "OrderLocationModel"));
    // The plain payment and shipping methods may be absent while their localized texts are
    // required, so code that needs something to show can rely on the localized ones.
    m.paymentMethod = r.optText("payment_method"_L1);
    m.localizedPaymentMethod = wire_json::bilingual(r.requireModel("localized_payment_method"_L1, "MainOrderModel"));
    m.localizedShippingMethod = wire_json::bilingual(r.requireModel("localized_shipping_method"_L1, "MainOrderModel"));
    m.shippingMethod = r.optText("shipping_method"_L1);
    m.totalPrice = r.optText("total_price"_L1);
    m.subTotal = r.optText("sub_total"_L1);
    m.discount = r.optText("discount"_L1);
    m.tax = r.optText("tax"_L1);
    m.sendToPos = r.requireBool("send_to_pos"_L1);
    m.invoiceFileLink = r.optText("invoice_file_link"_L1);
    m.deliveryTimeSlot = DeliveryTimeSlotModelMapper::read(r.requireModel("delivery_time_slot"_L1, "DeliveryTimeSlotModel"));
    // Each entry goes through SubOrderModelMapper::read and so brings its own items and locations;
    // the items read above are a separate list, and nothing here compares the two.
    m.subOrders = r.requireModels("sub_orders"_L1, "SubOrderModel", &SubOrderModelMapper::read);
    m.orderType = r.requireText("order_type"_L1);
    m.referenceNumber = r.optText("reference_number"_L1);
    m.otp = r.optInt("otp"_L1);
    m.invoiceFileName = r.optText("invoice_file_name"_L1);
    m.qrData = r.optText("qr_data"_L1);
    m.currentStatusEntry = r.optObject("current_status_entry"_L1);
    m.driver = r.optObject("driver"_L1);
    return m;
}

// This is the complete wire form and includes the customer's code under "otp". Use describe for
// anything meant as text, and keep the keys in step with read.
QJsonObject MainOrderModelMapper::toJson(const MainOrderModel& m) {
    return QJsonObject{{u"order_id"_s, m.id},
                       {u"status"_s, m.status},
                       {u"localized_status"_s, m.localizedStatus.toJson()},
                       {u"created_at"_s, wire_json::dateTime(m.createdAt)},
                       {u"updated_at"_s, wire_json::dateTime(m.updatedAt)},
                       {u"items"_s, listJson(m.items, &OrderItemModelMapper::toJson)},
                       {u"customer"_s, CustomerModelMapper::toJson(m.customer)},
                       {u"responsible_location"_s, OrderLocationModelMapper::toJson(m.responsibleLocation)},
                       {u"pickup_location"_s, OrderLocationModelMapper::toJson(m.pickupLocation)},
                       {u"payment_method"_s, orNull(m.paymentMethod)},
                       {u"localized_payment_method"_s, m.localizedPaymentMethod.toJson()},
                       {u"localized_shipping_method"_s, m.localizedShippingMethod.toJson()},
                       {u"shipping_method"_s, orNull(m.shippingMethod)},
                       {u"total_price"_s, orNull(m.totalPrice)},
                       {u"sub_total"_s, orNull(m.subTotal)},
                       {u"discount"_s, orNull(m.discount)},
                       {u"tax"_s, orNull(m.tax)},
                       {u"send_to_pos"_s, m.sendToPos},
                       {u"invoice_file_link"_s, orNull(m.invoiceFileLink)},
                       {u"delivery_time_slot"_s, DeliveryTimeSlotModelMapper::toJson(m.deliveryTimeSlot)},
                       {u"sub_orders"_s, listJson(m.subOrders, &SubOrderModelMapper::toJson)},
                       {u"order_type"_s, m.orderType},
                       {u"reference_number"_s, orNull(m.referenceNumber)},
                       {u"otp"_s, orNull(m.otp)},
                       {u"invoice_file_name"_s, orNull(m.invoiceFileName)},
                       {u"qr_data"_s, orNull(m.qrData)},
                       {u"current_status_entry"_s, orNull(m.currentStatusEntry)},
                       {u"driver"_s, orNull(m.driver)}};
}

// The encoder above puts the code into the object, so describeWithoutOtp has to stand between it
// and the returned text.
QString MainOrderModel::describe() const {
    return wire_json::describeWithoutOtp("MainOrderModel", MainOrderModelMapper::toJson(*this));
}

// Every field is optional here, since the short form may carry any part of an order. Its
// identifier is under "id", not "order_id" as in a main order, so the two forms cannot be read by
// each other's mapper.
EmbeddedOrderModel EmbeddedOrderModelMapper::fromJson(const QJsonObject& json) {
    const JsonModelReader r(json, "EmbeddedOrderModel");
    EmbeddedOrderModel m;
    m.id = r.optInt("id"_L1);
    m.referenceNumber = r.optText("reference_number"_L1);
    m.status = r.optText("status"_L1);
    m.paymentMethod = r.optText("payment_method"_L1);
    m.localizedPaymentMethod = wire_json::bilingual(r.optObject("localized_payment_method"_L1));
    m.totalPrice = r.optText("total_price"_L1);
    m.quantity = r.optInt("quantity"_L1);
    m.createdAt = r.optDateTime("created_at"_L1);
    m.updatedAt = r.optDateTime("updated_at"_L1);
    // An absent location leaves the field empty, but one that is present must satisfy
    // OrderLocationModelMapper, which requires its name. fromJson is used as optObject yields a
    // plain object, not a reader.
    if (const auto source = r.optObject("source"_L1)) m.source = OrderLocationModelMapper::fromJson(*source);
    if (const auto destination = r.optObject("destination"_L1))
        m.destination = OrderLocationModelMapper::fromJson(*destination);
    m.orderType = r.optText("order_type"_L1);
    return m;
}

// Absent locations become null explicitly, because the location encoder needs a real model to work
// on.
QJsonObject EmbeddedOrderModelMapper::toJson(const EmbeddedOrderModel& m) {
    return QJsonObject{
        {u"id"_s, orNull(m.id)},
        {u"reference_number"_s, orNull(m.referenceNumber)},
        {u"status"_s, orNull(m.status)},
        {u"payment_method"_s, orNull(m.paymentMethod)},
        {u"localized_payment_method"_s, orNull(m.localizedPaymentMethod)},
        {u"total_price"_s, orNull(m.totalPrice)},
        {u"quantity"_s, orNull(m.quantity)},
        {u"created_at"_s, orNull(m.createdAt)},
        {u"updated_at"_s, orNull(m.updatedAt)},
        {u"source"_s, m.source ? QJsonValue(OrderLocationModelMapper::toJson(*m.source)) : QJsonValue()},
        {u"destination"_s, m.destination ? QJsonValue(OrderLocationModelMapper::toJson(*m.destination)) : QJsonValue()},
        {u"order_type"_s, orNull(m.orderType)}};
}

// The comparison is exact and includes the JSON type: "order" gives a main order, "sub_order" a
// sub-order, while "Order", a number or a missing key matches neither and reaches fail.
OrderBaseModel OrderBaseModelMapper::fromJson(const QJsonObject& json) {
    const QJsonValue type = json.value("order_type"_L1);
    if (type == QJsonValue(u"order"_s)) return MainOrderModelMapper::fromJson(json);
    if (type == QJsonValue(u"sub_order"_s)) return SubOrderModelMapper::fromJson(json);
    // This call must raise and not return, as no value follows it.
    JsonModelReader(json, "OrderBaseModel").fail("order_type"_L1, "names no known order model");
}

// The alternative held in the variant picks the encoder, but "order_type" is written from the
// model's own text. A main order built in code with that text left empty would encode, yet
// fromJson above would refuse it.
QJsonObject OrderBaseModelMapper::toJson(const OrderBaseModel& model) {
    if (const auto* main = std::get_if<MainOrderModel>(&model)) return MainOrderModelMapper::toJson(*main);
    // Relies on the variant having just two alternatives. A third would compile here and throw
    // std::bad_variant_access at run time, so it needs its own branch.
    return SubOrderModelMapper::toJson(std::get<SubOrderModel>(model));
}
