/*
 * Decodes socket messages about orders and sub-orders and emits them as typed changes. Each ingest
 * method first checks for a listener, then takes the message's data, traces its keys and id,
 * decodes it and emits messagePublished when a change came out. The decoders turn a body they
 * reject, or a standard exception from the mappers, into an empty optional with a trace of the
 * reason, so one unreadable message does not stop the next.
 */
#include "features/orders_delivery/data/services/delivery_realtime_service.h"

#include <QJsonDocument>
#include <QMetaMethod>

#include "core/helpers/json_convert.h"
#include "core/services/logging/dev_log.h"
#include "core/services/realtime/realtime_frames.h"
#include "features/orders_delivery/data/models/delivery_models.h"
#include "features/orders_delivery/data/models/to_entity_extension.h"

namespace delivery {

namespace {

DevChannelLog wsLog() { return DevLog::channel(QStringLiteral("delivery-ws")); }

// A list or object under the key gives an empty text and not an error, so a "type" or "old_status"
// of that kind does not cost the whole message.
QString textOf(const QJsonObject& data, const char* key) {
    const QJsonValue value = data.value(QLatin1String(key));
    if (value.isArray() || value.isObject()) return QString();
    return json_convert::toText(value, QLatin1String(key)).value_or(QString());
}

QString keysOf(const QJsonObject& data) { return u'[' + data.keys().join(QStringLiteral(", ")) + u']'; }

void logAccepted(const char* kind, qint64 id, const QString& type) {
    wsLog()(QStringLiteral("%1 %2 type=%3").arg(QLatin1String(kind)).arg(id).arg(type));
}

}  // namespace

DeliveryRealtimeService::DeliveryRealtimeService(Clock& clock, QObject* parent) : QObject(parent), clock_(clock) {}

bool DeliveryRealtimeService::listened() const {
    // Asks Qt whether anything is connected to the signal at this moment; a listener that connects
    // later does not get the messages dropped before.
    return isSignalConnected(QMetaMethod::fromSignal(&DeliveryRealtimeService::messagePublished));
}

void DeliveryRealtimeService::logFullPayload(const QJsonObject& data, const char* kind) const {
    // Keys and the entity's id only: the body carries the customer's name, phone and address.
    if (!DevLog::enabled) return;
    QString id = QStringLiteral("none");
    // The string_view compares characters, where == on two const char* would compare addresses.
    // Any other kind, such as "sub-order", selects the "sub_order" key.
    const QJsonValue body = data.value(QLatin1String(std::string_view(kind) == "order" ? "order" : "sub_order"));
    const QJsonValue raw = (body.isObject() ? body.toObject() : data).value(QLatin1String("id"));
    // The trace runs before the decoders and outside their try blocks, so an id that cannot be
    // converted has to be caught here or it would escape the ingest call.
    try {
        if (const std::optional<qint64> whole = json_convert::toInteger(raw, QStringLiteral("id"))) id = QString::number(*whole);
    } catch (const std::exception&) {
        id = QStringLiteral("unreadable");
    }
    wsLog()(QStringLiteral("%1 payload keys=%2 id=%3").arg(QLatin1String(kind), keysOf(data), id));
}

std::optional<DeliveryRealtimeMessage> DeliveryRealtimeService::decodeOrder(const QJsonObject& data) const {
    try {
        const QJsonValue order = data.value(QLatin1String("order"));
        if (!order.isObject()) {
            wsLog()(QStringLiteral("order payload DROPPED (no order body) keys=") + keysOf(data));
            return std::nullopt;
        }
        // The two fixed flags fill the places where decodeSubOrder puts true and the
        // order-with-action value.
        DeliveryRealtimeMessage change{toEntity(OrderModelMapper::fromMap(order.toObject()), clock_),
                                       textOf(data, "type"), false, textOf(data, "old_status"), true};
        logAccepted("order", std::get<Order>(change.order).id, change.type);
        return change;
    } catch (const std::exception& error) {
        wsLog()(QStringLiteral("order payload DROPPED"), QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

std::optional<DeliveryRealtimeMessage> DeliveryRealtimeService::decodeSubOrder(const QJsonObject& data) const {
    try {
        // Checked first because an empty data would otherwise pass as its own body below.
        if (data.isEmpty()) {
            wsLog()(QStringLiteral("sub-order payload DROPPED (no data)"));
            return std::nullopt;
        }
        const QJsonValue subOrder = data.value(QLatin1String("sub_order"));
        // A missing or null "sub_order" means data is itself the sub-order; a text, number or list
        // there drops the message.
        const bool ownBody = subOrder.isUndefined() || subOrder.isNull();
        if (!ownBody && !subOrder.isObject()) {
            wsLog()(QStringLiteral("sub-order payload DROPPED (no sub_order body) keys=") + keysOf(data));
            return std::nullopt;
        }
        const QJsonObject body = ownBody ? data : subOrder.toObject();
        // A missing or null flag counts as true and false stays false, while the text "true" or
        // the number 1 drops the message.
        const QJsonValue flag = data.value(QLatin1String("order-with-action"));
        if (!flag.isUndefined() && !flag.isNull() && !flag.isBool()) {
            wsLog()(QStringLiteral("sub-order payload DROPPED (order-with-action is not a flag)"));
            return std::nullopt;
        }
        DeliveryRealtimeMessage change{toEntity(SubOrderModelMapper::fromMap(body), clock_), textOf(data, "type"), true,
                                       textOf(data, "old_status"), flag.isBool() ? flag.toBool() : true};
        logAccepted("sub-order", std::get<SubOrder>(change.order).id, change.type);
        return change;
    } catch (const std::exception& error) {
        wsLog()(QStringLiteral("sub-order payload DROPPED"), QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

void DeliveryRealtimeService::ingestOrder(const QJsonObject& message) {
    if (!listened()) {
        wsLog()(QStringLiteral("order message dropped: no listener"));
        return;
    }
    const QJsonObject data = realtime_frames::data(message);
    logFullPayload(data, "order");
    if (std::optional<DeliveryRealtimeMessage> change = decodeOrder(data)) Q_EMIT messagePublished(*change);
}

void DeliveryRealtimeService::ingestSubOrder(const QJsonObject& message) {
    if (!listened()) {
        wsLog()(QStringLiteral("sub-order message dropped: no listener"));
        return;
    }
    const QJsonObject data = realtime_frames::data(message);
    logFullPayload(data, "sub-order");
    if (std::optional<DeliveryRealtimeMessage> change = decodeSubOrder(data)) Q_EMIT messagePublished(*change);
}

}  // namespace delivery
