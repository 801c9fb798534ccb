/*
 * Presents a list of records to a view, with an optional extra last row that has no record behind
 * it. A pure append is announced as an insertion and any other difference as a reset, while
 * setTrailing() announces the extra row on its own.
 */
#include "features/attendance/view/widgets/location/attendance_records_model.h"

void AttendanceRecordsModel::setRecords(const QList<AttendanceRecordEntity>& records, bool trailing) {
    const bool grew = records.size() > records_.size() &&
                      std::equal(records_.cbegin(), records_.cend(), records.cbegin(), records.cbegin() + records_.size());
    if (grew) {
        // The trailing row sits just after the last record, so it leaves before records take its
        // index: going from 10 to 20 records inserts rows 10 to 19, and the trailing row comes
        // back at 20.
        setTrailing(false);
        const int first = int(records_.size());
        beginInsertRows({}, first, int(records.size()) - 1);
        records_ = records;
        endInsertRows();
    } else if (records != records_) {
        beginResetModel();
        records_ = records;
        trailing_ = trailing;
        endResetModel();
        return;
    }
    setTrailing(trailing);
}

void AttendanceRecordsModel::setTrailing(bool trailing) {
    if (trailing == trailing_) return;
    const int row = int(records_.size());
    if (trailing) {
        beginInsertRows({}, row, row);
        trailing_ = true;
        endInsertRows();
    } else {
        beginRemoveRows({}, row, row);
        trailing_ = false;
        endRemoveRows();
    }
}

const AttendanceRecordEntity* AttendanceRecordsModel::recordAt(int row) const {
    if (row < 0 || row >= records_.size()) return nullptr;
    return &records_.at(row);
}

int AttendanceRecordsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(records_.size()) + (trailing_ ? 1 : 0);
}

QVariant AttendanceRecordsModel::data(const QModelIndex& index, int role) const {
    const AttendanceRecordEntity* record = recordAt(index.row());
    if (!record) return {};
    if (role == Qt::DisplayRole) return record->userDetails.name;
    return {};
}
