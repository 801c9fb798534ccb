#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <memory>
#include <optional>

#include "core/networking/paging/pagination_model.h"

struct UserDetailsEntity {
    QString name;
    std::optional<QString> contact;
    std::optional<QString> role;
    std::optional<QString> email;
    bool operator==(const UserDetailsEntity&) const = default;
};

// The slot of a location record; records share it and compare it by identity.
struct SlotDetailsEntity {
    int id = 0;
    QString start;  // time of day
    QString end;
    std::optional<QString> notes;

    // The slot's start or end on the date: "MMM d" and the hour and minute ("Mar 5 8:00 AM");
    // the bare text when it is no time of day.
    QString startTime(const QDate& date, const QLocale& locale) const;
    QString endTime(const QDate& date, const QLocale& locale) const;
};
using SlotDetailsRef = std::shared_ptr<const SlotDetailsEntity>;

// One person's attendance at the store location.
struct AttendanceRecordEntity {
    QDateTime start;
    std::optional<QDateTime> end;
    QString status;  // "attended" when the server sent none
    QString employeeId;
    qint64 userId = 0;
    QDateTime date;
    UserDetailsEntity userDetails;
    SlotDetailsRef slot;
    QString workingHours;  // "HH:mm" from start to end, "--" without an end

    // The status tint: "on time" and "late" have their own, anything else a light grey.
    QColor color(bool dark) const;
    // "--", or the whole hours and the remaining minutes of end - start, each at least two digits.
    static QString workingHoursOf(const QDateTime& start, const std::optional<QDateTime>& end);

    // Counts only: names, contacts and e-mails stay out of the log.
    QString describe() const;
    bool operator==(const AttendanceRecordEntity&) const = default;
};

struct AttendanceHistoryEntity {
    std::optional<QList<AttendanceRecordEntity>> attendances;
    PaginationEntity pagination;
    bool operator==(const AttendanceHistoryEntity&) const = default;
};
