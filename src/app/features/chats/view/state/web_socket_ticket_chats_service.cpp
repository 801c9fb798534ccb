/*
 * Turns live ticket messages from the socket into events of the ticket state holder. Each handler
 * unwraps the JSON payload, reads the operation from "opt", checks or decodes the data, and only
 * then looks up the holder and adds the event. The class keeps no state: its handlers are static
 * and get the lookup passed in, so the holder is found anew for each message and need not exist
 * when the handlers are registered.
 */
#include "features/chats/view/state/web_socket_ticket_chats_service.h"

#include "core/services/logging/dev_log.h"
#include "core/services/realtime/realtime_frames.h"
#include "features/chats/data/mappers/ticket_payload_decoder.h"
#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_bloc.h"

namespace {

const DevChannelLog& trace() {
    // Built on the first call and kept for the run, so every drop is traced to the same channel.
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("tickets"));
    return channel;
}

std::shared_ptr<TicketChatBloc> holderFor(const WebSocketTicketChatsService::HolderLookup& holderOf, const char* what) {
    // An empty lookup function counts as having no holder; calling it would throw
    // std::bad_function_call.
    std::shared_ptr<TicketChatBloc> holder = holderOf ? holderOf() : nullptr;
    if (!holder) trace()(QString::fromLatin1(what) + QStringLiteral(" dropped: no navigator yet"));
    return holder;
}

}  // namespace

void WebSocketTicketChatsService::handleTickets(const QJsonObject& message, const HolderLookup& holderOf) {
    const std::optional<QJsonObject> payload = realtime_frames::dataText(message);
    if (!payload) {
        trace()(QStringLiteral("ticket-info without a JSON payload dropped"));
        return;
    }
    // A missing "opt" or one that is not text becomes an empty string, which matches none of the
    // operations below.
    const QString opt = payload->value(QStringLiteral("opt")).toString();
    std::expected<Ticket, QString> ticket = ticket_payload_decoder::ticket(payload->value(QStringLiteral("ticket")));
    if (!ticket) {
        trace()(QStringLiteral("ticket-info with a ticket that does not decode dropped"), ticket.error());
        return;
    }
    // Other operations end here without a trace. The check also lets the last branch below treat
    // whatever is neither update nor insert as a deletion.
    if (opt != u"insert" && opt != u"update" && opt != u"delete") return;
    const std::shared_ptr<TicketChatBloc> holder = holderFor(holderOf, "ticket-info");
    if (!holder) return;
    if (opt == u"update") holder->add(TicketChatUpdateTicket{std::move(*ticket)});
    else if (opt == u"insert") holder->add(TicketChatInsertTicket{std::move(*ticket)});
    else holder->add(TicketChatDeletTicket{ticket->id});
}

void WebSocketTicketChatsService::handleChats(const QJsonObject& message, const HolderLookup& holderOf) {
    const std::optional<QJsonObject> payload = realtime_frames::dataText(message);
    if (!payload) {
        trace()(QStringLiteral("ticket-comment without a JSON payload dropped"));
        return;
    }
    const QString opt = payload->value(QStringLiteral("opt")).toString();
    if (opt == u"insert") {
        QJsonObject record = *payload;
        // Works on a copy: the value of "comment_id" is put under "id" before decoding and
        // replaces any "id" the payload came with.
        record.insert(QStringLiteral("id"), payload->value(QStringLiteral("comment_id")));
        std::expected<chats::Chat, QString> chat = ticket_payload_decoder::chat(record);
        if (!chat) {
            trace()(QStringLiteral("ticket-comment with a message that does not decode dropped"), chat.error());
            return;
        }
        const std::shared_ptr<TicketChatBloc> holder = holderFor(holderOf, "ticket-comment");
        if (holder) holder->add(TicketChatRecieveChat{std::move(*chat), opt});
        return;
    }
    if (opt != u"delete") return;
    const QJsonValue ticketId = payload->value(QStringLiteral("ticket_id"));
    const QJsonValue commentId = payload->value(QStringLiteral("comment_id"));
    const double number = ticketId.toDouble();
    if (!ticketId.isDouble() || number != static_cast<double>(static_cast<qint64>(number)) || !commentId.isString()) {
        trace()(QStringLiteral("ticket-comment delete without a whole ticket_id and a text comment_id dropped"));
        return;
    }
    const std::shared_ptr<TicketChatBloc> holder = holderFor(holderOf, "ticket-comment");
    if (holder) holder->add(TicketChatDelChat{static_cast<qint64>(number), commentId.toString(), opt});
}

std::pair<WebSocketNotificationService::HandlerId, WebSocketNotificationService::HandlerId>
WebSocketTicketChatsService::registerHandlers(WebSocketNotificationService& dispatch, HolderLookup holder) {
    // Each handler captures its own copy of the lookup, so it stays usable after this call has
    // returned.
    const auto info = dispatch.registerHandler(QString::fromLatin1(realtime_feature::ticketInfo),
                                               [holder](const QJsonObject& message) { handleTickets(message, holder); });
    const auto comment = dispatch.registerHandler(QString::fromLatin1(realtime_feature::ticketComment),
                                                  [holder](const QJsonObject& message) { handleChats(message, holder); });
    // The ticket-info id comes first, then the ticket-comment id; both are needed to unregister.
    return {info, comment};
}
