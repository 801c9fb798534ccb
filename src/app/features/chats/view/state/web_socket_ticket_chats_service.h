#pragma once

#include <QJsonObject>
#include <functional>
#include <memory>
#include <utility>

#include "core/services/realtime/web_socket_notification_service.h"

class TicketChatBloc;

// The live ticket messages: "ticket-info" (a ticket inserted, updated or deleted) and
// "ticket-comment" (a message inserted or deleted) become events of the root's ticket state
// holder. A message that does not decode, or that comes while no holder can be found (no
// navigator yet), is dropped and traced.
class WebSocketTicketChatsService {
public:
    // The root's ticket state holder; none without a navigator.
    using HolderLookup = std::function<std::shared_ptr<TicketChatBloc>()>;

    static void handleTickets(const QJsonObject& message, const HolderLookup& holder);
    static void handleChats(const QJsonObject& message, const HolderLookup& holder);

    // Registers both handlers with the dispatch; the ids to unregister them with.
    static std::pair<WebSocketNotificationService::HandlerId, WebSocketNotificationService::HandlerId>
    registerHandlers(WebSocketNotificationService& dispatch, HolderLookup holder);
};
