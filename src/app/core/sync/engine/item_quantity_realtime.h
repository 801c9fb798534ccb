#pragma once

#include <QJsonObject>
#include <memory>
#include <optional>

#include "core/helpers/clock.h"
#include "core/services/realtime/web_socket_notification_service.h"
#include "core/sync/dtos/change_entry.h"

class PullEngine;

// The "item-quantity" broadcasts: an "item-quantity-updated" payload becomes an "item_quantity" change
// that the pull engine applies in the background.
namespace item_quantity_realtime {

// The change of one broadcast message, or none when it is not an item-quantity update.
std::optional<ChangeEntry> changeOf(const QJsonObject& message, const Clock& clock);
// Registers the handler, which keeps the pull engine; errors of one message end that message only.
WebSocketNotificationService::HandlerId registerHandler(WebSocketNotificationService& service,
                                                        std::shared_ptr<PullEngine> pullEngine, Clock& clock);

}  // namespace item_quantity_realtime
