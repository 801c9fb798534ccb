/*
 * Supplies the ids, time stamps, copies and log text of comments shown before the server confirms
 * them. A message starts with an id from newId, and copyWith later yields the same message with
 * another id or status. No function here changes an existing message.
 */
#include "features/task_management/domain/entities/local_message.h"

#include <QUuid>

#include "core/constant/display_date.h"

QString describeMessageStatus(MessageStatus status) {
    switch (status) {
    case MessageStatus::pending: return QStringLiteral("MessageStatus.pending");
    case MessageStatus::sending: return QStringLiteral("MessageStatus.sending");
    case MessageStatus::recieved: return QStringLiteral("MessageStatus.recieved");
    case MessageStatus::failed: return QStringLiteral("MessageStatus.failed");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

LocalMessage LocalMessage::copyWith(std::optional<QString> newId, std::optional<MessageStatus> newStatus) const {
    LocalMessage copy = *this;
    // An absent argument keeps the old value; a given one replaces it, even an empty id.
    if (newId) copy.id = std::move(*newId);
    if (newStatus) copy.status = *newStatus;
    return copy;
}

QString LocalMessage::newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString LocalMessage::newCommentStamp(const QDateTime& localNow) {
    return localNow.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString LocalMessage::receivedStamp(const QDateTime& localNow, const QLocale& locale) {
    // Arabic gets its own form; every other language takes the non-Arabic one.
    return display_date::monthDayClock(localNow, locale.language() == QLocale::Arabic);
}

QString LocalMessage::describe() const {
    // The first arg call fills %1 to %3 together, and the next two fill %4 and %5.
    return QStringLiteral("LocalMessage(id: %1, status: %2, isSender: %3, text length: %4, notified: %5)")
        .arg(id, describeMessageStatus(status), isSender ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(text.size())
        .arg(notifiedUsers.size());
}
