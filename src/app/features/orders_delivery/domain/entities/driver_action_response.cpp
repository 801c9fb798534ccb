/*
 * Picks the reply text to show the driver and describes action replies, action results and socket
 * messages as text. The last two hold an order or a sub-order in a variant and visit it, so the
 * kind held supplies its own description.
 */
#include "features/orders_delivery/domain/entities/driver_action_response.h"
#include "features/orders_delivery/domain/entities/delivery_realtime_message.h"

#include <QJsonValue>

#include "core/helpers/describe.h"
#include "core/helpers/optional_hash.h"

namespace delivery {

// A missing, non-text or blank entry falls back to English. The blank test trims, but the text is
// returned untrimmed, and the English fallback is returned even when blank.
QString DriverActionResponse::messageText(bool arabic) const {
    const QJsonValue own = message.value(arabic ? QLatin1String("ar") : QLatin1String("en"));
    if (own.isString() && !own.toString().trimmed().isEmpty()) return own.toString();
    const QJsonValue english = message.value(QLatin1String("en"));
    return english.isString() ? english.toString() : QString();
}

QString DriverActionResponse::describe() const {
    const QJsonObject shown{{QStringLiteral("en"), message.value(QLatin1String("en"))},
                            {QStringLiteral("ar"), message.value(QLatin1String("ar"))}};
    return FieldsText(u"DriverActionResponse")
        .field(u"message", shown)
        .field(u"status", status)
        .field(u"data", data.keys())
        .field(u"httpStatus", httpStatus);
}

// Covers the same four fields as the defaulted equality, since equal replies must hash alike.
size_t qHash(const DriverActionResponse& r, size_t seed) {
    return qHashMulti(seed, r.message, r.status, r.data, qHashOptional(r.httpStatus));
}

QString OrderActionResult::describe() const {
    const QString order = updatedOrder ? std::visit([](const auto& o) { return o.describe(); }, *updatedOrder)
                                       : QStringLiteral("null");
    return QStringLiteral("OrderActionResult(resp: %1, updatedOrder: %2)").arg(resp.describe(), order);
}

QString DeliveryRealtimeMessage::describe() const {
    // All values go in through one arg call, so a percent marker inside an order's text or the
    // type is not replaced in turn.
    return QStringLiteral("DeliveryRealtimeMessage(order: %1, type: %2, isSubOrder: %3, oldStatus: %4, orderWithAction: %5)")
        .arg(std::visit([](const auto& o) { return o.describe(); }, order), type,
             isSubOrder ? QStringLiteral("true") : QStringLiteral("false"), oldStatus,
             orderWithAction ? QStringLiteral("true") : QStringLiteral("false"));
}

}  // namespace delivery
