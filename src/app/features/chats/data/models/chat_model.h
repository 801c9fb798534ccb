#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

#include "features/chats/api/user_model.h"
#include "core/networking/paging/cursor_pagination_model.h"

// One chat message of a ticket as the server sends it.
struct ChatModel {
    qint64 id = 0;
    QString commentableType;
    QString originalText;
    QString text;
    qint64 commentableId = 0;
    QString createdAt;
    QString updatedAt;
    std::optional<qint64> isReadWeb;
    qint64 isReadApp = 0;
    UserModel commentator;
    bool operator==(const ChatModel&) const = default;
};

struct ChatModelMapper {
    // A value holding "comment" decodes that member instead. Raises JsonReadError.
    static ChatModel fromMap(const QJsonValue& value);
};

// A page of chat messages.
struct ChatListModel {
    QList<ChatModel> data;
    CursorPaginationModel pagination;
    bool operator==(const ChatListModel&) const = default;
};

// The two shapes of a message page: the chat page {"data": {"comments", "pagination"}} and the
// messages embedded in a ticket {"data": [...], "has_more_page": flag}. Only the boolean true
// means more pages. Any value that is not an object passes unchanged.
QJsonValue chatListDataHook(const QJsonValue& value);

struct ChatListModelMapper {
    static ChatListModel fromMap(const QJsonValue& value);
};
