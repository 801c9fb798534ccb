#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/networking/paging/pagination_model.h"
#include "features/chats/api/user.h"
#include "features/chats/domain/entities/chat.h"

// One support ticket as shown; replaced whole, never changed in place.
struct Ticket {
    qint64 id = 0;
    QString title;
    QString description;
    QString status;
    QString severity;
    QString category;
    QString ticketType;  // "--" when the server has none
    QString createdAt;   // display text
    UserRef creatorUser;
    UserRef responsibleUser;  // may be none
    qint64 unreadComments = 0;
    QList<UserRef> participants;
    chats::ChatList msgs;
    UserRef createdForUser;

    // Every field but createdForUser.
    bool operator==(const Ticket& other) const;

    Ticket withMsgs(chats::ChatList messages) const {
        Ticket copy = *this;
        copy.msgs = std::move(messages);
        return copy;
    }
    Ticket withUnread(qint64 count) const {
        Ticket copy = *this;
        copy.unreadComments = count;
        return copy;
    }
    // Every field of `other` but the messages, which stay these.
    Ticket copyWithInfo(const Ticket& other) const {
        Ticket copy = other;
        copy.msgs = msgs;
        return copy;
    }
    // The participants' names joined with ", ".
    QString getParticipants() const;
    // The participants, with `user` appended when none has its id.
    QList<UserRef> updateParticipants(const UserRef& user) const;
    // Ids and counts only: titles and messages stay out of the logs.
    QString describe() const;
};

// The loaded ticket list.
struct TicketChat {
    QList<Ticket> tickets;
    PaginationModel pagination;
    qint64 totalUnreadComments = 0;
    bool operator==(const TicketChat&) const = default;
    QString describe() const;
};

// A page of the tenant's employees.
struct TenantEmployees {
    QList<UserRef> employees;
    PaginationModel pagination;
    bool operator==(const TenantEmployees&) const = default;
};
struct TenantEmployeeSearchResult {
    TenantEmployees data;
    bool operator==(const TenantEmployeeSearchResult&) const = default;
};
