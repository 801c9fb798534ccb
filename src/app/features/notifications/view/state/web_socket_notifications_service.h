#pragma once

#include <QJsonObject>
#include <functional>
#include <memory>

class NotificationsStramBloc;

// The live "notifications" messages: the data object is a notification; one of a known kind goes
// on top of the root's inbox. One that does not decode, of an unknown kind, or that comes while no
// holder can be found (no navigator yet) is dropped.
namespace web_socket_notifications {

using HolderLookup = std::function<std::shared_ptr<NotificationsStramBloc>()>;

void handleNotification(const QJsonObject& message, const HolderLookup& holder);

}  // namespace web_socket_notifications
