#pragma once

#include <QStyledItemDelegate>

#include "features/attendance/domain/entities/attendance_history_entity.h"

// One colleague at the location today: the initials on the status tint, the name with the
// status as the server sent it, the role, and the check-in to check-out range (left to right).
class ColleagueRow final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kHeight = 78;

    // First letters of the first and last words split at single spaces; "?" for an empty name.
    static QString initials(const QString& name);
    // "—" for no time; "9:05 AM" of the local time otherwise.
    static QString formatTime(const std::optional<QDateTime>& value, bool arabic);
    // "9:05 AM → Attended" (the end's place says "Attended" while there is no end).
    static QString timeRange(const AttendanceRecordEntity& record, bool arabic);
    static QColor statusColor(const AttendanceRecordEntity& record, const QWidget* widget);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
