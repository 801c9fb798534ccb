#pragma once

#include <QString>
#include <optional>

#include "core/helpers/ordered_json.h"

// A new message of a ticket.
struct SendChatParams {
    QString message;
    qint64 ticketId = 0;

    // {"message", "ticket_id"}, in this order.
    OrderedJsonObject toJson() const;
    // "/<ticket id>/chats".
    QString urlPath() const { return QStringLiteral("/%1/chats").arg(ticketId); }
    bool operator==(const SendChatParams&) const = default;
    QString describe() const;
};

// A new ticket; its severity is "medium" and its status "open".
struct CreateTicketParams {
    QString title;
    QString description;
    QString category;
    QString type;
    qint64 ticketTypeId = 0;
    std::optional<qint64> createdForUserId;

    // The eight keys in order: "title", "description", "category", "type", "severity", "status",
    // "ticket_type_id", "created_for_user_id" (null when none).
    OrderedJsonObject toJson() const;
    // The user the ticket is raised for is not compared.
    bool operator==(const CreateTicketParams& o) const {
        return title == o.title && description == o.description && category == o.category && type == o.type &&
               ticketTypeId == o.ticketTypeId;
    }
    QString describe() const;
};
