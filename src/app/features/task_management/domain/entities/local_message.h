#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

// Where an optimistic comment stands; "recieved" is spelled as the screens and logs know it.
enum class MessageStatus { pending, sending, recieved, failed };

QString describeMessageStatus(MessageStatus status);

// One comment as the comment section shows it while it is sent or after it came in. Its id is
// a version-4 UUID (no braces) until the server confirms it, then the comment's id.
struct LocalMessage {
    QString id;
    QString text;
    bool isSender = false;
    QList<qint64> notifiedUsers;
    MessageStatus status = MessageStatus::pending;
    QString createdAt;

    // A copy may change only the id and the status.
    LocalMessage copyWith(std::optional<QString> newId, std::optional<MessageStatus> newStatus) const;

    // A new random id: a version-4 UUID as text without braces.
    static QString newId();
    // "yyyy-MM-dd HH:mm:ss.zzz", then three digits of microseconds when not zero (none here:
    // the clock reads milliseconds): the stamp of a comment the user writes.
    static QString newCommentStamp(const QDateTime& localNow);
    // "MMM d, h:mm a": the stamp of a comment that came in.
    static QString receivedStamp(const QDateTime& localNow, const QLocale& locale = QLocale());

    // The text's length, never the text.
    QString describe() const;
    bool operator==(const LocalMessage&) const = default;
};
