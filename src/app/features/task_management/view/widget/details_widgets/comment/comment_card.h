#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QStyledItemDelegate>
#include <optional>
#include <variant>

#include "features/task_management/domain/entities/local_message.h"
#include "features/task_management/domain/entities/task_entity.h"

// One row of the comment list: an outgoing message of the user, a server comment, the empty
// view or the end spinner.
struct CommentRow {
    enum class Kind { empty, outgoing, server, spinner };
    Kind kind = Kind::server;
    QString name;
    QString text;
    std::optional<QDateTime> time;
    bool sending = false;
    bool failed = false;
    std::optional<LocalMessage> message;  // outgoing rows
};

class CommentListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    void setRows(QList<CommentRow> rows);
    const QList<CommentRow>& rows() const { return rows_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<CommentRow> rows_;
};

// The comment card, painted per row as it scrolls in: avatar with initials, a bubble with the
// name, the date and the text, and for a failed message of the user its failure text with
// "Resend" and "Delete".
class CommentCard : public QStyledItemDelegate {
public:
    struct Geometry {
        QRectF avatar, bubble, name, date, text, status, failure, resend, remove;
        double height = 0;
    };
    CommentCard(QWidget* view, const CommentListModel* model);

    // The first character of the first word and of the last, as written.
    static QString initials(const QString& name);
    // "MMM d, yyyy" with English months in both languages.
    static QString dateText(const QDateTime& time, bool arabic);
    Geometry geometry(const CommentRow& row, const QRect& rect) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QString failureText() const;
    QString resendText() const;
    QString deleteText() const;

    QWidget* view_;
    const CommentListModel* model_;
};
