/*
 * Builds the request bodies for sending a message and creating a ticket, along with log texts that
 * give lengths instead of what the user typed. The order of the inserts is the order of the keys.
 */
#include "features/chats/domain/entities/ticket_params.h"

OrderedJsonObject SendChatParams::toJson() const {
    OrderedJsonObject json;
    json.insert(QStringLiteral("message"), message);
    json.insert(QStringLiteral("ticket_id"), ticketId);
    return json;
}

QString SendChatParams::describe() const {
    // "hello" on ticket 12 reads "SendChatParams(ticketId: 12, message: 5 chars)".
    return QStringLiteral("SendChatParams(ticketId: %1, message: %2 chars)").arg(ticketId).arg(message.size());
}

OrderedJsonObject CreateTicketParams::toJson() const {
    OrderedJsonObject json;
    json.insert(QStringLiteral("title"), title);
    json.insert(QStringLiteral("description"), description);
    json.insert(QStringLiteral("category"), category);
    json.insert(QStringLiteral("type"), type);
    // Severity and status are constants because the struct has no fields for them; letting the
    // user choose would need new fields.
    json.insert(QStringLiteral("severity"), QStringLiteral("medium"));
    json.insert(QStringLiteral("status"), QStringLiteral("open"));
    json.insert(QStringLiteral("ticket_type_id"), ticketTypeId);
    json.insert(QStringLiteral("created_for_user_id"), ordered_json::orNull(createdForUserId));
    return json;
}

QString CreateTicketParams::describe() const {
    return QStringLiteral("CreateTicketParams(title: %1 chars, description: %2 chars, ticketTypeId: %3)")
        .arg(title.size())
        .arg(description.size())
        .arg(ticketTypeId);
}
