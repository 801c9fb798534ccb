#pragma once

#include <QAbstractListModel>

#include "features/attendance/domain/entities/attendance_history_entity.h"

// The records of one location list, plus one trailing row for the next-page indicator while it
// is asked for. Growing the list inserts rows in place; any other change resets.
class AttendanceRecordsModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setRecords(const QList<AttendanceRecordEntity>& records, bool trailing);
    const QList<AttendanceRecordEntity>& records() const { return records_; }
    bool hasTrailing() const { return trailing_; }
    // The record of a row; none for the trailing row.
    const AttendanceRecordEntity* recordAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void setTrailing(bool trailing);

    QList<AttendanceRecordEntity> records_;
    bool trailing_ = false;
};
