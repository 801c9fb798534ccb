/*
 * Turns a ticket's messages into flat rows and gives them to the list view with signals as narrow
 * as the change allows. The rows from rowsOf() go to setRows(), which first matches old and new
 * rows by key to find what came or went, and then compares contents to find what must be redrawn.
 * Keys therefore have to be unique within a conversation and stay the same between calls.
 */
#include "features/chats/view/widgets/chat_messages_model.h"

#include "features/chats/data/models/ticket_to_entity.h"

QList<MessageRow> ChatMessagesModel::rowsOf(const chats::ChatList& msgs, std::optional<qint64> me, bool arabic) {
    QList<MessageRow> rows;
    rows.reserve(msgs.comments.size() + msgs.localeMsg.size() + 1);
    if (msgs.pagination.hasMorePages) {
        MessageRow more;
        more.kind = MessageRow::Kind::more;
        more.key = QStringLiteral("more");
        rows.append(std::move(more));
    }
    // The comments are stored newest first, so they are walked backwards to put the oldest on top.
    for (auto it = msgs.comments.crbegin(); it != msgs.comments.crend(); ++it) {
        // An unknown user id or a comment without a user makes the row someone else's.
        const bool mine = me && it->user && it->user->id == *me;
        MessageRow row;
        row.kind = MessageRow::Kind::comment;
        row.key = QStringLiteral("c%1").arg(it->id);
        row.text = it->text;
        row.time = ticket_display::timeText(it->createdAt, arabic);
        row.senderName = it->user ? it->user->name : QString();
        row.isMine = mine;
        row.delivered = mine;
        rows.append(std::move(row));
    }
    for (const chats::LocalMessage& local : msgs.localeMsg) {
        if (local.status == chats::MessageStatus::recieved) continue;
        MessageRow row;
        row.kind = MessageRow::Kind::local;
        row.key = QStringLiteral("l") + local.id;
        row.text = local.message;
        row.time = ticket_display::timeText(local.createdAt, arabic);
        row.localId = local.id;
        row.isMine = true;
        row.failure = local.status == chats::MessageStatus::failed;
        row.sent = row.failure;
        row.isSending = local.status == chats::MessageStatus::sending;
        row.followsLocal = !rows.isEmpty() && rows.back().kind == MessageRow::Kind::local;
        rows.append(std::move(row));
    }
    return rows;
}

void ChatMessagesModel::setRows(QList<MessageRow> rows) {
    if (rows == rows_) return;
    const qsizetype oldSize = rows_.size();
    const qsizetype newSize = rows.size();
    qsizetype prefix = 0;
    while (prefix < oldSize && prefix < newSize && rows_[prefix].key == rows[prefix].key) ++prefix;
    qsizetype suffix = 0;
    // The suffix stops where the prefix ended, so no row is counted twice. From c1, c2 to c1, c2,
    // l9 the prefix is 2, the suffix 0, and one row is added at index 2.
    while (suffix < oldSize - prefix && suffix < newSize - prefix &&
           rows_[oldSize - 1 - suffix].key == rows[newSize - 1 - suffix].key)
        ++suffix;
    const qsizetype removed = oldSize - prefix - suffix;
    const qsizetype added = newSize - prefix - suffix;
    if (removed == 0 && added > 0) {
        beginInsertRows({}, int(prefix), int(prefix + added - 1));
        for (qsizetype i = 0; i < added; ++i) rows_.insert(prefix + i, rows[prefix + i]);
        endInsertRows();
    } else if (added == 0 && removed > 0) {
        beginRemoveRows({}, int(prefix), int(prefix + removed - 1));
        rows_.remove(prefix, removed);
        endRemoveRows();
    } else if (added != 0 || removed != 0) {
        // Rows both came and went. From c1, l9 to c1, c2 one is removed and one added, which a
        // single insert or remove cannot express, so the model resets.
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    // Rows that stayed but changed (a status, a text) are redrawn.
    for (qsizetype i = 0; i < newSize; ++i) {
        // Both lists now have the same length and keys, so equal positions hold the same message.
        if (rows_[i] == rows[i]) continue;
        rows_[i] = rows[i];
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

QVariant ChatMessagesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const MessageRow& row = rows_[index.row()];
    if (role == Qt::DisplayRole) return row.text;
    if (role == Qt::AccessibleTextRole) return row.senderName + QLatin1Char(' ') + row.text;
    return {};
}
