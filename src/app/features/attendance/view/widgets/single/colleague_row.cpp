/*
 * Paints a colleague's row by hand from the record that the model holds for it. The painting works
 * inward from the row's edges: the avatar at the leading side, the status pill at the trailing
 * side, the name in what remains, and the role and the time range on two lines below. The static
 * helpers turn a record into the texts and the tint, and paint() draws their results.
 */
#include "features/attendance/view/widgets/single/colleague_row.h"

#include <QPainter>

#include "features/attendance/domain/entities/attendance_status.h"
#include "features/attendance/domain/entities/attendance_time.h"
#include "features/attendance/view/widgets/attendance_paint.h"
#include "features/attendance/view/widgets/location/attendance_records_model.h"
#include "features/attendance/view/widgets/single/employee_text.h"
#include "ui_kit/theme/color_blend.h"
#include "core/constant/app_localizations.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/missing_value.h"

// "one two three" gives "OT" and "one" gives "O". Trimming first means that outer spaces cannot
// leave an empty first or last part. An empty name splits into one empty part and so reaches the
// "?".
QString ColleagueRow::initials(const QString& name) {
    const QStringList parts = name.trimmed().split(u' ');
    if (parts.size() >= 2) return (parts.first().left(1) + parts.last().left(1)).toUpper();
    if (!parts.isEmpty() && !parts.first().isEmpty()) return parts.first().left(1).toUpper();
    return QStringLiteral("?");
}

// A date that is set but invalid is treated like a missing one.
QString ColleagueRow::formatTime(const std::optional<QDateTime>& value, bool arabic) {
    return value && value->isValid() ? attendance_time::formatClock(*value, arabic) : missing_value::text();
}

// The word stands in only when there is no end at all. An end that is set but invalid shows the
// missing-value text instead.
QString ColleagueRow::timeRange(const AttendanceRecordEntity& record, bool arabic) {
    const QString end = record.end ? formatTime(record.end, arabic)
                                   : (arabic ? QStringLiteral("حاضر") : QStringLiteral("Attended"));
    return attendance_time::formatLtrTimeRange(formatTime(record.start, arabic), end);
}

QColor ColleagueRow::statusColor(const AttendanceRecordEntity& record, const QWidget* widget) {
    return attendanceStatusColor(record.status, ctx::isDark(widget), ctx::colorScheme(widget).outline);
}

QSize ColleagueRow::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), kHeight);
}

void ColleagueRow::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The cast needs the view to use the records model directly. With a proxy model in between it
    // would give null and the rows would stay blank.
    const auto* model = dynamic_cast<const AttendanceRecordsModel*>(index.model());
    const AttendanceRecordEntity* r = model ? model->recordAt(index.row()) : nullptr;
    if (!r) return;
    const QWidget* w = option.widget;
    const ColorScheme& scheme = ctx::colorScheme(w);
    const bool rtl = option.direction == Qt::RightToLeft;
    const QColor tone = statusColor(*r, w);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF row = QRectF(option.rect).adjusted(12, 6, -12, -6);
    const double d = 34;
    const QRectF circle(rtl ? row.right() - d : row.left(), row.top() + 2, d, d);
    attendance_paint::avatar(*painter, circle, initials(r->userDetails.name), withAlpha(tone, 0.13), tone,
                             employee_text::font(w, TextRole::labelMedium, 700));
    // These bounds hold the text beside the avatar. For a 300 wide item at 0, left to right, the
    // row spans 12 to 288 and the avatar 12 to 46, so the text runs from 56 to 288.
    const double left = rtl ? row.left() : circle.right() + 10;
    const double right = rtl ? circle.left() - 10 : row.right();
    const QFont nameFont = employee_text::font(w, TextRole::bodySmall, 600);
    const double line = QFontMetricsF(nameFont).height() + 2;
    const QFont pillFont = employee_text::font(w, TextRole::labelSmall, 600);
    const double pillW = r->status.isEmpty() ? 0 : attendance_paint::pillWidth(r->status, pillFont, 7);
    const QRectF pillBox(rtl ? left : right - pillW, row.top() + 1, pillW, line - 2);
    if (pillW > 0) attendance_paint::pill(*painter, pillBox, r->status, pillFont, tone, 0.09, 1, 0.26);
    // The name gives way to the pill and a gap of 6. With the bounds 56 to 288 and a 50 wide pill,
    // the name gets 232 - 50 - 6 = 176 pixels.
    const QRectF nameBox(rtl ? pillBox.right() + 6 : left, row.top(), right - left - pillW - 6, line);
    attendance_paint::text(*painter, nameBox, r->userDetails.name, nameFont, scheme.onSurface, rtl);
    const QFont small = employee_text::font(w, TextRole::labelSmall);
    const double smallH = QFontMetricsF(small).height() + 2;
    attendance_paint::text(*painter, QRectF(left, row.top() + line, right - left, smallH),
                           r->userDetails.role.value_or(QString()), small, scheme.outline, rtl);
    // The range reads left to right in both languages.
    painter->setLayoutDirection(Qt::LeftToRight);
    attendance_paint::text(*painter, QRectF(left, row.top() + line + smallH, right - left, smallH),
                           timeRange(*r, !ctx::loc(w).isEnglish()), small, scheme.onSurfaceVariant, rtl);
    // Also undoes the forced left-to-right direction, which would otherwise carry over to whatever
    // this painter draws next.
    painter->restore();
}
