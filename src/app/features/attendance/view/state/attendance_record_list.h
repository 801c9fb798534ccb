#pragma once

#include <QHash>
#include <QList>
#include <optional>

#include "features/attendance/domain/entities/attendance_history_entity.h"

// The records of a paged list gathered so far, with its next-page address. The active list
// changes while it is paged, so an offset page may repeat a record: one whose person and
// check-in are listed already replaces that one where it stands.
class AttendanceRecordList {
public:
    const QList<AttendanceRecordEntity>& records() const { return records_; }
    const std::optional<QString>& nextPageUrl() const { return nextPageUrl_; }
    bool reachedMax() const { return reachedMax_; }

    void clear();
    void append(const QList<AttendanceRecordEntity>& page);
    // The page's next address; none marks the last page.
    void setNextPageUrl(std::optional<QString> url);

private:
    QList<AttendanceRecordEntity> records_;
    QHash<std::pair<qint64, qint64>, qsizetype> index_;  // (userId, start) to its place
    std::optional<QString> nextPageUrl_;
    bool reachedMax_ = false;
};
