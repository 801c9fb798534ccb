#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

#include "core/networking/paging/pagination_model.h"
#include "features/chats/api/user_model.h"
#include "features/chats/data/models/chat_model.h"

// One ticket as the server lists it, with its latest messages (embedded shape).
struct TicketModel {
    qint64 id = 0;
    QList<UserModel> participants;
    qint64 unreadTicketComment = 0;
    QString title;
    QString description;
    QString status;
    QString severity;
    QString category;
    std::optional<QString> ticketType;
    QString createdAt;
    UserModel creatorUser;
    std::optional<UserModel> responsibleUser;
    ChatListModel comments;
    UserModel createdForUser;
    bool operator==(const TicketModel&) const = default;
};

struct TicketModelMapper {
    // Raises JsonReadError for a missing or unreadable required key.
    static TicketModel fromMap(const QJsonObject& json);
};

// A page of tickets.
struct TicketChatResponse {
    QList<TicketModel> tickets;
    PaginationModel pagination;
    qint64 totalUnreadComments = 0;
    bool operator==(const TicketChatResponse&) const = default;
};

// {"data": {"tickets", "pagination", "total_unread_comments"}} flattened; a value that is not
// an object passes unchanged (and fails to decode).
QJsonValue ticketChatDataHook(const QJsonValue& value);

struct TicketChatResponseMapper {
    static TicketChatResponse fromMap(const QJsonValue& value);
};

// The form metadata of a new ticket.
struct TicketTypeResponse {
    QString name;
    qint64 id = 0;
    std::optional<QString> description;
    bool operator==(const TicketTypeResponse&) const = default;
};
struct TicketCategoryResponse {
    QString category;
    QList<TicketTypeResponse> types;
    bool operator==(const TicketCategoryResponse&) const = default;
};
struct TicketFieldsResponse {
    QList<TicketCategoryResponse> categories;
    QStringList statuses;
    QStringList severities;
    bool operator==(const TicketFieldsResponse&) const = default;
};
struct TicketFormFieldsResponse {
    TicketFieldsResponse data;
    static TicketFormFieldsResponse fromMap(const QJsonObject& json);
    bool operator==(const TicketFormFieldsResponse&) const = default;
};

// A page of the tenant's employees.
struct TenantEmployeesModel {
    QList<UserModel> employees;
    PaginationModel pagination;
    bool operator==(const TenantEmployeesModel&) const = default;
};
struct TenantEmployeeSearchResponse {
    QString status;
    TenantEmployeesModel data;
    static TenantEmployeeSearchResponse fromMap(const QJsonObject& json);
    bool operator==(const TenantEmployeeSearchResponse&) const = default;
};
