/*
 * Compares each new notification list with the held one and signals row inserts where it can,
 * since a full reset makes a view drop its open editors. The loader row, when present, sits after
 * the last notification and carries no data.
 */
#include "features/notifications/view/widgets/notification_list_model.h"

void NotificationListModel::setList(const NotificationList& list, bool trailingLoader) {
    const qsizetype added = list.size() - list_.size();
    // With 3 held and 5 given, added is 2, and the new ones are on top if entries 2 to 4 equal the
    // held list. An empty held list matches too, so a first fill is an insert from row 0, not a
    // reset.
    const bool onTop = added > 0 && list.mid(added) == list_;
    const bool atEnd = added > 0 && !onTop && list.mid(0, list_.size()) == list_;
    if (onTop || atEnd) {
        // The loader row goes before the list grows, while its index is still list_.size().
        if (loader_ && !trailingLoader) {
            beginRemoveRows({}, int(list_.size()), int(list_.size()));
            loader_ = false;
            endRemoveRows();
        }
        const int first = onTop ? 0 : int(list_.size());
        beginInsertRows({}, first, first + int(added) - 1);
        list_ = list;
        endInsertRows();
        if (trailingLoader && !loader_) {
            beginInsertRows({}, int(list_.size()), int(list_.size()));
            loader_ = true;
            endInsertRows();
        }
        return;
    }
    if (list == list_) {
        if (trailingLoader == loader_) return;
        if (trailingLoader) {
            beginInsertRows({}, int(list_.size()), int(list_.size()));
            loader_ = true;
            endInsertRows();
        } else {
            beginRemoveRows({}, int(list_.size()), int(list_.size()));
            loader_ = false;
            endRemoveRows();
        }
        return;
    }
    // Reached when entries were removed, replaced or reordered, or added at both ends at once.
    beginResetModel();
    list_ = list;
    loader_ = trailingLoader;
    endResetModel();
}

int NotificationListModel::rowOf(const QString& id) const {
    for (int i = 0; i < list_.size(); ++i)
        if (list_.at(i)->notificationId == id) return i;
    return -1;
}

int NotificationListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(list_.size()) + (loader_ ? 1 : 0);
}

QVariant NotificationListModel::data(const QModelIndex& index, int role) const {
    // The loader row lies past the list, so at() gives null for it.
    const NotificationRef n = at(index.row());
    if (!n) return {};
    if (role == kIdRole) return n->notificationId;
    if (role == Qt::AccessibleTextRole || role == Qt::DisplayRole) return n->title.of(QStringLiteral("en"));
    return {};
}
