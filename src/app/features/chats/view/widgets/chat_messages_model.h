#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <optional>

#include "features/chats/domain/entities/ticket.h"

// One drawn row of a conversation, top to bottom: the older-page spinner, the server's
// messages oldest first, then the messages still being sent here in the order typed.
struct MessageRow {
    enum class Kind { more, comment, local };
    Kind kind = Kind::comment;
    QString key;  // kind and id: a row keeps its key while it stays
    QString text;  // plain text, never markup
    QString time;
    QString senderName;
    QString localId;
    bool isMine = false;
    bool sent = false;
    bool delivered = false;
    bool failure = false;
    bool isSending = false;
    bool followsLocal = false;  // a local message right below another one
    bool operator==(const MessageRow&) const = default;
};

class ChatMessagesModel final : public QAbstractListModel {
public:
    static constexpr int kRowRole = Qt::UserRole + 1;
    using QAbstractListModel::QAbstractListModel;

    // The rows of a ticket's messages; `me` is the signed-in user's id.
    static QList<MessageRow> rowsOf(const chats::ChatList& msgs, std::optional<qint64> me, bool arabic);

    // Changes the rows in place: a change at one end inserts or removes only those rows.
    void setRows(QList<MessageRow> rows);
    const QList<MessageRow>& rows() const { return rows_; }
    const MessageRow& row(int index) const { return rows_[index]; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<MessageRow> rows_;
};
