/*
 * Chooses the colours of order chips and builds the time flag of an open order. The chip functions
 * map a delivery method, payment method, order kind, item type or tone to a pair from one shared
 * palette, except that item types get a computed hue. flagForOrder takes the first case that fits:
 * a slot that has ended, then the age of an order not yet ready, then the time since its last
 * status change. It reads no clock itself, so the caller must pass a fresh "now" to move the label
 * on.
 */
#include "features/orders_management/view/utils/order_chip_styles.h"

#include <cmath>

#include "core/constant/shipping_method.h"
#include "features/orders_management/view/utils/order_format.h"

// The literals are ARGB and fromRgba keeps the alpha byte, so each needs its leading FF to be
// opaque.
ChipColors ChipColors::blue() { return {QColor::fromRgba(0xFF2F6BFF), QColor::fromRgba(0xFFEAF1FF)}; }
ChipColors ChipColors::sky() { return {QColor::fromRgba(0xFF3B82F6), QColor::fromRgba(0xFFEAF1FF)}; }
ChipColors ChipColors::amber() { return {QColor::fromRgba(0xFFC98A1B), QColor::fromRgba(0xFFFBF3E2)}; }
ChipColors ChipColors::orange() { return {QColor::fromRgba(0xFFE5793B), QColor::fromRgba(0xFFFCEFE6)}; }
ChipColors ChipColors::green() { return {QColor::fromRgba(0xFF2BA55B), QColor::fromRgba(0xFFE7F6ED)}; }
ChipColors ChipColors::red() { return {QColor::fromRgba(0xFFE5484D), QColor::fromRgba(0xFFFDECEC)}; }
ChipColors ChipColors::slate() { return {QColor::fromRgba(0xFF64748B), QColor::fromRgba(0xFFF1F5F9)}; }
ChipColors ChipColors::violet() { return {QColor::fromRgba(0xFF7C3AED), QColor::fromRgba(0xFFF1ECFE)}; }
ChipColors ChipColors::indigo() { return {QColor::fromRgba(0xFF6366F1), QColor::fromRgba(0xFFEEF0FF)}; }

namespace order_chip_styles {
namespace {

// A local time when the text has no zone; none when it does not parse.
std::optional<QDateTime> isoDateTime(const std::optional<QString>& text) {
    const QString trimmed = text.value_or(QString()).trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!parsed.isValid()) return std::nullopt;
    return parsed;
}

}  // namespace

ChipColors deliveryColors(const std::optional<QString>& shippingMethod) {
    // Trimmed before the lookup so that stray spaces do not hide a known method; an absent method
    // stays absent and is not turned into an empty text.
    const std::optional<QString> trimmed = shippingMethod ? std::optional<QString>(shippingMethod->trimmed()) : std::nullopt;
    const ShippingMethod method = ShippingMethod::fromWire(trimmed);
    return method == ShippingMethod::storePickup || method == ShippingMethod::onSiteDelivery ? ChipColors::blue()
                                                                                             : ChipColors::amber();
}

ChipColors paymentColors(const QString& paymentMethod) {
    const QString method = paymentMethod.trimmed();
    // The comparisons are case-sensitive and cover the whole text, so a differently written method
    // ends up indigo.
    if (method == u"Pay At Location") return ChipColors::violet();
    if (method == u"Online Payment" || method == u"External Online Payment" || method == u"Paid with Tamara")
        return ChipColors::green();
    return ChipColors::indigo();
}

ChipColors kindColors(const OrderEntity& order) {
    // The type is tested before the status, so a sub-order stays slate even when it is placed or
    // pending.
    if (order.type == OrderType::subOrder) return ChipColors::slate();
    const OrderStatus status = order.wireStatus();
    return status == OrderStatus::placed || status == OrderStatus::pending ? ChipColors::green() : ChipColors::sky();
}

ChipColors itemTypeColors(const QString& itemType) {
    if (itemType.isEmpty()) return ChipColors::slate();
    // Multiplies the first character's code, wraps it at 360 degrees and scales it to the 0 to 1
    // range that fromHslF expects. "A" (65) gives about 298 degrees, or 0.83, and "B" (66) about
    // 76 degrees, or 0.21, so neighbouring letters land far apart. Upper and lower case have
    // different codes and so different hues.
    const double hue = std::fmod(itemType.at(0).unicode() * 137.508, 360.0) / 360.0;
    // Both colours share the hue; only saturation and lightness differ, which keeps the text dark
    // on a pale fill.
    return {QColor::fromHslF(float(hue), 0.6f, 0.4f), QColor::fromHslF(float(hue), 0.4f, 0.93f)};
}

ChipColors chipColorsForTone(OrderChipTone tone) {
    switch (tone) {
    case OrderChipTone::pending: return ChipColors::amber();
    case OrderChipTone::processing: return ChipColors::orange();
    case OrderChipTone::ready: return ChipColors::blue();
    case OrderChipTone::complete: return ChipColors::green();
    case OrderChipTone::canceled: return ChipColors::red();
    case OrderChipTone::neutral: return ChipColors::slate();
    }
    // Reached only by a value outside the enum, since each tone listed above returns.
    return ChipColors::slate();
}

std::optional<OrderFlag> flagForOrder(bool arabic, const OrderEntity& order, const QDateTime& now) {
    const OrderStatus status = order.wireStatus();
    // Lets only the open statuses through; whatever is not listed, a newly added status included,
    // shows no flag.
    switch (status) {
    case OrderStatus::placed:
    case OrderStatus::pending:
    case OrderStatus::processing:
    case OrderStatus::waitingForAssignment:
    case OrderStatus::readyForPickup:
    case OrderStatus::pickedUp: break;
    default: return std::nullopt;
    }
    if (const MainOrderDetails* main = order.mainDetails()) {
        // Only an order with main details and a readable slot end can be delayed, and it must be
        // past the end, not exactly at it. This test comes first, so lateness replaces the age
        // label: an end 600 seconds ago gives "Delayed 10 min".
        if (const std::optional<QDateTime> end = isoDateTime(main->deliveryTimeSlot.end); end && now > *end) {
            const QString elapsed = order_format::elapsedSince(arabic, end->secsTo(now));
            return OrderFlag{arabic ? QStringLiteral("متأخر ") + elapsed : QStringLiteral("Delayed ") + elapsed,
                             ChipColors::red()};
        }
    }
    // These statuses count from the creation time, so moving from pending to processing does not
    // restart the label.
    if (status == OrderStatus::placed || status == OrderStatus::pending || status == OrderStatus::processing) {
        const QString elapsed = order_format::elapsedSince(arabic, order.createdAt.secsTo(now));
        if (order.type == OrderType::subOrder)
            return OrderFlag{arabic ? QStringLiteral("تم الإنشاء منذ ") + elapsed : QStringLiteral("Placed %1 ago").arg(elapsed),
                             ChipColors::blue()};
        return OrderFlag{arabic ? QStringLiteral("تم الطلب منذ ") + elapsed : QStringLiteral("Ordered %1 ago").arg(elapsed),
                         ChipColors::blue()};
    }
    // The statuses left count from the moment the current one was entered; without that time the
    // creation time stands in, and the label then shows the order's full age.
    const QDateTime since = order.currentStatusEntry && order.currentStatusEntry->changedAt
                                ? *order.currentStatusEntry->changedAt
                                : order.createdAt;
    const QString elapsed = order_format::elapsedSince(arabic, since.secsTo(now));
    if (status == OrderStatus::pickedUp)
        return OrderFlag{arabic ? QStringLiteral("تم الاستلام منذ ") + elapsed : QStringLiteral("Picked up %1 ago").arg(elapsed),
                         ChipColors::green()};
    return OrderFlag{arabic ? QStringLiteral("جاهز منذ ") + elapsed : QStringLiteral("Ready %1 ago").arg(elapsed),
                     ChipColors::amber()};
}

}  // namespace order_chip_styles
