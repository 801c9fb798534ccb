#pragma once

#include <QStyledItemDelegate>
#include <functional>

#include "features/notifications/view/notification_screen_deps.h"

class NotificationListModel;

// Paints a closed notification tile (title, date and time, priority chip, the card's one-line
// message with the expand button) and the trailing progress row; an open card is a
// NotificationTile, the row's persistent editor.
class NotificationTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kClosedHeight = 112;
    static constexpr int kLoaderHeight = 48;

    NotificationTileDelegate(NotificationScreenDeps deps, std::function<bool(const QString& id)> isOpen, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    void collapseRequested(const QString& id);

private:
    const NotificationListModel* modelOf(const QModelIndex& index) const;
    NotificationScreenDeps deps_;
    std::function<bool(const QString&)> isOpen_;
};
