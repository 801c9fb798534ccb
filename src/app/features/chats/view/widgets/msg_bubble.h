#pragma once

#include <QStyledItemDelegate>
#include <functional>

#include "features/chats/view/widgets/chat_messages_model.h"

// Paints one message: the sender's name (others' only), the time line, the speech bubble with
// its text as plain text and its check marks, and the status line ("sending ...", or the error
// and the "Resend" link). Own messages stand at the right in blue, others' at the left.
class MsgBubble final : public QStyledItemDelegate {
public:
    struct Texts {
        QString errorText;
        QString resend;
        QString sending;
    };
    // Called with a failed message's local id when its "Resend" link is clicked.
    MsgBubble(std::function<void(const QString& localId)> onResend, QObject* parent = nullptr);

    void setTexts(Texts texts) { texts_ = std::move(texts); }
    const Texts& texts() const { return texts_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    struct Geometry {
        QRectF name, time, bubble, text, mark, status, resend;
        double wrapWidth = 0;  // the width the text breaks its lines at
    };
    Geometry layout(const QRect& rect, const MessageRow& row, const QWidget* widget) const;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    std::function<void(const QString&)> onResend_;
    Texts texts_;
};
