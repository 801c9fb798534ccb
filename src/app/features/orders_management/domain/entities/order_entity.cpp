/*
 * Reads facts from an order that its plain fields leave implicit: when its status began, whether a
 * driver is set and whether it is delivered on site.
 */
#include "features/orders_management/domain/entities/order_entity.h"

#include "core/constant/shipping_method.h"
#include "core/helpers/json_read.h"

std::optional<StatusEntry> StatusEntry::fromMap(const std::optional<QJsonObject>& map) {
    if (!map) return std::nullopt;
    const QJsonValue changedAt = map->value(QLatin1String("changed_at"));
    // A missing or null value becomes empty text, which parses to an invalid date-time, so the
    // entry still exists and only its time is none.
    const QString text = changedAt.isUndefined() || changedAt.isNull() ? QString() : json_read::text(changedAt);
    const QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    return StatusEntry{parsed.isValid() ? std::optional<QDateTime>(parsed) : std::nullopt};
}

bool SubOrderDetails::isDriverAssigned() const {
    if (!driver) return false;
    const QJsonValue name = driver->value(QLatin1String("name"));
    if (name.isString()) return !name.toString().isEmpty();
    if (name.isObject()) {
        const QJsonObject names = name.toObject();
        return !messageEntry(names, QStringLiteral("en")).value_or(QString()).isEmpty() ||
               !messageEntry(names, QStringLiteral("ar")).value_or(QString()).isEmpty();
    }
    // A missing name, or one of another JSON kind such as a number, counts as no driver.
    return false;
}

bool OrderEntity::isOnSiteDel() const {
    // Null for a sub-order, so the test below stops before a shipping method is read.
    const MainOrderDetails* main = mainDetails();
    return main && ShippingMethod::fromWire(main->shippingMethod) == ShippingMethod::onSiteDelivery;
}

QString OrderEntity::describe() const {
    return QStringLiteral("OrderEntity(id: %1, type: %2, status: %3, items: %4, isFull: %5)")
        .arg(id)
        .arg(type == OrderType::order ? QStringLiteral("order") : QStringLiteral("subOrder"), status)
        .arg(items.size())
        .arg(isFull ? QStringLiteral("true") : QStringLiteral("false"));
}
