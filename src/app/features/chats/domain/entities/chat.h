#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "features/chats/api/user.h"
#include "core/networking/paging/cursor_pagination_model.h"

namespace chats {

// One message of a ticket as shown. Equal by id: a list holds a message when it holds one with
// the same id.
struct Chat {
    qint64 id = 0;
    QString text;
    qint64 commentableId = 0;
    QDateTime createdAt;  // local time
    qint64 isReadApp = 0;
    UserRef user;
    bool operator==(const Chat& other) const { return id == other.id; }
    // Lengths only: message texts stay out of the logs.
    QString describe() const;
};

// A message typed on this device: pending (first send under way), sending (sent again),
// recieved (the server accepted it) or failed.
enum class MessageStatus { pending, sending, recieved, failed };
QString describeMessageStatus(MessageStatus status);

struct LocalMessage {
    QString id;  // a version-4 UUID text
    QString message;
    QDateTime createdAt;  // the local time it was made
    bool isSender = true;
    MessageStatus status = MessageStatus::pending;

    LocalMessage copyWith(MessageStatus next) const { return LocalMessage{id, message, createdAt, isSender, next}; }
    bool operator==(const LocalMessage&) const = default;
    QString describe() const;
};

// The messages of one ticket: the server's, newest first, the page information of the last
// page fetched, and the messages typed here, in the order typed.
struct ChatList {
    QList<Chat> comments;
    CursorPaginationModel pagination;
    QList<LocalMessage> localeMsg;
    bool operator==(const ChatList&) const = default;
};

}  // namespace chats
