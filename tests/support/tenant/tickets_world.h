#pragma once

#include <QDateTime>
#include <QUrlQuery>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "support/tenant/tenant_module.h"

// The development tenant's support tickets behind the ticket proxy (POST {"query", "method"}):
// the list with search and paging, a ticket's messages by cursor, read marks, new messages,
// the create form's metadata and new tickets; messages and ticket changes go out live to the
// people of the ticket.
class TicketsWorld : public TenantModule {
public:
    struct Comment {
        qint64 id = 0;
        qint64 authorId = 0;
        QString text;
        QDateTime at;
        std::set<qint64> readBy;
    };
    struct Ticket {
        qint64 id = 0;
        QString title;
        QString description;
        QString status;  // open, in_progress, resolved, closed
        QString severity;
        QString category;
        QString ticketType;
        qint64 ticketTypeId = 0;
        QDateTime createdAt;
        qint64 creatorId = 0;
        std::optional<qint64> responsibleId;
        qint64 createdForId = 0;
        std::vector<qint64> participants;
        std::vector<Comment> comments;  // oldest first
    };

    explicit TicketsWorld(const TenantContext& context);

    std::optional<Response> answer(const Request& request, const TenantCaller& caller) override;
    std::optional<Response> control(const QString& what, const QJsonObject& body) override;
    QJsonObject records() const override;
    QString name() const override { return QStringLiteral("tickets"); }

    std::optional<Ticket> ticket(qint64 id) const;
    // The tickets a person sees: raised by them, for them, or with them in the conversation.
    std::vector<Ticket> ticketsOf(qint64 userId) const;
    // The support team's reply on a ticket, sent live; none when there is no such open ticket.
    std::optional<qint64> reply(qint64 ticketId, const QString& text);

private:
    struct Live {
        qint64 userId;
        QString featureType;
        QJsonObject payload;
    };

    Response list(const QUrlQuery& query, qint64 userId) const;
    Response chats(qint64 ticketId, const QUrlQuery& query, qint64 userId) const;
    Response markRead(qint64 ticketId, qint64 userId);
    Response send(qint64 ticketId, const QJsonObject& body, qint64 userId);
    Response create(const QJsonObject& body, qint64 userId);
    Response metadata() const;

    QJsonObject ticketJson(const Ticket& ticket, qint64 viewer) const;
    QJsonObject commentJson(const Ticket& ticket, const Comment& comment, qint64 viewer) const;
    QJsonObject userOf(qint64 userId) const;
    Ticket* find(qint64 id);
    const Ticket* visible(qint64 id, qint64 userId) const;
    static bool sees(const Ticket& ticket, qint64 userId);
    static int unreadOf(const Ticket& ticket, qint64 userId);
    // The new message sent to everyone of the ticket but its author.
    std::vector<Live> commentLive(const Ticket& ticket, const Comment& comment) const;
    void deliver(const std::vector<Live>& live) const;
    void seed();

    mutable std::mutex mutex_;
    std::vector<Ticket> tickets_;
    qint64 nextTicketId_ = 1001;
    qint64 nextCommentId_ = 5001;
    int opened_ = 0;
    int messages_ = 0;
    int replies_ = 0;
    int duplicated_ = 0;
};
