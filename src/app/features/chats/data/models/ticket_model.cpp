/*
 * Turns the server's ticket JSON into wire records: a page of tickets, the choices of a new-ticket
 * form and an employee search. A page first has its "data" members lifted to the top level; then
 * each ticket is built, handing its users and messages to their own mappers. Nothing here catches
 * a read error, so one bad entry fails the whole decode instead of giving a partial page.
 */
#include "features/chats/data/models/ticket_model.h"

#include <QJsonArray>

#include "core/helpers/json_read_record.h"

using namespace json_read::record;

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

// The array's name also goes along with each entry as the label of a bad one. Wire order and
// duplicates are kept, and an empty array gives an empty list.
QList<UserModel> users(const QJsonObject& json, const char* name) {
    QList<UserModel> out;
    const QJsonArray array = list(json, key(name));
    out.reserve(array.size());
    for (const QJsonValue& entry : array) out.append(UserModelMapper::fromMap(objectOf(entry, key(name))));
    return out;
}

QStringList texts(const QJsonObject& json, const char* name) {
    QStringList out;
    for (const QJsonValue& entry : list(json, key(name))) out.append(textOf(entry, key(name)));
    return out;
}

}  // namespace

TicketModel TicketModelMapper::fromMap(const QJsonObject& json) {
    TicketModel m;
    m.id = whole(json, key("id"));
    m.participants = users(json, "participants");
    m.unreadTicketComment = whole(json, key("unread_ticket_comment"));
    m.title = text(json, key("title"));
    m.description = text(json, key("description"));
    m.status = text(json, key("status"));
    m.severity = text(json, key("severity"));
    m.category = text(json, key("category"));
    m.ticketType = optText(json, key("ticket_type"));
    m.createdAt = text(json, key("created_at"));
    m.creatorUser = UserModelMapper::fromMap(object(json, key("creator_user")));
    // Without a responsible user the field stays unset, and toEntity then leaves the entity's user
    // at its default. The creator and the user the ticket was created for are read with object
    // instead, as required keys.
    if (const std::optional<QJsonObject> responsible = optObject(json, key("responsible_user")))
        m.responsibleUser = UserModelMapper::fromMap(*responsible);
    m.comments = ChatListModelMapper::fromMap(object(json, key("comments")));
    m.createdForUser = UserModelMapper::fromMap(object(json, key("created_for_user")));
    return m;
}

QJsonValue ticketChatDataHook(const QJsonValue& value) {
    if (!value.isObject()) return value;
    const QJsonObject data = object(value.toObject(), key("data"));
    // value() gives Undefined for an absent member and QJsonObject does not store Undefined, so a
    // key absent from "data" stays absent here. For example, {"data": {"tickets": [],
    // "total_unread_comments": 3}} becomes {"tickets": [], "total_unread_comments": 3}, and the
    // read of "pagination" in fromMap then finds no such key.
    return QJsonObject{{key("tickets"), data.value(key("tickets"))},
                       {key("pagination"), data.value(key("pagination"))},
                       {key("total_unread_comments"), data.value(key("total_unread_comments"))}};
}

TicketChatResponse TicketChatResponseMapper::fromMap(const QJsonValue& value) {
    // "tickets page" is a label, not a JSON key: it names the value when the hook has passed on
    // something that is not an object.
    const QJsonObject json = objectOf(ticketChatDataHook(value), key("tickets page"));
    TicketChatResponse m;
    const QJsonArray tickets = list(json, key("tickets"));
    m.tickets.reserve(tickets.size());
    for (const QJsonValue& entry : tickets) m.tickets.append(TicketModelMapper::fromMap(objectOf(entry, key("tickets"))));
    m.pagination = PaginationModel::fromMap(object(json, key("pagination")));
    m.totalUnreadComments = whole(json, key("total_unread_comments"));
    return m;
}

TicketFormFieldsResponse TicketFormFieldsResponse::fromMap(const QJsonObject& json) {
    const QJsonObject data = object(json, key("data"));
    TicketFormFieldsResponse m;
    for (const QJsonValue& entry : list(data, key("categories"))) {
        const QJsonObject category = objectOf(entry, key("categories"));
        TicketCategoryResponse c;
        c.category = text(category, key("category"));
        for (const QJsonValue& typeEntry : list(category, key("types"))) {
            const QJsonObject type = objectOf(typeEntry, key("types"));
            // Filled by position, so name, id and description must keep the order in which
            // TicketTypeResponse declares them.
            c.types.append(TicketTypeResponse{text(type, key("name")), whole(type, key("id")),
                                              optText(type, key("description"))});
        }
        m.data.categories.append(std::move(c));
    }
    m.data.statuses = texts(data, "statuses");
    m.data.severities = texts(data, "severities");
    return m;
}

TenantEmployeeSearchResponse TenantEmployeeSearchResponse::fromMap(const QJsonObject& json) {
    TenantEmployeeSearchResponse m;
    // The status sits beside "data" in the answer, while the employees and their pagination are
    // inside it.
    m.status = text(json, key("status"));
    const QJsonObject data = object(json, key("data"));
    m.data.employees = users(data, "employees");
    m.data.pagination = PaginationModel::fromMap(object(data, key("pagination")));
    return m;
}
