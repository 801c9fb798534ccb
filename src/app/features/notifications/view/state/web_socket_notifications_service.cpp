#include "features/notifications/view/state/web_socket_notifications_service.h"

#include "core/helpers/json_read.h"
#include "core/services/logging/dev_log.h"
#include "core/services/realtime/realtime_frames.h"
#include "features/notifications/data/models/notification_entity_mapper.h"
#include "features/notifications/view/state/notifications_stram_bloc.h"

namespace {
const DevChannelLog& trace() {
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("notifications"));
    return channel;
}
}  // namespace

void web_socket_notifications::handleNotification(const QJsonObject& message, const HolderLookup& holderOf) {
    const std::optional<QJsonObject> payload = realtime_frames::dataText(message);
    if (!payload) return;
    NotificationRef entity;
    try {
        entity = BaseNotificationEntityMapper::toEntity(BaseNotificationMapper::fromMap(*payload));
    } catch (const JsonReadError& e) {
        trace()(QStringLiteral("a live notification did not decode: ") + QString::fromUtf8(e.what()));
        return;
    }
    if (!entity) return;
    const std::shared_ptr<NotificationsStramBloc> holder = holderOf ? holderOf() : nullptr;
    if (!holder) {
        trace()(QStringLiteral("a live notification dropped: no navigator yet"));
        return;
    }
    holder->add(NotificationsRealTimeUpdate{std::move(entity), true});
}
