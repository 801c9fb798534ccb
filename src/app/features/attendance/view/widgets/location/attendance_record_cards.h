#pragma once

#include <QColor>
#include <QStyledItemDelegate>
#include <functional>

#include "features/attendance/domain/entities/attendance_history_entity.h"

// The active list's row: the initials, the name with "ACTIVE" (teal) or "ENDED" (outline), and
// the role with the tenant's company name. Names and roles are plain text.
class ActiveAttendanceCard final : public QStyledItemDelegate {
public:
    static constexpr int kHeight = 74;
    // The company name of the session's active tenant in the widget's language.
    using CompanyName = std::function<QString(const QWidget*)>;

    ActiveAttendanceCard(CompanyName company, QObject* parent = nullptr);

    static QString chipText(const AttendanceRecordEntity& record, bool arabic);
    static QColor chipColor(const AttendanceRecordEntity& record, const QWidget* widget);
    QString subtitle(const AttendanceRecordEntity& record, const QWidget* widget) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CompanyName company_;
};

// The history grid's cell: the initials, name, role and status chip ("Late" amber, else
// "On Time" teal), the check-in day and time with the working hours, and the check-in and
// check-out times. Every time is the local time of its instant.
class AttendanceHistoryCard final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr double kAspect = 1.6;
    static constexpr int kGap = 5;

    static bool isLate(const AttendanceRecordEntity& record) { return record.status == u"late"; }
    static QString statusLabel(const AttendanceRecordEntity& record, bool arabic);
    static QColor statusColor(const AttendanceRecordEntity& record);
    // "d MMM yyyy," and "h:mm AM" of the check-in, in the language.
    static QString dateText(const AttendanceRecordEntity& record, const QLocale& locale);
    static QString checkInText(const AttendanceRecordEntity& record, bool arabic);
    // "--" while there is no end.
    static QString checkOutText(const AttendanceRecordEntity& record, bool arabic);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The next-page row or cell: a centred circular indicator.
void paintTrailingIndicator(QPainter* painter, const QStyleOptionViewItem& option, double size);
