/*
 * Shows the open shift as a card whose texts are worked out from the stored history and the
 * clock's current time. A new history goes through rebuild, which derives the open record, the
 * flexible schedule, the day's break total and the check-in time, and then refreshes the labels.
 * The text getters only read that derived state, so the ticks can call them cheaply. The flexible
 * flag guards each access to the schedule and to the record as a flexible one. Both timers exist
 * only while a shift is open and the block is on screen.
 */
#include "features/attendance/view/widgets/single/live_shift_block.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "features/attendance/domain/entities/attendance_time.h"
#include "features/attendance/view/widgets/pulsing_dot.h"
#include "features/attendance/view/widgets/single/employee_text.h"
#include "features/attendance/view/widgets/single/shift_math.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_icon_badge.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/display/missing_value.h"

namespace live_shift {

// The attended share: the primary colour on the outline-variant colour, 5 high.
class ProgressBar final : public QWidget {
public:
    explicit ProgressBar(QWidget* parent) : QWidget(parent) { setFixedHeight(5); }
    void setFraction(double f) {
        if (f == fraction_) return;
        fraction_ = f;
        update();
    }
    double fraction() const { return fraction_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const ColorScheme& s = ctx::colorScheme(this);
        p.setBrush(s.outlineVariant);
        p.drawRoundedRect(QRectF(rect()), 3, 3);
        // A zero or negative fraction leaves just the bare track.
        if (fraction_ <= 0) return;
        QRectF filled(0, 0, width() * fraction_, height());
        // In a right-to-left layout the fill grows from the right edge: at width 200 and fraction
        // 0.25 it is 50 wide and covers 150 to 200.
        if (layoutDirection() == Qt::RightToLeft) filled.moveRight(width());
        p.setBrush(s.primary);
        p.drawRoundedRect(filled, 3, 3);
    }

private:
    double fraction_ = 0;
};

}  // namespace live_shift

using live_shift::ProgressBar;

namespace {

// An info row: the icon circle, then the label with the value below it (when there is one).
QWidget* infoRow(const QString& icon, KitText* label, KitText* value, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(AppIconBadge::tinted(icon, 26, [](const QWidget*) { return QColor::fromRgba(LiveShiftBlock::kAmber); }, 0.1, 6.5, row),
                      0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(label);
    if (value) column->addWidget(value);
    // The labels were created as children of another widget. Attaching the column to the row's
    // layout makes Qt reparent them to the row, so they show, hide and die with it.
    layout->addLayout(column, 1);
    return row;
}

}  // namespace

// Creates all the widgets once; later updates only change texts, the bar and visibility. The clock
// is kept by reference and must outlive the block.
LiveShiftBlock::LiveShiftBlock(Clock& clock, QWidget* parent) : QWidget(parent), clock_(clock) {
    setObjectName(QStringLiteral("liveShiftBlock"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 14, 12, 12);
    outer->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(pulsing_dot::make(8, [](const QWidget*) { return QColor::fromRgba(kAmber); }, this));
    title_ = employee_text::text(TextRole::labelLarge, this, 700);
    title_->setColor([](const QWidget* w) { return WcagContrast::readableOn(QColor::fromRgba(kAmber), ctx::colorScheme(w).surface, 3.5); });
    header->addWidget(title_, 1);
    outer->addLayout(header);
    elapsed_ = employee_text::text(TextRole::headlineSmall, this, 700);
    elapsed_->setObjectName(QStringLiteral("liveShiftElapsed"));
    elapsed_->setLetterSpacing(4);
    outer->addWidget(elapsed_);
    clockedInLabel_ = employee_text::text(TextRole::labelSmall, this, 600);
    clockedIn_ = employee_text::text(TextRole::bodyMedium, this, 600);
    clockedIn_->setObjectName(QStringLiteral("liveShiftClockedIn"));
    clockedIn_->setFamily(QStringLiteral("monospace"));
    outer->addWidget(infoRow(QStringLiteral("login"), clockedInLabel_, clockedIn_, this));
    // The rows that need a flexible schedule share this container, so rebuild shows or hides them
    // with a single call.
    flexRows_ = new QWidget(this);
    auto* flex = new QVBoxLayout(flexRows_);
    flex->setContentsMargins(0, 0, 0, 0);
    flex->setSpacing(10);
    breakLabel_ = employee_text::text(TextRole::labelSmall, flexRows_, 600);
    break_ = employee_text::text(TextRole::bodyMedium, flexRows_, 600);
    break_->setObjectName(QStringLiteral("liveShiftBreak"));
    flex->addWidget(infoRow(QStringLiteral("cup"), breakLabel_, break_, flexRows_));
    required_ = employee_text::text(TextRole::labelSmall, flexRows_, 600);
    required_->setObjectName(QStringLiteral("liveShiftRequired"));
    flex->addWidget(infoRow(QStringLiteral("alarm"), required_, nullptr, flexRows_));
    attendedLabel_ = employee_text::text(TextRole::labelSmall, flexRows_, 600);
    attended_ = employee_text::text(TextRole::bodyMedium, flexRows_, 600);
    attended_->setObjectName(QStringLiteral("liveShiftAttended"));
    flex->addWidget(infoRow(QStringLiteral("clock"), attendedLabel_, attended_, flexRows_));
    bar_ = new ProgressBar(flexRows_);
    bar_->setObjectName(QStringLiteral("liveShiftBar"));
    flex->addWidget(bar_);
    progress_ = employee_text::text(TextRole::labelMedium, flexRows_, 600);
    progress_->setObjectName(QStringLiteral("liveShiftProgress"));
    progress_->setFamily(QStringLiteral("monospace"));
    flex->addWidget(progress_);
    outer->addWidget(flexRows_);
    // Stays hidden, and takes no room in a layout, until rebuild finds an open shift.
    hide();
    ThemeFollower::install(this, [this] { retranslate(); });
}

// Defined here because the header only forward-declares ClockTimer, and the unique_ptr members
// need the complete type to delete it.
LiveShiftBlock::~LiveShiftBlock() = default;

void LiveShiftBlock::setHistory(std::optional<EmpAttendanceHist> history) {
    history_ = std::move(history);
    rebuild();
}

// Clears the derived state first, so nothing from the previous history survives when the new one
// has no open shift or no flexible schedule.
void LiveShiftBlock::rebuild() {
    open_.reset();
    schedule_.reset();
    flexible_ = false;
    dayBreakSec_ = 0;
    // The record is copied into open_, so the getters don't depend on the returned pointer.
    if (history_)
        if (const BaseAttendanceRecord* record = history_->openShiftBaseAtt(clock_)) open_ = *record;
    if (!open_) {
        second_.reset();
        halfMinute_.reset();
        hide();
        return;
    }
    // Reading history_ is fine from here on: open_ can only be set when a history is present.
    const DayRecord& day = history_->currentShift(clock_);
    if (day.schedule)
        if (const auto* flexible = std::get_if<FlexibleSchedule>(&*day.schedule)) schedule_ = *flexible;
    // Both the record and the day's schedule must be flexible. The getters rely on this when they
    // call std::get on open_ and dereference schedule_ without checking again.
    flexible_ = std::holds_alternative<FlexibleAttendanceRecord>(*open_) && schedule_.has_value();
    if (flexible_) dayBreakSec_ = shift_math::dayBreakSeconds(day);
    checkIn_ = history_->checkInTimeDate(clock_);
    flexRows_->setVisible(flexible_);
    retranslate();
    show();
    // show() sends no show event when the block is already visible, so a shift that turned
    // flexible would otherwise get no thirty-second timer. Under a hidden parent the block isn't
    // visible yet, and showEvent starts the timers later.
    if (isVisible()) startTimers();
}

// Can be called repeatedly: a timer that already exists is kept, so the calls from rebuild and
// showEvent never create a second one.
void LiveShiftBlock::startTimers() {
    if (!open_) return;
    if (!second_) second_ = clock_.every(std::chrono::seconds(1), [this] { tick(); });
    if (!halfMinute_ && flexible_) halfMinute_ = clock_.every(std::chrono::seconds(30), [this] { tickProgress(); });
}

void LiveShiftBlock::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startTimers();
}

// A hidden block does no ticking; showEvent creates the timers again.
void LiveShiftBlock::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    second_.reset();
    halfMinute_.reset();
}

QString LiveShiftBlock::elapsedText() const {
    if (!open_) return {};
    // A check-in later than the clock's time counts as zero instead of giving a negative duration.
    return shift_math::hms(std::max<qint64>(0, checkIn_.secsTo(clock_.now())));
}

QString LiveShiftBlock::checkInText() const { return history_ && open_ ? history_->checkInTime(clock_) : QString(); }

// Adds the running break, if one is open and its start gives a duration, to the day's total.
// Division drops the odd seconds: a total of 600 s plus 150 s running, with 1800 s allowed, gives
// "12m / 30m".
QString LiveShiftBlock::breakText() const {
    if (!flexible_) return {};
    qint64 used = dayBreakSec_;
    const auto& record = std::get<FlexibleAttendanceRecord>(*open_);
    if (const std::optional<Break> open = record.openedBreak())
        if (const std::optional<qint64> running = shift_math::secondsSince(open->start, clock_.now())) used += *running;
    return QStringLiteral("%1m / %2m").arg(used / 60).arg(schedule_->allowedBreakSec / 60);
}

QString LiveShiftBlock::requiredText() const {
    if (!flexible_) return {};
    return shift_math::requiredHours(schedule_->requiredAttendanceSec) +
           ctx::tr2(this, QStringLiteral(" Hours Required"), QStringLiteral(" ساعات مستحقة "));
}

// Three outcomes: without a start the stored total is shown alone; a start that yields no duration
// gives the missing-value text; otherwise the running seconds are added, so a total of 3600 s and
// a start 125 s ago pass 3725 to hms.
QString LiveShiftBlock::attendedText() const {
    if (!flexible_) return {};
    const std::optional<QString>& start = commonOf(*open_).att().start;
    if (!start) return shift_math::hm(schedule_->totalAttendedSec);
    const std::optional<qint64> since = shift_math::secondsSince(start, clock_.now());
    if (!since) return missing_value::text();
    return shift_math::hms(schedule_->totalAttendedSec + *since);
}

// The same sum as in attendedText, but a start that yields no duration adds 0, because the bar and
// its text need a number.
qint64 LiveShiftBlock::progressAttended() const {
    if (!flexible_) return 0;
    return schedule_->totalAttendedSec +
           shift_math::secondsSince(commonOf(*open_).att().start, clock_.now()).value_or(0);
}

double LiveShiftBlock::progressFraction() const {
    return flexible_ ? shift_math::fraction(progressAttended(), schedule_->requiredAttendanceSec) : 0;
}

QString LiveShiftBlock::progressText() const {
    if (!flexible_) return {};
    return shift_math::fmtHm(progressAttended()) + QStringLiteral(" / ") + shift_math::fmtHm(schedule_->requiredAttendanceSec);
}

void LiveShiftBlock::tick() {
    if (!open_) return;
    elapsed_->setText(bidi::ltr(elapsedText()));
    if (!flexible_) return;
    // The break text can only change while a break is open; otherwise the value set by retranslate
    // stands.
    if (std::get<FlexibleAttendanceRecord>(*open_).openedBreak()) break_->setText(bidi::ltr(breakText()));
    attended_->setText(bidi::ltr(attendedText()));
}

void LiveShiftBlock::tickProgress() {
    // rebuild drops the thirty-second timer only when no shift is open, so it can still fire after
    // a flexible shift gives way to another kind. It then does nothing.
    if (!flexible_) return;
    bar_->setFraction(progressFraction());
    progress_->setText(bidi::ltr(progressText()));
}

// Sets every text for the current language, and also serves rebuild as the full refresh after new
// data. The fixed captions are set even without a shift; the values need an open one.
void LiveShiftBlock::retranslate() {
    auto t = [this](const char* en, const char* ar) { return ctx::tr2(this, QString::fromUtf8(en), QString::fromUtf8(ar)); };
    title_->setText(t("LIVE SHIFT", "الوردية حالية"));
    clockedInLabel_->setText(t("CLOCKED IN", "وقت الدخول"));
    breakLabel_->setText(t("BREAK", "استراحة"));
    attendedLabel_->setText(t("Attended HR’S", "ساعات الحضور"));
    if (!open_) return;
    clockedIn_->setText(bidi::ltr(checkInText()));
    if (flexible_) {
        // Set here because tick skips the break text when no break is open.
        break_->setText(bidi::ltr(breakText()));
        required_->setText(requiredText());
    }
    // Both ticks run at once, so the counter and the bar are right immediately rather than after 1
    // or 30 seconds.
    tick();
    tickProgress();
}

void LiveShiftBlock::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    // The half-pixel inset keeps the border stroke inside the widget.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(card, 14, 14);
    p.setPen(QPen(s.outlineVariant, 0.3));
    p.setBrush(s.surfaceContainer);
    p.drawPath(path);
    // Clipping to the card makes the amber strip along the top follow the rounded corners.
    p.setClipPath(path);
    p.fillRect(QRectF(0, 0, width(), 2), QColor::fromRgba(kAmber));
}
