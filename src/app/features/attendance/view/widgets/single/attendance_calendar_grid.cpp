/*
 * Paints one month of attendance days and lets the user page through months and pick a day. The
 * grid holds the month, the history and the selection; its inner day view reads them back on each
 * paint and sends taps to choose(). A tap only reports the day through a callback, and the
 * highlight moves when setSelectedKey() is called. Whatever changes the month or the history must
 * end in retranslate(), which refreshes the texts, the buttons and the place of today's dot
 * together. Days are matched by their text keys, built by one shared function.
 */
#include "features/attendance/view/widgets/single/attendance_calendar_grid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "core/constant/display_date.h"
#include "core/helpers/clock.h"
#include "features/attendance/domain/entities/attendance_status.h"
#include "features/attendance/domain/entities/attendance_time.h"
#include "features/attendance/view/widgets/attendance_paint.h"
#include "features/attendance/view/widgets/pulsing_dot.h"
#include "features/attendance/view/widgets/single/employee_text.h"
#include "ui_kit/layout/app_colors.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/bidi_text.h"
#include "core/constant/app_localizations.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

constexpr QRgb kStarBlue = 0xFF64B5F6;
// Used both between the day cells and between the weekday names, so that each name stays above its
// column.
constexpr int kGap = 5;

// The status is the key that picks the square's colour; the two texts are the label in either
// language.
struct LegendItem {
    const char* status;
    const char* en;
    const char* ar;
};
// The order matters: retranslate() pairs entry i with legend_[i], which the constructor fills in
// this same order. Six entries at three a row give two rows.
constexpr LegendItem kLegend[] = {
    {"complete", "Complete", "مكتمل"},       {"absent", "Absent", "غياب"},
    {"incomplete", "Incomplete", "غير مكتمل"}, {"missing-checkout", "Missing Checkout", "تسجيل خروج مفقود"},
    {"holiday", "Holiday", "إجازة رسمية"},    {"time-off", "Day Off", "يوم عطلة"},
};

// A small square in a status's colour.
class LegendSquare final : public QWidget {
public:
    LegendSquare(QString status, QWidget* parent) : QWidget(parent), status_(std::move(status)) { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(attendanceStatusColor(status_, ctx::isDark(this)));
        p.drawRoundedRect(QRectF(rect()), 2, 2);
    }

private:
    QString status_;
};

class Divider final : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), ctx::colorScheme(this).outlineVariant); }
};

}  // namespace

namespace calendar {

// The day cells, painted: seven columns of 80-high rows. A tap on a day with a record chooses
// it; today's cell carries the pulsing dot.
class DaysView final : public QWidget {
public:
    explicit DaysView(AttendanceCalendarGrid* grid) : QWidget(grid), grid_(grid) {
        // Without tracking, move events come only while a button is held, and the hover tint would
        // not follow the pointer.
        setMouseTracking(true);
        dot_ = pulsing_dot::make(5, [](const QWidget* w) { return ctx::colorScheme(w).primary; }, this);
        // Stays hidden until placeDot() finds today in the month on screen.
        dot_->hide();
    }
    // Each row counts 80 plus a gap of 5, the last one too: a month of 42 cells has 6 rows and
    // asks for a height of 510. The height depends on the month, so the grid calls
    // updateGeometry() whenever the month may have changed.
    QSize sizeHint() const override { return QSize(7 * 60, rows() * (AttendanceCalendarGrid::kRowHeight + kGap)); }
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Divides without remainder, because the trailing blanks fill the last week.
    int rows() const { return grid_->cellCount() / 7; }

    // Maps a cell index, blanks included, to its box. At a width of 450 a cell is (450 - 30) / 7 =
    // 60 wide, so index 8 is column 1 of row 1 and starts at (65, 85). Right to left the same
    // index takes column 5 and starts at x = 325. Painting, hit testing and the dot all go through
    // here, which keeps them in step.
    QRectF cellRect(int index) const {
        const double w = (width() - 6.0 * kGap) / 7.0;
        int column = index % 7;
        if (layoutDirection() == Qt::RightToLeft) column = 6 - column;
        return QRectF(column * (w + kGap), (index / 7) * (AttendanceCalendarGrid::kRowHeight + kGap), w,
                      AttendanceCalendarGrid::kRowHeight);
    }
    // Tests the day cells one by one and returns 0 for the gaps and the blank cells; days start at
    // 1, so 0 can stand for none.
    int dayAt(QPointF pos) const {
        const int lead = AttendanceCalendarGrid::leadingBlanks(grid_->month(), grid_->year());
        const int days = AttendanceCalendarGrid::daysIn(grid_->month(), grid_->year());
        for (int d = 1; d <= days; ++d)
            if (cellRect(lead + d - 1).contains(pos)) return d;
        return 0;
    }
    // The dot is a child widget and not part of the painting, so it must be placed again whenever
    // the month, the width or the layout direction changes. When no day of the month on screen has
    // today's key, the loop runs out and the dot is hidden.
    void placeDot() {
        const int lead = AttendanceCalendarGrid::leadingBlanks(grid_->month(), grid_->year());
        const int days = AttendanceCalendarGrid::daysIn(grid_->month(), grid_->year());
        const QString today = grid_->todayKey();
        for (int d = 1; d <= days; ++d) {
            if (AttendanceCalendarGrid::keyOf(grid_->year(), grid_->month(), d) != today) continue;
            const QRectF cell = cellRect(lead + d - 1);
            const QFont f = employee_text::mono(this, TextRole::labelLarge, 600);
            const double numberW = QFontMetricsF(f).horizontalAdvance(QString::number(d));
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            // The dot sits 6 past the day number, which itself is inset by 10. Right to left, its
            // own width of 5 is taken off as well, since setGeometry() wants the left edge.
            const double x = rtl ? cell.right() - 10 - numberW - 6 - 5 : cell.left() + 10 + numberW + 6;
            // Half the number's height less half the dot's 5 centres the dot on the number's line.
            dot_->setGeometry(int(x), int(cell.top() + 10 + QFontMetricsF(f).height() / 2 - 2.5), 5, 5);
            dot_->show();
            return;
        }
        dot_->hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        const bool dark = ctx::isDark(this);
        const bool arabic = !ctx::loc(this).isEnglish();
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const int month = grid_->month(), year = grid_->year();
        const int lead = AttendanceCalendarGrid::leadingBlanks(month, year);
        const int days = AttendanceCalendarGrid::daysIn(month, year);
        const QString today = grid_->todayKey();
        const QFont numberFont = employee_text::mono(this, TextRole::labelLarge, 600);
        const QFont labelFont = employee_text::font(this, TextRole::labelSmall, 600);
        for (int d = 1; d <= days; ++d) {
            // Pulled in by half a pixel so that the border, which is drawn centred on the edge,
            // stays inside the cell.
            const QRectF cell = cellRect(lead + d - 1).adjusted(0.5, 0.5, -0.5, -0.5);
            const QString key = AttendanceCalendarGrid::keyOf(year, month, d);
            const auto found = grid_->history().attendanceRecords.constFind(key);
            // Points into the grid's own history, which painting leaves unchanged; null for a day
            // without a record. A record may still lack a status, so the two are tested separately
            // below.
            const DayRecord* record = found == grid_->history().attendanceRecords.constEnd() ? nullptr : &*found;
            const std::optional<QString> status = record ? record->status : std::nullopt;
            const QColor tone = attendanceStatusColor(status, dark, QColor(Qt::transparent));
            const bool isToday = key == today;
            const bool selected = grid_->selectedKey() && *grid_->selectedKey() == key;
            // The previous key stays set after the fade has ended; by then selectionShown() is 1,
            // so that cell gets 1 - 1 = 0 and looks plain.
            const bool wasSelected = grid_->previousKey() && *grid_->previousKey() == key;
            // 1 for the selected look, 0 for the plain one; between them while the change shows.
            const double lit = selected ? grid_->selectionShown() : wasSelected ? 1 - grid_->selectionShown() : 0;
            // Only days with a record light up, the same ones choose() accepts.
            const bool hovered = record && hovered_ == d;
            p.setBrush(lerpColor(s.surfaceContainerLow, withAlpha(tone, 0.07), lit));
            const QColor plainBorder = isToday ? s.primary : s.outlineVariant;
            // The pen grows from 0.7 to 1.1 with the selection; halfway through the fade it is
            // 0.9.
            p.setPen(QPen(lerpColor(plainBorder, tone, lit), 0.7 + 0.4 * lit));
            p.drawRoundedRect(cell, 8, 8);
            if (hovered) {
                p.setPen(Qt::NoPen);
                p.setBrush(withAlpha(tone, 0.06));
                p.drawRoundedRect(cell, 8, 8);
            }
            // The status bar along the top edge widens as the cell is selected: its inset shrinks
            // from 7 to 4 on both sides.
            const double inset = 7 - 3 * lit;
            p.setPen(Qt::NoPen);
            p.setBrush(tone);
            p.drawRoundedRect(QRectF(cell.left() + inset, cell.top(), cell.width() - 2 * inset, 1.3), 0.6, 0.6);
            const QRectF numberBox(cell.left() + 10, cell.top() + 10, cell.width() - 20, QFontMetricsF(numberFont).height());
            attendance_paint::text(p, numberBox, QString::number(d), numberFont, isToday ? s.primary : s.outline, rtl);
            // The star takes the same spot beside the number as the pulsing dot, so today's cell
            // leaves it out.
            if (record && record->holiday && !isToday) {
                const double numberW = QFontMetricsF(numberFont).horizontalAdvance(QString::number(d));
                // As with the dot, the right to left case also subtracts the star's width of 14 to
                // reach its left edge.
                const double x = rtl ? numberBox.right() - numberW - 6 - 14 : numberBox.left() + numberW + 6;
                KitIcons::paint(p, QRectF(x, numberBox.center().y() - 7, 14, 14), QStringLiteral("star"),
                                QColor::fromRgba(kStarBlue));
            }
            if (status) {
                const QString label = attendanceStatusLabel(status, arabic, *status);
                const double h = QFontMetricsF(labelFont).height() + 2;
                // Measured up from the bottom edge, so the label keeps its distance of 8 from it
                // whatever the font's height.
                attendance_paint::text(p, QRectF(cell.left() + 10, cell.bottom() - 8 - h, cell.width() - 20, h), label,
                                       labelFont, tone, rtl);
            }
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const int d = dayAt(event->position());
        // Repaints only when the pointer enters another day, not on every pixel of movement.
        if (d == hovered_) return;
        hovered_ = d;
        update();
    }
    void leaveEvent(QEvent*) override {
        // Day 0 matches no cell, so the tint goes away.
        hovered_ = 0;
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            if (const int d = dayAt(event->position())) grid_->choose(d);
    }
    // The cell width follows the view's width, so today's cell may have moved.
    void resizeEvent(QResizeEvent*) override { placeDot(); }
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        // Mirroring moves today to another column without any resize, so the dot has to be placed
        // here too.
        if (event->type() == QEvent::LayoutDirectionChange) placeDot();
    }

private:
    AttendanceCalendarGrid* grid_;
    AppDot* dot_;
    int hovered_ = 0;
};

}  // namespace calendar

NavBtn::NavBtn(bool pointsRight, QWidget* parent) : QAbstractButton(parent), right_(pointsRight) {
    setCursor(Qt::PointingHandCursor);
    setFixedSize(32, 32);
}

// Lets the grid flip the chevron when the language changes; what a click does stays the same.
void NavBtn::setPointsRight(bool right) {
    right_ = right;
    update();
}

void NavBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    p.setPen(QPen(s.outlineVariant, 0.7));
    p.setBrush(s.surfaceContainerLow);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const QColor ink = isEnabled() ? s.onSurface : withAlpha(s.outline, 0.3);
    // An 18 wide icon with 7 on either side fills the 32 wide box.
    KitIcons::paint(p, QRectF(7, 7, 18, 18), right_ ? QStringLiteral("chevron-right") : QStringLiteral("chevron-left"), ink);
}

// Keeps a reference to the clock, which must therefore outlive the grid. Either callback may be
// empty; both are tested before use.
AttendanceCalendarGrid::AttendanceCalendarGrid(Clock& clock, DaySelected onDay, MonthChanged onMonth, QWidget* parent)
    : QWidget(parent), clock_(clock), onDay_(std::move(onDay)), onMonth_(std::move(onMonth)) {
    setObjectName(QStringLiteral("attendanceCalendarGrid"));
    const QDate today = clock_.now().toLocalTime().date();
    // The current month holds until a history with days arrives.
    month_ = today.month();
    year_ = today.year();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    title_ = employee_text::text(TextRole::titleLarge, this, 700);
    title_->setObjectName(QStringLiteral("calendarTitle"));
    subtitle_ = employee_text::text(TextRole::bodySmall, this);
    subtitle_->setObjectName(QStringLiteral("calendarSubtitle"));
    subtitle_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    header->addLayout(titles, 1);
    prev_ = new NavBtn(false, this);
    prev_->setObjectName(QStringLiteral("calendarPrev"));
    next_ = new NavBtn(true, this);
    next_->setObjectName(QStringLiteral("calendarNext"));
    connect(prev_, &QAbstractButton::clicked, this, [this] { prev(); });
    connect(next_, &QAbstractButton::clicked, this, [this] { next(); });
    header->addWidget(prev_);
    header->addSpacing(6);
    header->addWidget(next_);
    column->addLayout(header);
    auto* weekdays = new QHBoxLayout;
    weekdays->setSpacing(kGap);
    for (int i = 0; i < 7; ++i) {
        KitText* day = employee_text::text(TextRole::labelSmall, this, 600);
        day->setAlignment(Qt::AlignCenter);
        day->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
        // Equal stretch gives the seven names equal widths, like the cells below them.
        weekdays->addWidget(day, 1);
        weekdays_.push_back(day);
    }
    column->addLayout(weekdays);
    days_ = new calendar::DaysView(this);
    days_->setObjectName(QStringLiteral("calendarDays"));
    column->addWidget(days_);
    column->addWidget(new Divider(this));
    // The legend wraps: three items a row.
    auto* legend = new QGridLayout;
    legend->setHorizontalSpacing(16);
    legend->setVerticalSpacing(6);
    int index = 0;
    for (const LegendItem& item : kLegend) {
        auto* pair = new QHBoxLayout;
        pair->setSpacing(6);
        pair->addWidget(new LegendSquare(QString::fromLatin1(item.status), this));
        KitText* label = employee_text::text(TextRole::labelSmall, this);
        label->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
        pair->addWidget(label);
        pair->addStretch();
        legend->addLayout(pair, index / 3, index % 3);
        ++index;
        legend_.push_back(label);
    }
    column->addLayout(legend);
    column->addStretch();
    // Comes last because retranslate() writes to the labels, buttons and day view created above.
    ThemeFollower::install(this, [this] { retranslate(); });
}

AttendanceCalendarGrid::~AttendanceCalendarGrid() = default;

int AttendanceCalendarGrid::daysIn(int month, int year) { return QDate(year, month, 1).daysInMonth(); }
// Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0, so weeks start on
// Sunday. A month that begins on a Friday gets 5 blanks.
int AttendanceCalendarGrid::leadingBlanks(int month, int year) { return QDate(year, month, 1).dayOfWeek() % 7; }
// Fills up the last week. With 5 leading blanks and 31 days, 36 % 7 is 1, so 6 blanks follow and
// the grid has 42 cells. The outer remainder turns a full 7 into 0 when the month already ends on
// a Saturday.
int AttendanceCalendarGrid::trailingBlanks(int month, int year) {
    return (7 - (leadingBlanks(month, year) + daysIn(month, year)) % 7) % 7;
}
int AttendanceCalendarGrid::cellCount() const {
    return leadingBlanks(month_, year_) + daysIn(month_, year_) + trailingBlanks(month_, year_);
}

// Uses the same dayKey() as todayKey(), so days can be compared as plain strings.
QString AttendanceCalendarGrid::keyOf(int year, int month, int day) { return attendance_time::dayKey(QDate(year, month, day)); }
QString AttendanceCalendarGrid::todayKey() const { return attendance_time::dayKey(clock_.now().toLocalTime().date()); }

// Keeps its own copy of the history. Once the user has moved, the month on screen stays put;
// before that it jumps to the month of the last key, without calling the month callback. An empty
// history or a last key that can't be parsed leaves the month as it is.
void AttendanceCalendarGrid::setHistory(const EmpAttendanceHist& history) {
    history_ = history;
    if (!moved_ && !history_.attendanceRecords.isEmpty()) {
        if (const std::optional<QDate> last = attendance_time::parseDayKey(history_.attendanceRecords.lastKey())) {
            month_ = last->month();
            year_ = last->year();
        }
    }
    // The new month may need another number of rows.
    days_->updateGeometry();
    retranslate();
}

// Setting the key already selected does nothing, so a repeated call doesn't restart the fade. No
// key clears the selection, and the old day then fades out alone. Only one earlier day is
// remembered: if a third day is chosen during a fade, the first turns plain at once.
void AttendanceCalendarGrid::setSelectedKey(std::optional<QString> key) {
    if (key == selected_) return;
    // Has to happen before selected_ is overwritten, or the day that fades out would be lost.
    previous_ = std::move(selected_);
    selected_ = std::move(key);
    if (!selectionFade_) {
        selectionFade_ = new QVariantAnimation(this);
        connect(selectionFade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            selectionShown_ = v.toDouble();
            days_->update();
        });
    }
    // Stopped first, so that a fade still running can't write over the value set below.
    selectionFade_->stop();
    const int ms = int(AppMotion::fromContext(this, std::chrono::milliseconds(130)).count());
    // With a duration of 0 the new selection shows in full at once and no animation runs.
    selectionShown_ = ms > 0 ? 0 : 1;
    if (ms > 0) {
        selectionFade_->setDuration(ms);
        selectionFade_->setStartValue(0.0);
        selectionFade_->setEndValue(1.0);
        selectionFade_->start();
    }
    days_->update();
}

// True only for months before the current one. With December 2023 on screen in January 2024, the
// earlier year alone decides, although 12 is greater than 1.
bool AttendanceCalendarGrid::canGoNext() const {
    const QDate today = clock_.now().toLocalTime().date();
    return year_ < today.year() || (year_ == today.year() && month_ < today.month());
}

// Has no lower limit; January steps back to December of the year before.
void AttendanceCalendarGrid::prev() {
    if (--month_ < 1) {
        month_ = 12;
        --year_;
    }
    moved();
}

void AttendanceCalendarGrid::next() {
    // The disabled button already stops clicks, but next() is public and can be called directly.
    if (!canGoNext()) return;
    if (++month_ > 12) {
        month_ = 1;
        ++year_;
    }
    moved();
}

void AttendanceCalendarGrid::moved() {
    // Set before the month callback runs, so that a history delivered from inside it can't pull
    // the calendar back to another month.
    moved_ = true;
    days_->updateGeometry();
    retranslate();
    // Called last, when month_, year_ and the texts already agree.
    if (onMonth_) onMonth_(month_, year_);
}

// Returns false, without calling back, for a day outside the month or one without a record. It
// doesn't touch the selection itself. The record is passed as a reference into history_, so a
// receiver that needs it after the history is replaced must copy it.
bool AttendanceCalendarGrid::choose(int day) {
    if (day < 1 || day > daysIn(month_, year_)) return false;
    const QString key = keyOf(year_, month_, day);
    const auto found = history_.attendanceRecords.constFind(key);
    if (found == history_.attendanceRecords.constEnd()) return false;
    if (onDay_) onDay_(key, *found);
    return true;
}

// Walks the whole history, as it may span several months, and skips keys that can't be parsed and
// records without a status.
int AttendanceCalendarGrid::recordedDays() const {
    int count = 0;
    for (auto it = history_.attendanceRecords.cbegin(); it != history_.attendanceRecords.cend(); ++it) {
        const std::optional<QDate> date = attendance_time::parseDayKey(it.key());
        if (date && date->year() == year_ && date->month() == month_ && it->status) ++count;
    }
    return count;
}

QString AttendanceCalendarGrid::titleText() const { return title_->text(); }
QString AttendanceCalendarGrid::subtitleText() const { return subtitle_->text(); }

// In Arabic the chevrons swap sides, so that "previous" points right, against the reading
// direction. The next button's enabled state is worked out again here after each move.
void AttendanceCalendarGrid::updateNav() {
    const bool ar = ctx::isAr(this);
    prev_->setPointsRight(ar);
    next_->setPointsRight(!ar);
    next_->setEnabled(canGoNext());
}

// Rebuilds everything that depends on the language, the month or the history, so it also serves as
// the general refresh after a move or a new history.
void AttendanceCalendarGrid::retranslate() {
    const QLocale locale(ctx::locale(this));
    const bool arabic = !ctx::loc(this).isEnglish();
    title_->setText(attendance_time::localizedMonthName(locale, month_) + u' ' + bidi::ltr(QString::number(year_)));
    subtitle_->setText(ctx::tr2(this, QStringLiteral("Calendar"), QStringLiteral("التقويم")) + QStringLiteral(" · ") +
                       bidi::ltr(QString::number(recordedDays())) + u' ' +
                       ctx::tr2(this, QStringLiteral("recorded"), QStringLiteral("مسجل")));
    // This date is a Sunday; counting on from it yields the names from Sunday to Saturday, the
    // column order that leadingBlanks() assumes.
    const QDate sunday(2023, 12, 31);
    for (int i = 0; i < 7; ++i) weekdays_[i]->setText(display_date::format(sunday.addDays(i), QStringLiteral("ddd"), arabic).toUpper());
    for (std::size_t i = 0; i < legend_.size(); ++i)
        legend_[i]->setText(QString::fromUtf8(arabic ? kLegend[i].ar : kLegend[i].en));
    updateNav();
    // The month or the number's font may have changed, and either one moves the dot.
    days_->placeDot();
    days_->update();
}
