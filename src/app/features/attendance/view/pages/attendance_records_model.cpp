/*
 * Holds attendance records for a list view and paints each as a card. setRecords compares the new
 * list with the held one and reports either appended rows or a full reset. The delegate takes a
 * row's record straight from the model through records(), not through data(), and works out the
 * positions of chip and texts for both reading directions.
 */
#include "features/attendance/view/pages/attendance_records_model.h"

#include <QPainter>
#include <QPainterPath>

#include "features/attendance/domain/entities/attendance_time.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"

void AttendanceRecordsModel::setRecords(const QList<AttendanceRecordEntity>& records) {
    // The size test comes first so that the compared range stays inside the new list. With 20
    // records held and 30 passed whose first 20 are equal, rows 20 to 29 are inserted and the view
    // keeps its scroll position and selection.
    const bool grew = records.size() > records_.size() &&
                      std::equal(records_.cbegin(), records_.cend(), records.cbegin(), records.cbegin() + records_.size());
    if (grew) {
        const int first = int(records_.size());
        beginInsertRows({}, first, int(records.size()) - 1);
        records_ = records;
        endInsertRows();
        return;
    }
    // A reset drops the view's selection, so an equal list must not cause one.
    if (records == records_) return;
    beginResetModel();
    records_ = records;
    endResetModel();
}

QVariant AttendanceRecordsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= records_.size()) return {};
    const AttendanceRecordEntity& r = records_.at(index.row());
    if (role == Qt::DisplayRole) return r.userDetails.name;
    if (role == recordRole) return QVariant::fromValue(index.row());
    return {};
}

QString AttendanceRecordDelegate::timeRange(const AttendanceRecordEntity& record) {
    return attendance_time::formatLtrTimeRange(attendance_time::formatTime(record.start),
                                               record.end ? attendance_time::formatTime(*record.end) : QStringLiteral("--"));
}

QSize AttendanceRecordDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The height has to match the offsets in paint(): 76 less 4 above and below is a card 68 high,
    // and 7 + 20 + 17 + 17 ends the last text line at 61, 7 above its bottom.
    return QSize(option.rect.width(), kHeight);
}

void AttendanceRecordDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // With a proxy model in between this cast fails, and the row stays unpainted.
    const auto* model = dynamic_cast<const AttendanceRecordsModel*>(index.model());
    if (!model || index.row() >= model->records().size()) return;
    const AttendanceRecordEntity& r = model->records().at(index.row());
    const QWidget* w = option.widget;
    const ColorScheme& scheme = ctx::colorScheme(w);
    const bool rtl = option.direction == Qt::RightToLeft;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(option.rect).adjusted(4, 4, -4, -4);
    painter->setPen(QPen(scheme.outlineVariant, 0.6));
    painter->setBrush(scheme.surfaceContainer);
    painter->drawRoundedRect(card, 12, 12);

    const bool late = r.status == u"late";
    // A throwaway record carries one of two statuses, so color() sees just those; any status but
    // an exact "late" gets the on time tint and label.
    AttendanceRecordEntity shown;
    shown.status = late ? QStringLiteral("late") : QStringLiteral("on time");
    const QColor tint = shown.color(ctx::isDark(w));
    const QString status = late ? ctx::tr2(w, QStringLiteral("Late"), QStringLiteral("متأخر"))
                                : ctx::tr2(w, QStringLiteral("On Time"), QStringLiteral("في الوقت"));
    QFont chipFont = ctx::font(w, TextRole::labelSmall, 600);
    const QFontMetrics chipMetrics(chipFont);
    const double chipWidth = chipMetrics.horizontalAdvance(status) + 16;
    QRectF chip(0, card.top() + 12, chipWidth, chipMetrics.height() + 6);
    // In a row 400 wide the card spans 4 to 396; left to right, a chip 60 wide starts at 324 and
    // the texts get 18 to 312.
    chip.moveLeft(rtl ? card.left() + 12 : card.right() - 12 - chipWidth);
    QColor chipFill = tint;
    chipFill.setAlphaF(ctx::isDark(w) ? 0.25 : 0.6);
    painter->setPen(Qt::NoPen);
    painter->setBrush(chipFill);
    painter->drawRoundedRect(chip, chip.height() / 2, chip.height() / 2);
    painter->setPen(scheme.onSurface);
    painter->setFont(chipFont);
    painter->drawText(chip, Qt::AlignCenter, status);

    const double textLeft = rtl ? chip.right() + 12 : card.left() + 14;
    const double textRight = rtl ? card.right() - 14 : chip.left() - 12;
    const QRectF nameBox(textLeft, card.top() + 7, textRight - textLeft, 20);
    const QFont nameFont = ctx::font(w, TextRole::titleSmall, 600);
    painter->setFont(nameFont);
    painter->setPen(scheme.onSurface);
    // The side is already picked by rtl; AlignAbsolute stops Qt from mirroring it a second time.
    const Qt::Alignment lead = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    painter->drawText(nameBox, lead,
                      QFontMetrics(nameFont).elidedText(bidi::isolated(r.userDetails.name), Qt::ElideRight, int(nameBox.width())));
    const QFont small = ctx::font(w, TextRole::bodySmall);
    painter->setFont(small);
    painter->setPen(scheme.onSurfaceVariant);
    const QRectF roleBox(textLeft, nameBox.bottom(), textRight - textLeft, 17);
    painter->drawText(roleBox, lead, bidi::isolated(r.userDetails.role.value_or(QString())));
    // The range reads left to right in both languages, at the text's side of the card.
    const QRectF timeBox(card.left() + 14, roleBox.bottom(), card.width() - 28, 17);
    painter->setLayoutDirection(Qt::LeftToRight);
    painter->drawText(timeBox, lead, timeRange(r));
    // Also undoes the left-to-right direction set for the time range, which would otherwise carry
    // over to the next row.
    painter->restore();
}
