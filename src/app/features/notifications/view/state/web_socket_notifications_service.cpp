/*
 * Turns a live socket message into an insert event for the notification lists. The message passes
 * through payload extraction, decoding and the holder lookup in turn, and a failure at any step
 * drops it without touching the lists.
 */
#include "features/notifications/view/state/web_socket_notifications_service.h"

#include "core/services/logging/dev_log.h"
#include "core/services/realtime/realtime_frames.h"
#include "features/notifications/data/mappers/notification_payload_decoder.h"
#include "features/notifications/view/state/notifications_stram_bloc.h"

namespace {
// The channel is created on the first call and reused, which avoids depending on the order of
// static initialisation.
const DevChannelLog& trace() {
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("notifications"));
    return channel;
}
}  // namespace

void web_socket_notifications::handleNotification(const QJsonObject& message, const HolderLookup& holderOf) {
    const std::optional<QJsonObject> payload = realtime_frames::dataText(message);
    if (!payload) return;
    std::expected<NotificationRef, QString> decoded = notification_payload_decoder::notification(*payload);
    if (!decoded) {
        trace()(QStringLiteral("a live notification did not decode: ") + decoded.error());
        return;
    }
    NotificationRef entity = std::move(*decoded);
    // Decoding can succeed and still give no notification; such a message is dropped without a log
    // line.
    if (!entity) return;
    // The lookup itself may be an empty function, and calling one would throw.
    const std::shared_ptr<NotificationsStramBloc> holder = holderOf ? holderOf() : nullptr;
    if (!holder) {
        trace()(QStringLiteral("a live notification dropped: no navigator yet"));
        return;
    }
    holder->add(NotificationsRealTimeUpdate{std::move(entity), true});
}
