/*
 * Gives the driver's orders, sub-orders and their parts their derived values: status, amount,
 * location texts, time left and equality. Status maps, totals and delivery ends are parsed once
 * when the value is made, and later calls read the stored result. Orders and sub-orders share one
 * rule for which statuses leave nothing to do. Texts shown in two languages take a flag that
 * selects Arabic or English.
 */
#include "features/orders_delivery/domain/entities/delivery_order.h"

#include "core/helpers/clock.h"
#include "core/helpers/json_convert.h"

namespace delivery {

namespace {

// Held counts as closed here along with the finished statuses, so hasNoAction is true for a held
// order or sub-order.
bool closedStatus(OrderStatus status) {
    return status == OrderStatus::complete || status == OrderStatus::holded || status == OrderStatus::returned ||
           status == OrderStatus::canceled;
}

}  // namespace

// An empty string still counts as a present key. Numbers and booleans are turned into text, while
// arrays and objects give none.
std::optional<QString> englishStatusOf(const QJsonObject& localized) {
    const QJsonValue en = localized.value(QLatin1String("en"));
    if (en.isUndefined() || en.isNull()) return std::nullopt;
    if (en.isString()) return en.toString();
    if (en.isDouble() || en.isBool()) return json_convert::toText(en, QStringLiteral("en"));
    return std::nullopt;
}

// Each member is built from the one before it, and members are initialised in the order the class
// declares them, so map_, key_ and status_ must stay declared in that order.
LocalizedStatus::LocalizedStatus(QJsonObject map)
    : map_(std::move(map)), key_(englishStatusOf(map_)), status_(OrderStatus::fromWire(key_)) {}

// The amount is parsed from the member because the parameter has been moved from by then; text_
// must therefore stay declared before amount_.
OrderTotal::OrderTotal(QString text) : text_(std::move(text)), amount_(Money::parse(text_).value_or(Money())) {}

// Both names must be set, as each pointer is followed directly.
QString Address::toText(bool arabic) const {
    return city->of(arabic) + QStringLiteral(" — ") + district->of(arabic);
}

QString ShippingLocation::nameIn(bool arabic) const {
    const QJsonValue value = name.value(arabic ? QLatin1String("ar") : QLatin1String("en"));
    return value.isString() ? value.toString() : QString();
}

QString Shipping::sourceText(bool arabic, bool nameOnly) const {
    // The name alone is returned before the address is touched, so this form needs only the
    // location itself.
    if (nameOnly) return pickupName(arabic);
    return pickupName(arabic) + QStringLiteral(", ") + pickupAddress(arabic);
}

// nameOnly wins over showName. With neither set the result is the address alone, whereas
// sourceText then gives name and address.
QString Shipping::destText(bool arabic, bool nameOnly, bool showName) const {
    if (nameOnly) return dropoffName(arabic);
    if (!showName) return dropoffAddress(arabic);
    return dropoffName(arabic) + QStringLiteral(", ") + dropoffAddress(arabic);
}

DeliveryPeriod DeliveryPeriod::of(QString display, QString end) {
    // Parsed before the text is moved into the result below; afterwards it could no longer be
    // read.
    std::optional<QDateTime> at = json_convert::lenientDateTime(end);
    return DeliveryPeriod{std::move(display), std::move(end), std::move(at)};
}

std::chrono::seconds DeliveryPeriod::getDeliveryDifference(const Clock& clock) const {
    if (!endAt) return std::chrono::seconds(0);
    return std::chrono::seconds(clock.now().secsTo(*endAt));
}

QString DeliveryPeriod::formatDuration(const Clock& clock) const { return formatDuration(getDeliveryDifference(clock)); }

// Units before the first non-zero one are left out, later zeros stay: 3605 seconds gives fields 0,
// 1, 0, 5 and the text 1h:0m:5s.
QString DeliveryPeriod::formatDuration(std::chrono::seconds remaining) {
    const qint64 left = remaining.count();
    if (left < 0) return QStringLiteral("00:00:00");
    // Written in place: every card showing a count-down reads it at every paint.
    const qint64 fields[] = {left / 86400, left / 3600 % 24, left / 60 % 60, left % 60};
    const char16_t units[] = {u'd', u'h', u'm', u's'};
    QString out;
    out.reserve(24);
    for (int i = 0; i < 4; ++i) {
        // Seconds are exempt from the skip, so exactly zero seconds left reads 0s rather than an
        // empty text.
        if (out.isEmpty() && fields[i] == 0 && i < 3) continue;
        if (!out.isEmpty()) out += u':';
        char16_t digits[20];
        int n = 0;
        // Digits come out lowest first and are appended in reverse. The test on n gives a zero
        // field its one digit, and 20 places hold any 64-bit count.
        for (qint64 v = fields[i]; n == 0 || v != 0; v /= 10) digits[n++] = char16_t(u'0' + v % 10);
        while (n > 0) out += QChar(digits[--n]);
        out += QChar(units[i]);
    }
    return out;
}

QString Customer::describe() const {
    return QStringLiteral("Customer(name: %1 chars, phoneNumber: %2 chars)").arg(name.size()).arg(phoneNumber.size());
}

bool Order::hasNoAction() const { return closedStatus(wireStatus()); }

bool Order::isOnSiteDelivery() const { return ShippingMethod::fromWire(shippingMethod) == ShippingMethod::onSiteDelivery; }

QString Order::deliveryMethodIcon() const {
    return isOnSiteDelivery() ? QStringLiteral("map-pin") : QStringLiteral("truck-delivery");
}

// Totals compare by their text, so 10 and 10.0 differ. Shared parts and items compare by pointer,
// not by content.
bool Order::operator==(const Order& o) const {
    return referenceNumber == o.referenceNumber && paymentMethod == o.paymentMethod &&
           customerPaymentMethod == o.customerPaymentMethod && shippingMethod == o.shippingMethod &&
           totalPrice == o.totalPrice && createdAt == o.createdAt && updatedAt == o.updatedAt &&
           updatedAtKnown == o.updatedAtKnown && shippingDetailsUpdatedAt == o.shippingDetailsUpdatedAt &&
           shipping == o.shipping && deliveryPeriod == o.deliveryPeriod && customer == o.customer &&
           latestStatus == o.latestStatus && id == o.id && items == o.items;
}

QString Order::describe() const {
    return QStringLiteral("Order(id: %1, referenceNumber: %2, status: %3, customer: %4, items: %5)")
        .arg(id)
        .arg(referenceNumber, statusKey(), customer ? customer->describe() : QStringLiteral("null"))
        .arg(items.size());
}

bool SubOrder::hasNoAction() const { return closedStatus(wireStatus()); }

// The status map takes part here, unlike in Order, so a change of status or label alone makes two
// sub-orders unequal.
bool SubOrder::operator==(const SubOrder& o) const {
    return id == o.id && orderReferenceNumber == o.orderReferenceNumber && orderId == o.orderId &&
           shipping == o.shipping && createdAt == o.createdAt && updatedAt == o.updatedAt &&
           updatedAtKnown == o.updatedAtKnown && items == o.items &&
           shippingDetailsUpdatedAt == o.shippingDetailsUpdatedAt && localizedStatus == o.localizedStatus;
}

QString SubOrder::describe() const {
    return QStringLiteral("SubOrder(id: %1, orderReferenceNumber: %2, status: %3, items: %4)")
        .arg(id)
        .arg(orderReferenceNumber, statusKey().value_or(QStringLiteral("null")))
        .arg(items.size());
}

QString SubGroup::describe() const {
    QStringList ids;
    for (const SubOrder& sub : subOrders) ids << QString::number(sub.id);
    return QStringLiteral("SubGroup(referenceNumber: %1, subOrders: [%2])").arg(referenceNumber, ids.join(u", "));
}

QString referenceNumberOf(const BaseOrder& row) {
    return std::visit([](const auto& value) { return value.referenceNumber; }, row);
}

QString DeliveryShippingMethodLabel::localized(ShippingMethod method, bool arabic) {
    switch (method) {
        case ShippingMethod::homeDelivery:
        case ShippingMethod::shipping: return arabic ? QStringLiteral("توصيل للعميل") : QStringLiteral("Home Delivery");
        case ShippingMethod::storePickup: return arabic ? QStringLiteral("استلام من المتجر") : QStringLiteral(" Store Pickup ");
        case ShippingMethod::onSiteDelivery: return arabic ? QStringLiteral("التوصيل في الموقع") : QStringLiteral("On Site Delivery");
        case ShippingMethod::subOrder: return arabic ? QStringLiteral("طلب فرعي") : QStringLiteral("Sub-Order");
    }
    // Reached only by a method without a case above, which gets an empty label.
    return {};
}

}  // namespace delivery
