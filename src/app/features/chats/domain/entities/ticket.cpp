/*
 * Holds the comparisons, participant helpers and log texts of the chat and ticket entities.
 * Comparison runs through several levels: a TicketList compares its tickets, a ticket its message
 * list, and that list its messages by id alone. The helpers return new values and leave the object
 * they are called on unchanged.
 */
#include "features/chats/domain/entities/ticket.h"

#include <QStringList>

namespace chats {

QString Chat::describe() const {
    return QStringLiteral("Chat(id: %1, ticket: %2, text: %3 chars)").arg(id).arg(commentableId).arg(text.size());
}

QString describeMessageStatus(MessageStatus status) {
    switch (status) {
    case MessageStatus::pending: return QStringLiteral("pending");
    case MessageStatus::sending: return QStringLiteral("sending");
    case MessageStatus::recieved: return QStringLiteral("recieved");
    case MessageStatus::failed: return QStringLiteral("failed");
    }
    // Reached only by a value outside the enum. Leaving out a default case lets compilers that
    // check enum switches point out a status added later.
    return {};
}

QString LocalMessage::describe() const {
    return QStringLiteral("LocalMessage(id: %1, message: %2 chars, status: %3)")
        .arg(id)
        .arg(message.size())
        .arg(describeMessageStatus(status));
}

}  // namespace chats

// Because messages compare by id, a server message whose text changes under the same id does not
// make two tickets differ.
bool Ticket::operator==(const Ticket& o) const {
    return id == o.id && title == o.title && description == o.description && status == o.status &&
           severity == o.severity && category == o.category && ticketType == o.ticketType &&
           createdAt == o.createdAt && creatorUser == o.creatorUser && responsibleUser == o.responsibleUser &&
           msgs == o.msgs && unreadComments == o.unreadComments && participants == o.participants;
}

QString Ticket::getParticipants() const {
    QStringList names;
    // An empty reference adds an empty name, so its place still shows: Ann, none and Bo give "Ann,
    // , Bo".
    for (const UserRef& user : participants) names.append(user ? user->name : QString());
    return names.join(QStringLiteral(", "));
}

QList<UserRef> Ticket::updateParticipants(const UserRef& user) const {
    QList<UserRef> list = participants;
    // With no user there is no id to look for, so the list comes back as it was. Otherwise, for
    // participants 3 and 7, user 7 changes nothing and user 9 gives 3, 7, 9.
    if (!user) return list;
    for (const UserRef& each : participants)
        if (each && each->id == user->id) return list;
    list.append(user);
    return list;
}

QString Ticket::describe() const {
    return QStringLiteral("Ticket(id: %1, status: %2, unread: %3, messages: %4, local: %5)")
        .arg(id)
        .arg(status)
        .arg(unreadComments)
        .arg(msgs.comments.size())
        .arg(msgs.localeMsg.size());
}

QString TicketChat::describe() const {
    return QStringLiteral("TicketChat(tickets: %1, totalUnreadComments: %2)").arg(tickets.size()).arg(totalUnreadComments);
}

TicketList::TicketList(std::initializer_list<Ticket> tickets) {
    items_.reserve(qsizetype(tickets.size()));
    for (const Ticket& t : tickets) append(t);
}

TicketList TicketList::operator+(const TicketList& after) const {
    TicketList out;
    // Joins the pointers only, in order; a ticket present in both lists appears twice.
    out.items_ = items_ + after.items_;
    return out;
}

bool TicketList::operator==(const TicketList& other) const {
    if (items_.size() != other.items_.size()) return false;
    // The pointers are compared first, so full field comparison is left to tickets that are not
    // shared. Entries must not be null, as a differing pair is dereferenced.
    for (qsizetype i = 0; i < items_.size(); ++i)
        if (items_[i] != other.items_[i] && !(*items_[i] == *other.items_[i])) return false;
    return true;
}
