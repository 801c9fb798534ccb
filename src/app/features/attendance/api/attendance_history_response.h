/*
 * Plain value types for one page of attendance records and its paging data. Each type has its own
 * fromMap(), and the nesting runs from the response through its records to their user and slot.
 * Optional members can be absent, and equality compares every member.
 */
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "core/networking/paging/pagination_model.h"

// The location's attendance list as the server sends it (decoding only; nothing encodes it).

struct UserDetails {
    QString name;
    std::optional<QString> contact;
    std::optional<QString> role;
    std::optional<QString> email;
    static UserDetails fromMap(const QJsonObject& json);
    bool operator==(const UserDetails&) const = default;
};

struct SlotDetails {
    qint64 id = 0;
    qint64 scheduleTemplateId = 0;
    QString day;
    // Times stay as text here; nothing in this type parses them.
    QString startTime;
    QString endTime;
    QString period;
    // A number, unlike the bool isActive, so compare it with zero explicitly.
    qint64 endsNextDay = 0;
    std::optional<QString> notes;
    bool isActive = false;
    static SlotDetails fromMap(const QJsonObject& json);
    bool operator==(const SlotDetails&) const = default;
};

struct AttendanceRecord {
    QString start;
    // Absent is distinct from an empty text.
    std::optional<QString> end;
    std::optional<QString> status;
    QString employeeId;
    qint64 userId = 0;
    QString date;
    UserDetails userDetails;
    // A record can exist without a slot, so check before reading it.
    std::optional<SlotDetails> slot;
    static AttendanceRecord fromMap(const QJsonObject& json);
    bool operator==(const AttendanceRecord&) const = default;
};

struct AttendanceHistoryResponse {
    // No list and an empty list are different values and compare as unequal.
    std::optional<QList<AttendanceRecord>> attendances;
    PaginationModel pagination;
    // Raises JsonReadError for a missing or unreadable required key.
    static AttendanceHistoryResponse fromMap(const QJsonObject& json);
    QString describe() const;
    bool operator==(const AttendanceHistoryResponse&) const = default;
};
