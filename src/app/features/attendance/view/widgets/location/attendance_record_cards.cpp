/*
 * Paints attendance records as cards straight onto an item view, through two delegates: a one-row
 * card for active attendance and a taller grid card for history. Both fetch the record behind the
 * index with recordOf() and draw a progress arc in its place when there is none. Small helpers
 * choose the words and colours from the record, and paint() measures those words to share out the
 * width. Positions are worked out for both reading directions, since the painter does not mirror
 * anything by itself.
 */
#include "features/attendance/view/widgets/location/attendance_record_cards.h"

#include <QListView>
#include <QPainter>

#include "features/attendance/domain/entities/attendance_time.h"
#include "features/attendance/view/widgets/attendance_paint.h"
#include "features/attendance/view/widgets/location/attendance_records_model.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/bidi_text.h"
#include "core/constant/app_localizations.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/random_light_color.h"
#include "ui_kit/widgets/string_utils.h"

namespace {

constexpr QRgb kTeal = 0xFF009688;
constexpr QRgb kAmber = 0xFFFFC107;

// The cast needs the index to come straight from an AttendanceRecordsModel. An index of another
// model, a proxy included, gives nullptr, and both paint() methods then draw the progress arc.
const AttendanceRecordEntity* recordOf(const QModelIndex& index) {
    const auto* model = dynamic_cast<const AttendanceRecordsModel*>(index.model());
    return model ? model->recordAt(index.row()) : nullptr;
}

// There are two sets of texts, so a language other than English counts as Arabic here.
bool arabicOf(const QWidget* w) { return !ctx::loc(w).isEnglish(); }

}  // namespace

void paintTrailingIndicator(QPainter* painter, const QStyleOptionViewItem& option, double size) {
    // Centres the square in the row: in a 100 x 60 row at the origin, size 20 gives a box starting
    // at (40, 20).
    const QRectF box(QRectF(option.rect).center() - QPointF(size / 2, size / 2), QSizeF(size, size));
    attendance_paint::progressArc(*painter, box, ctx::colorScheme(option.widget).primary);
}

ActiveAttendanceCard::ActiveAttendanceCard(CompanyName company, QObject* parent)
    : QStyledItemDelegate(parent), company_(std::move(company)) {}

QString ActiveAttendanceCard::chipText(const AttendanceRecordEntity& record, bool arabic) {
    // A record without an end is a shift still open; chipColor() tests the same field, so the word
    // and its colour agree.
    if (!record.end) return arabic ? QStringLiteral("نشط") : QStringLiteral("ACTIVE");
    return arabic ? QStringLiteral("منتهي") : QStringLiteral("ENDED");
}

QColor ActiveAttendanceCard::chipColor(const AttendanceRecordEntity& record, const QWidget* widget) {
    return record.end ? ctx::colorScheme(widget).outline : QColor::fromRgba(kTeal);
}

QString ActiveAttendanceCard::subtitle(const AttendanceRecordEntity& record, const QWidget* widget) const {
    // Both parts are isolated so that a role in one script and a company name in the other do not
    // reorder each other around the bullet. A missing role or an empty company callback leaves its
    // side blank, and the bullet stays.
    return bidi::isolated(record.userDetails.role.value_or(QString())) + QStringLiteral(" • ") +
           bidi::isolated(company_ ? company_(widget) : QString());
}

QSize ActiveAttendanceCard::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), kHeight);
}

void ActiveAttendanceCard::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const AttendanceRecordEntity* r = recordOf(index);
    // This return comes before painter->save(), so the save and restore calls stay paired on both
    // paths.
    if (!r) {
        paintTrailingIndicator(painter, option, 20);
        return;
    }
    const QWidget* w = option.widget;
    const ColorScheme& scheme = ctx::colorScheme(w);
    const bool rtl = option.direction == Qt::RightToLeft;
    // The view uses one painter for many rows, so the pen, brush and render hint set below must be
    // undone at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(option.rect).adjusted(2, 3, -2, -3);
    painter->setPen(QPen(withAlpha(scheme.primary, 0.2), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 30, 30);

    const double d = 44;
    const QRectF circle(rtl ? card.right() - 14 - d : card.left() + 14, card.center().y() - d / 2, d, d);
    const QString initials = StringUtils::getNameInitials(r->userDetails.name);
    attendance_paint::avatar(*painter, circle, initials, getRandomLightColor(w, initials), scheme.onSurface,
                             ctx::font(w, TextRole::titleSmall, 700));

    const QString chip = chipText(*r, arabicOf(w));
    const QFont chipFont = ctx::font(w, TextRole::labelMedium, 400);
    const double chipW = attendance_paint::pillWidth(chip, chipFont);
    const double left = rtl ? card.left() + 14 : circle.right() + 12;
    // `left` and `right` bound the text column between the avatar and the far edge. Left to right
    // in a row 400 px wide, the card runs from 2 to 398, the avatar from 16 to 60 and the text
    // from 72 to 382.
    const double right = rtl ? circle.left() - 12 : card.right() - 16;
    const QFont nameFont = ctx::font(w, TextRole::titleSmall, 600);
    const double line = QFontMetricsF(nameFont).height() + 4;
    // Two lines of equal height meet at the card's centre: the name above, the subtitle below.
    const double top = card.center().y() - line;
    const QRectF chipBox(rtl ? left : right - chipW, top + 1, chipW, line - 2);
    attendance_paint::pill(*painter, chipBox, chip, chipFont, chipColor(*r, w), 0.05);
    // The name gives up the chip's width and a gap of 8. In the 400 px row with a chip of 60 it
    // gets 310 - 60 - 8 = 242 and ends at 314, where the chip starts at 322. The subtitle has its
    // line to itself and keeps the full 310.
    const QRectF nameBox(rtl ? chipBox.right() + 8 : left, top, (right - left) - chipW - 8, line);
    attendance_paint::text(*painter, nameBox, r->userDetails.name, nameFont, scheme.onSurface, rtl);
    const QRectF subBox(left, top + line, right - left, line);
    attendance_paint::text(*painter, subBox, subtitle(*r, w), ctx::font(w, TextRole::bodySmall), scheme.outline, rtl);
    painter->restore();
}

QString AttendanceHistoryCard::statusLabel(const AttendanceRecordEntity& record, bool arabic) {
    if (isLate(record)) return arabic ? QStringLiteral("متأخر") : QStringLiteral("Late");
    return arabic ? QStringLiteral("في الوقت") : QStringLiteral("On Time");
}

QColor AttendanceHistoryCard::statusColor(const AttendanceRecordEntity& record) {
    return QColor::fromRgba(isLate(record) ? kAmber : kTeal);
}

QString AttendanceHistoryCard::dateText(const AttendanceRecordEntity& record, const QLocale& locale) {
    const bool arabic = locale.language() == QLocale::Arabic;
    // The line break after the comma is a contract with paint(), which splits the text there to
    // draw the day and the time as separate lines.
    return attendance_time::formatDayMonthYear(record.start, arabic) + (arabic ? QStringLiteral("،\n") : QStringLiteral(",\n")) +
           attendance_time::formatClock(record.start, arabic);
}

QString AttendanceHistoryCard::checkInText(const AttendanceRecordEntity& record, bool arabic) {
    return attendance_time::formatClockPadded(record.start, arabic);
}

QString AttendanceHistoryCard::checkOutText(const AttendanceRecordEntity& record, bool arabic) {
    // An open shift has no end to format, so dashes hold its place.
    return record.end ? attendance_time::formatClockPadded(*record.end, arabic) : QStringLiteral("--");
}

QSize AttendanceHistoryCard::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The grid's cell less its spacing.
    if (const auto* view = qobject_cast<const QListView*>(option.widget); view && view->gridSize().isValid())
        return view->gridSize() - QSize(kGap, kGap);
    // Reached when the view is not a QListView or has no grid size set; the height then follows
    // from the width and the fixed aspect.
    return QSize(option.rect.width(), int(option.rect.width() / kAspect));
}

void AttendanceHistoryCard::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const AttendanceRecordEntity* r = recordOf(index);
    if (!r) {
        paintTrailingIndicator(painter, option, 28);
        return;
    }
    const QWidget* w = option.widget;
    const ColorScheme& scheme = ctx::colorScheme(w);
    const bool dark = ctx::isDark(w);
    const bool rtl = option.direction == Qt::RightToLeft;
    const bool arabic = arabicOf(w);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(withAlpha(scheme.primary, 0.2), 1));
    painter->setBrush(dark ? scheme.surfaceContainer : scheme.onPrimary);
    painter->drawRoundedRect(card, 15, 15);
    const QRectF body = card.adjusted(14, 12, -14, -10);
    // This is the body's height in pixels, not a count. The avatar takes 30% of it, held between
    // 30 and 48: a height of 150 gives 45, and 80 would give 24 and is raised to 30.
    const double rows = body.height();

    // Header: initials, name over role, status chip.
    const double d = std::clamp(rows * 0.3, 30.0, 48.0);
    const QRectF circle(rtl ? body.right() - d : body.left(), body.top(), d, d);
    const QString initials = StringUtils::getNameInitials(r->userDetails.name);
    attendance_paint::avatar(*painter, circle, initials, getRandomLightColor(w, initials), scheme.onSurface,
                             ctx::font(w, TextRole::labelLarge, 700));
    const QString chip = statusLabel(*r, arabic);
    const QFont chipFont = ctx::font(w, TextRole::labelMedium, 400);
    const double chipW = attendance_paint::pillWidth(chip, chipFont);
    const double chipH = QFontMetricsF(chipFont).height() + 6;
    const QRectF chipBox(rtl ? body.left() : body.right() - chipW, circle.center().y() - chipH / 2, chipW, chipH);
    attendance_paint::pill(*painter, chipBox, chip, chipFont, statusColor(*r), 0.05);
    // The chip and the avatar swap sides with the direction, so the text always lies between them,
    // 10 px from the avatar and 8 px from the chip.
    const double textLeft = rtl ? chipBox.right() + 8 : circle.right() + 10;
    const double textRight = rtl ? circle.left() - 10 : chipBox.left() - 8;
    const QFont nameFont = ctx::font(w, TextRole::bodySmall, 600);
    const QFont roleFont = ctx::font(w, TextRole::labelMedium);
    const double nameH = QFontMetricsF(nameFont).height();
    const QRectF nameBox(textLeft, circle.center().y() - nameH, textRight - textLeft, nameH);
    attendance_paint::text(*painter, nameBox, r->userDetails.name, nameFont, scheme.onSurface, rtl);
    const QRectF roleBox(textLeft, circle.center().y(), textRight - textLeft, QFontMetricsF(roleFont).height());
    attendance_paint::text(*painter, roleBox, r->userDetails.role.value_or(QString()), roleFont, scheme.outline, rtl);

    // The check-in day and time, and the working hours.
    const QFont small = ctx::font(w, TextRole::labelMedium);
    const double lineH = QFontMetricsF(small).height();
    const double dateTop = circle.bottom() + 8;
    const double icon = 18;
    const double half = body.width() / 2;
    const QLocale locale(ctx::locale(w));
    const QStringList date = dateText(*r, locale).split(u'\n');
    // value() returns an empty string for a missing part, so a text without a line break would
    // leave the time line blank rather than fail. The time is forced left to right to keep its
    // order inside Arabic text.
    const QString dayLine = date.value(0), timeLine = bidi::ltr(date.value(1).trimmed());
    const QString hours = bidi::ltr(r->workingHours);
    // The day takes the room it needs (a long Arabic month) from the working hours, which keep theirs.
    const QFontMetricsF metrics(small);
    const double hoursW = std::min(metrics.horizontalAdvance(hours) + 1, half - icon - 6);
    const double dateRoom = body.width() - 2 * (icon + 6) - 12 - hoursW;
    // The upper bound is raised to the lower one because std::clamp needs them in order. With a
    // body of 300 the lower bound is 150 - 24 = 126; hours 40 wide take 41 and leave the date up
    // to 300 - 48 - 12 - 41 = 199, so a day 150 wide gets 151. Hours capped at 126 would leave
    // 114, and the date then gets 126.
    const double dateW = std::clamp(std::max(metrics.horizontalAdvance(dayLine), metrics.horizontalAdvance(timeLine)) + 1,
                                    half - icon - 6, std::max(half - icon - 6, dateRoom));
    // Takes a left edge worked out for left to right and mirrors it inside the body. The width is
    // needed because the item's other edge becomes its left one: in a body from 14 to 314, an 18
    // px icon at 14 moves to 314 - 0 - 18 = 296.
    const auto visual = [&](double x, double width) { return rtl ? body.right() - (x - body.left()) - width : x; };
    KitIcons::paint(*painter, QRectF(visual(body.left(), icon), dateTop + (2 * lineH - icon) / 2, icon, icon),
                    QStringLiteral("calendar"), scheme.outline);
    const double dateX = visual(body.left() + icon + 6, dateW);
    attendance_paint::text(*painter, QRectF(dateX, dateTop, dateW, lineH), dayLine, small, scheme.onSurface, rtl);
    attendance_paint::text(*painter, QRectF(dateX, dateTop + lineH, dateW, lineH), timeLine, small, scheme.onSurface, rtl);
    const double clockLeft = body.left() + icon + 6 + dateW + 12;
    KitIcons::paint(*painter, QRectF(visual(clockLeft, icon), dateTop + (2 * lineH - icon) / 2, icon, icon),
                    QStringLiteral("clock"), scheme.outline);
    const double hoursLeft = clockLeft + icon + 6;
    // Held at zero so that a very narrow card does not produce a box of negative width.
    const double hoursRoom = std::max(0.0, body.right() - hoursLeft);
    attendance_paint::text(*painter, QRectF(visual(hoursLeft, hoursRoom), dateTop, hoursRoom, 2 * lineH), hours, small,
                           scheme.onSurface, rtl);

    // Checked in and out.
    const double timesTop = std::max(dateTop + 2 * lineH + 8, body.bottom() - 2 * lineH - 2);
    QFont label = ctx::font(w, TextRole::bodySmall);
    const QFont value = ctx::font(w, TextRole::labelMedium, 600);
    const QString titles[2] = {arabic ? QStringLiteral("وقت الدخول") : QStringLiteral("Checked in at"),
                               arabic ? QStringLiteral("وقت الخروج") : QStringLiteral("Checked out at")};
    const QString values[2] = {bidi::ltr(checkInText(*r, arabic)), bidi::ltr(checkOutText(*r, arabic))};
    // `label` is captured by reference, so each call measures the font at its current size. The
    // shrinking loop below depends on this to see its own progress. It stops at 9 px, and a font
    // sized in points reports a pixel size of -1 and is left as it is.
    const auto need = [&](int i) {
        return std::max(QFontMetricsF(label).horizontalAdvance(titles[i]), QFontMetricsF(value).horizontalAdvance(values[i])) + 1;
    };
    // Long labels on a narrow card shrink to share the row rather than lose their ends.
    while (need(0) + need(1) + 8 > body.width() && label.pixelSize() > 9) label.setPixelSize(label.pixelSize() - 1);
    // The second column starts half way, or earlier when its texts need the room and the first leaves it.
    const double secondStart = std::clamp(body.width() - need(1), std::min(half, need(0) + 8), half);
    // In a body of 300 with needs of 100 and 180, the second column starts at 300 - 180 = 120,
    // between the limits 108 and 150. The first is then 116 wide, its last 4 px kept as a gap, and
    // the second 180. A second need of 120 would give 180, which is cut to the half at 150.
    const double starts[2] = {0, secondStart}, widths[2] = {secondStart - 4, body.width() - secondStart};
    for (int i = 0; i < 2; ++i) {
        const double x = visual(body.left() + starts[i], widths[i]);
        attendance_paint::text(*painter, QRectF(x, timesTop, widths[i], lineH), titles[i], label, scheme.outline, rtl);
        attendance_paint::text(*painter, QRectF(x, timesTop + lineH, widths[i], lineH), values[i], value, scheme.onSurface, rtl);
    }
    painter->restore();
}
