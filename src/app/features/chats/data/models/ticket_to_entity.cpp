/*
 * Converts decoded wire records into the entities the screens hold, working from the outside in: a
 * page converts its tickets, a ticket its users and messages, a message its author. Text times
 * become local QDateTime values on the way. A single unreadable time, even in one embedded
 * message, therefore stops the conversion of the whole page.
 */
#include "features/chats/data/models/ticket_to_entity.h"

#include "core/constant/display_date.h"
#include "core/helpers/json_read.h"
#include "core/helpers/json_read_record.h"

namespace {

// A parsed 10:00 UTC becomes 13:00 on a machine set to UTC+3.
QDateTime localTimeOf(const QString& text) {
    const std::optional<QDateTime> parsed = json_read::record::parseIsoDateTime(text);
    if (!parsed) throw JsonReadError("created_at is not an ISO-8601 time");
    return parsed->toLocalTime();
}

}  // namespace

// An invalid time, such as a default QDateTime, gives an empty text instead of being formatted.
QString ticket_display::timeText(const QDateTime& local, bool arabic) {
    return local.isValid() ? display_date::monthDayClock(local, arabic) : QString();
}

chats::Chat toEntity(const ChatModel& model) {
    // Filled by position in the order of Chat's fields. commentableId and isReadApp are both
    // integers there, so swapping their declarations could mix them up without a compile error.
    return chats::Chat{model.id,        model.originalText, model.commentableId,
                       localTimeOf(model.createdAt), model.isReadApp,
                       toEntity(model.commentator)};
}

chats::ChatList toEntity(const ChatListModel& model) {
    // localeMsg stays empty, since the server's answer holds no messages typed on this device. A
    // caller that replaces a list with this one must carry those over itself.
    chats::ChatList list;
    list.comments.reserve(model.data.size());
    for (const ChatModel& chat : model.data) list.comments.append(toEntity(chat));
    list.pagination = model.pagination;
    return list;
}

Ticket toEntity(const TicketModel& model) {
    Ticket t;
    t.id = model.id;
    t.title = model.title;
    t.description = model.description;
    t.status = model.status;
    t.severity = model.severity;
    t.category = model.category;
    t.ticketType = model.ticketType.value_or(QStringLiteral("--"));
    t.createdAt = localTimeOf(model.createdAt);
    t.creatorUser = toEntity(model.creatorUser);
    if (model.responsibleUser) t.responsibleUser = toEntity(*model.responsibleUser);
    t.unreadComments = model.unreadTicketComment;
    t.participants.reserve(model.participants.size());
    for (const UserModel& user : model.participants) t.participants.append(toEntity(user));
    t.msgs = toEntity(model.comments);
    t.createdForUser = toEntity(model.createdForUser);
    return t;
}

TicketChat toEntity(const TicketChatResponse& model) {
    TicketChat chat;
    chat.tickets.reserve(model.tickets.size());
    for (const TicketModel& ticket : model.tickets) chat.tickets.append(toEntity(ticket));
    chat.pagination = model.pagination;
    chat.totalUnreadComments = model.totalUnreadComments;
    return chat;
}

TenantEmployeeSearchResult toEntity(const TenantEmployeeSearchResponse& model) {
    // The answer's status text is dropped here; the entity has no field for it.
    TenantEmployeeSearchResult result;
    for (const UserModel& user : model.data.employees) result.data.employees.append(toEntity(user));
    result.data.pagination = model.data.pagination;
    return result;
}
