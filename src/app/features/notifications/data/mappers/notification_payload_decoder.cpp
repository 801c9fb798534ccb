/*
 * Decodes a realtime payload in two steps, wire model then entity, and turns a decoding error into
 * a returned text.
 */
#include "features/notifications/data/mappers/notification_payload_decoder.h"

#include "core/helpers/json_read.h"
#include "features/notifications/data/models/notification_entity_mapper.h"

namespace notification_payload_decoder {

// A success may still hold a null reference, namely for an unknown kind, so callers check both.
// Exceptions other than JsonReadError pass through.
std::expected<NotificationRef, QString> notification(const QJsonObject& payload) {
    try {
        return BaseNotificationEntityMapper::toEntity(BaseNotificationMapper::fromMap(payload));
    } catch (const JsonReadError& e) {
        return std::unexpected(QString::fromUtf8(e.what()));
    }
}

}  // namespace notification_payload_decoder
