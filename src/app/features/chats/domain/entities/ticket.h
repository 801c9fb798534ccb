#pragma once

#include <QList>
#include <QString>
#include <initializer_list>
#include <iterator>
#include <memory>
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
    QDateTime createdAt;  // local time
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

// Tickets held by shared pointer: copying the list, or merging into a copy, copies pointers and
// never the tickets, which stay unchanged once listed (a change lists a new ticket in its place).
class TicketList {
public:
    using Shared = std::shared_ptr<const Ticket>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Ticket;
        using difference_type = std::ptrdiff_t;
        using pointer = const Ticket*;
        using reference = const Ticket&;

        const_iterator() = default;
        explicit const_iterator(QList<Shared>::const_iterator at) : at_(at) {}
        reference operator*() const { return **at_; }
        pointer operator->() const { return at_->get(); }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        QList<Shared>::const_iterator at_{};
    };

    TicketList() = default;
    TicketList(std::initializer_list<Ticket> tickets);

    qsizetype size() const { return items_.size(); }
    bool isEmpty() const { return items_.isEmpty(); }
    const Ticket& operator[](qsizetype i) const { return *items_[i]; }
    const Shared& shared(qsizetype i) const { return items_[i]; }
    const_iterator begin() const { return const_iterator(items_.cbegin()); }
    const_iterator end() const { return const_iterator(items_.cend()); }

    void reserve(qsizetype count) { items_.reserve(count); }
    void append(Ticket ticket) { items_.append(std::make_shared<const Ticket>(std::move(ticket))); }
    void append(Shared ticket) { items_.append(std::move(ticket)); }
    void prepend(Ticket ticket) { items_.prepend(std::make_shared<const Ticket>(std::move(ticket))); }
    void replace(qsizetype i, Ticket ticket) { items_[i] = std::make_shared<const Ticket>(std::move(ticket)); }
    TicketList operator+(const TicketList& after) const;

    // Equal tickets in the same order (a shared ticket is equal without a look inside).
    bool operator==(const TicketList& other) const;

private:
    QList<Shared> items_;
};

// The loaded ticket list.
struct TicketChat {
    TicketList tickets;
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
