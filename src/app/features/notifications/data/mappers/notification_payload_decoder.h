#pragma once

#include <QJsonObject>
#include <QString>
#include <expected>

#include "features/notifications/domain/entities/base_notification_entity.h"

// The notification of a realtime message, or why it does not decode.
namespace notification_payload_decoder {

std::expected<NotificationRef, QString> notification(const QJsonObject& payload);

}  // namespace notification_payload_decoder
