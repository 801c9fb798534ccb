/*
 * Keeps the records and the index of their places in step while pages are added, and derives the
 * end flag from the next address.
 */
#include "features/attendance/view/state/attendance_record_list.h"

void AttendanceRecordList::clear() {
    records_.clear();
    index_.clear();
    nextPageUrl_.reset();
    // No address here means not asked yet, which is why the end has its own flag.
    reachedMax_ = false;
}

void AttendanceRecordList::append(const QList<AttendanceRecordEntity>& page) {
    records_.reserve(records_.size() + page.size());
    for (const AttendanceRecordEntity& record : page) {
        const std::pair<qint64, qint64> key{record.userId, record.start.toMSecsSinceEpoch()};
        if (const auto it = index_.constFind(key); it != index_.cend()) {
            records_[*it] = record;
            continue;
        }
        // The size before the append is the new record's place.
        index_.insert(key, records_.size());
        records_.append(record);
    }
}

void AttendanceRecordList::setNextPageUrl(std::optional<QString> url) {
    nextPageUrl_ = std::move(url);
    reachedMax_ = !nextPageUrl_.has_value();
}
