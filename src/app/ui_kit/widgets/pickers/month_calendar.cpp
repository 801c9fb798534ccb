/*
 * Paints one month as a grid of seven columns and six rows and turns mouse releases into
 * callbacks. The month comes from focused_, and painting and hit testing share firstCell() and
 * cellRect(), so what is drawn and what reacts stay aligned in both reading directions. A tapped
 * day is only reported: the marks do not change until the owner calls setMarks(). The arrows, in
 * contrast, move the month here first and then report it.
 */
#include "ui_kit/widgets/pickers/month_calendar.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/constant/display_date.h"
#include "core/constant/app_localizations.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/theme/text_theme.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/table/app_data_table_config.h"

namespace {
constexpr int kHeader = 40;
constexpr int kWeekdays = 28;
constexpr int kCell = 44;
}  // namespace

MonthCalendar::MonthCalendar(QDate focusedDay, Options options, QWidget* parent)
    : QWidget(parent), focused_(focusedDay), options_(std::move(options)) {
    setObjectName(QStringLiteral("monthCalendar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Six rows hold any month, as up to 6 leading cells and 31 days make 37, more than five rows
    // offer. The height is thus 40 + 28 + 264 = 332 for each month and does not jump when the
    // month changes.
    setFixedHeight(kHeader + kWeekdays + 6 * kCell);
}

QSize MonthCalendar::sizeHint() const { return QSize(7 * kCell, kHeader + kWeekdays + 6 * kCell); }

void MonthCalendar::setFocusedDay(const QDate& day) {
    focused_ = day;
    update();
}

void MonthCalendar::setMarks(Marks marks) {
    marks_ = std::move(marks);
    update();
}

QLocale MonthCalendar::locale() const { return QLocale(ctx::locale(this)); }

QString MonthCalendar::title() const {
    return display_date::format(focused_, QStringLiteral("MMMM yyyy"), locale().language() == QLocale::Arabic);
}

// Both limits count as selectable.
bool MonthCalendar::isSelectable(const QDate& day) const {
    return day.isValid() && day >= options_.firstDay && day <= options_.lastDay;
}

QDate MonthCalendar::firstCell() const {
    const QDate first(focused_.year(), focused_.month(), 1);
    // Qt numbers Monday 1 to Sunday 7, and the remainder turns Sunday into 0. A month that starts
    // on a Friday goes back 5 days, one that starts on a Sunday goes back none.
    return first.addDays(-(first.dayOfWeek() % 7));  // back to Sunday
}

// Maps a cell number from 0 to 41 to its place. At a width of 350, index 9 is column 2 of row 1,
// so its left is 100 and its top 40 + 28 + 44 = 112.
QRect MonthCalendar::cellRect(int index) const {
    const int col = index % 7, row = index / 7;
    const double w = width() / 7.0;
    QRect r(int(col * w), kHeader + kWeekdays + row * kCell, int(w), kCell);
    // QRect::right() is the last pixel inside, hence the extra 1. In the example a right of 149
    // moves the cell to 350 - 149 - 1 = 200, the place of column 4.
    if (layoutDirection() == Qt::RightToLeft) r.moveLeft(width() - r.right() - 1);
    return r;
}

QRect MonthCalendar::dayRect(const QDate& day) const {
    // Leading and trailing cells belong to other months and are not drawn, so their days get an
    // empty rectangle.
    if (day.year() != focused_.year() || day.month() != focused_.month()) return {};
    return cellRect(int(firstCell().daysTo(day)));
}

QRect MonthCalendar::titleRect() const { return QRect(width() / 2 - 90, 0, 180, kHeader); }
QRect MonthCalendar::previousRect() const {
    const QRect r(0, 4, 32, 32);
    return layoutDirection() == Qt::RightToLeft ? QRect(width() - 32, 4, 32, 32) : r;
}
QRect MonthCalendar::nextRect() const {
    const QRect r(width() - 32, 4, 32, 32);
    return layoutDirection() == Qt::RightToLeft ? QRect(0, 4, 32, 32) : r;
}
QString MonthCalendar::previousGlyph() const {
    return layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron-right") : QStringLiteral("chevron-left");
}
QString MonthCalendar::nextGlyph() const {
    return layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron-left") : QStringLiteral("chevron-right");
}

void MonthCalendar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    const TextTheme& t = ctx::textTheme(this);
    QFont titleFont = t[TextRole::titleSmall].toFont();
    titleFont.setBold(true);
    p.setFont(titleFont);
    p.setPen(s.onSurface);
    p.drawText(QRect(40, 0, width() - 80, kHeader), Qt::AlignCenter, title());
    for (const auto& [r, glyph] : {std::pair{previousRect(), previousGlyph()}, std::pair{nextRect(), nextGlyph()}})
        KitIcons::paint(p, QRectF(r.center().x() - 8, r.center().y() - 8, 16, 16), glyph, s.onSurfaceVariant);

    QFont weekday = t[TextRole::labelSmall].toFont();
    weekday.setWeight(fontWeightOf(600));
    p.setFont(weekday);
    p.setPen(s.outline);
    // Names are taken by column number, so the list must start with Sunday as firstCell() does.
    const QStringList names = AppDataTableConfig::texts(ctx::loc(this).isEnglish()).weekdays;
    for (int i = 0; i < 7; ++i) {
        // Borrows the column from the first row of days, mirroring included, and moves it up into
        // the weekday strip.
        QRect r = cellRect(i);
        r.moveTop(kHeader);
        r.setHeight(kWeekdays);
        p.drawText(r, Qt::AlignCenter, names.value(i));
    }

    const std::optional<QDate> a = marks_.rangeStart, b = marks_.rangeEnd;
    QFont dayFont = t[TextRole::bodySmall].toFont();
    dayFont.setWeight(fontWeightOf(500));
    QFont bold = dayFont;
    bold.setBold(true);
    const QDate start = firstCell();
    for (int i = 0; i < 42; ++i) {
        const QDate day = start.addDays(i);
        if (day.month() != focused_.month()) continue;
        const QRect r = cellRect(i);
        const QRectF circle(r.center().x() - 17, r.center().y() - 17, 34, 34);
        // Strictly between the ends: a range from the 10th to the 13th has the 11th and 12th in
        // the band, while the ends get circles.
        const bool inBand = a && b && day > *a && day < *b;
        const bool isEnd = (a && day == *a) || (b && day == *b) || (marks_.selected && day == *marks_.selected);
        // An end joins the band only when both ends are set and differ, so a range of one day
        // shows just its circle.
        if (inBand || (a && b && *a != *b && isEnd && (day == *a || day == *b))) {
            // The band runs behind the range, from the start's centre to the end's.
            QRectF band(r.left(), circle.top(), r.width(), circle.height());
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            // In right-to-left the following days lie to the left, so the start's cell loses its
            // right half instead of its left.
            if (a && day == *a) (rtl ? band.setRight(r.center().x()) : band.setLeft(r.center().x()));
            if (b && day == *b) (rtl ? band.setLeft(r.center().x()) : band.setRight(r.center().x()));
            p.fillRect(band, withAlpha(s.primary, 0.08));
        }
        QColor text = isSelectable(day) ? s.onSurface : withAlpha(s.onSurface, 0.3);
        p.setFont(dayFont);
        // The filled circle comes before the today mark, so a chosen today looks like any other
        // chosen day. Its white text also replaces the dimming of a day that is not selectable.
        if (isEnd) {
            p.setPen(Qt::NoPen);
            p.setBrush(s.primary);
            p.drawEllipse(circle);
            text = Qt::white;
            p.setFont(bold);
        } else if (day == options_.today) {
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(s.primary, 0.1));
            p.drawEllipse(circle);
            text = s.primary;
            p.setFont(bold);
        } else if (inBand) {
            text = s.primary;
        }
        p.setPen(text);
        p.drawText(r, Qt::AlignCenter, QString::number(day.day()));
    }
}

void MonthCalendar::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (titleRect().contains(at)) {
        if (options_.onTitleTapped) options_.onTitleTapped();
        return;
    }
    // The arrows are not stopped at firstDay or lastDay; months beyond them can be shown, but
    // their days are dimmed and do not react.
    if (previousRect().contains(at) || nextRect().contains(at)) {
        focused_ = focused_.addMonths(previousRect().contains(at) ? -1 : 1);
        // The focus goes to the first of the month, so onMonthChanged does not receive the day
        // that was focused before.
        focused_ = QDate(focused_.year(), focused_.month(), 1);
        update();
        if (options_.onMonthChanged) options_.onMonthChanged(focused_);
        return;
    }
    const QDate start = firstCell();
    for (int i = 0; i < 42; ++i) {
        const QDate day = start.addDays(i);
        // The month test is needed because the 42 cells also cover days of the neighbouring
        // months, which are not painted. A tap on a day outside the limits ends without a
        // callback.
        if (day.month() == focused_.month() && cellRect(i).contains(at) && isSelectable(day)) {
            if (options_.onDayTapped) options_.onDayTapped(day);
            return;
        }
    }
}
