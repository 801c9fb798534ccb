#pragma once

#include <QAbstractListModel>

#include "features/notifications/domain/entities/base_notification_entity.h"

// The notifications of one tab, and a trailing progress row while more pages may come. A list
// that only gained notifications on top or at the end is published as those rows inserted.
class NotificationListModel : public QAbstractListModel {
public:
    static constexpr int kIdRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    void setList(const NotificationList& list, bool trailingLoader);
    const NotificationList& list() const { return list_; }
    NotificationRef at(int row) const { return row >= 0 && row < list_.size() ? list_.at(row) : nullptr; }
    bool isLoaderRow(int row) const { return loader_ && row == list_.size(); }
    int rowOf(const QString& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    NotificationList list_;
    bool loader_ = false;
};
