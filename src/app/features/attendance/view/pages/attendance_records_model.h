#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include "features/attendance/domain/entities/attendance_history_entity.h"

// The records of one location list, for a list view painted by AttendanceRecordDelegate.
class AttendanceRecordsModel final : public QAbstractListModel {
public:
    enum Role { recordRole = Qt::UserRole + 1 };
    using QAbstractListModel::QAbstractListModel;

    // Appends in place when the new list only grew; otherwise resets.
    void setRecords(const QList<AttendanceRecordEntity>& records);
    const QList<AttendanceRecordEntity>& records() const { return records_; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(records_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<AttendanceRecordEntity> records_;
};

// One record as a card: the name and role, the check-in and check-out, the status chip. Names
// and roles are plain text; times are left-to-right runs.
class AttendanceRecordDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kHeight = 76;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // "08:00 → 16:30" in local time, "--" without an end.
    static QString timeRange(const AttendanceRecordEntity& record);
};
