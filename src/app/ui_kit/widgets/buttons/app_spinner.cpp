/*
 * Draws an arc that turns while it grows and shrinks. The timer just requests repaints about 30
 * times a second; the arc's position comes from phase_ at paint time. Showing the widget restarts
 * the phase and, unless motion is reduced, the timer; hiding it stops the timer.
 */
#include "ui_kit/widgets/buttons/app_spinner.h"

#include <QPainter>
#include <cmath>

#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/context_extension.h"

namespace {
// Where a spinner stands while motion is reduced: its longest arc, three quarters of the ring.
constexpr double kStillPhase = 0.5;
}  // namespace

AppSpinner::AppSpinner(double size, double strokeWidth, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), size_(size), stroke_(strokeWidth), color_(std::move(color)) {
    setObjectName(QStringLiteral("appSpinner"));
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_.setInterval(33);
    connect(&timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    phase_.restart(this);
}

void AppSpinner::setColor(std::optional<QColor> color) {
    color_ = std::move(color);
    update();
}

void AppSpinner::setColorSource(std::function<QColor()> source) {
    colorSource_ = std::move(source);
    update();
}

// First match wins: the fixed colour, the source, the palette's button text, then the theme's
// primary. A source that returns an invalid colour falls to on-primary and does not go on to the
// palette.
QColor AppSpinner::color() const {
    if (color_) return *color_;
    if (colorSource_) {
        const QColor source = colorSource_();
        return source.isValid() ? source : ctx::colorScheme(this).onPrimary;
    }
    if (followsText_) {
        const QColor text = palette().color(QPalette::ButtonText);
        return text.isValid() ? text : ctx::colorScheme(this).onPrimary;
    }
    return ctx::colorScheme(this).primary;
}

QSize AppSpinner::sizeHint() const { return QSize(int(std::ceil(size_)), int(std::ceil(size_))); }

void AppSpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color(), stroke_);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    // Half the stroke is taken off each side so the line stays in the square: size 24 with stroke
    // 2.5 leaves a 21.5 box.
    const double inset = stroke_ / 2;
    const QRectF r = QRectF(0, 0, size_, size_).adjusted(inset, inset, -inset, -inset);
    const double t = standsStill() ? kStillPhase : phase_.at(this, std::chrono::milliseconds(1400));
    // Qt counts angles counter-clockwise, so the minus turns the arc clockwise. Two whole turns
    // per cycle make t = 1 meet t = 0 without a jump.
    const double start = -t * 360.0 * 2;
    // The length swings from 40 degrees at t = 0 through 155 at 0.25 to 270 at 0.5, and back.
    const double span = 40 + 230 * (0.5 - 0.5 * std::cos(t * 2 * M_PI));
    // drawArc takes sixteenths of a degree.
    p.drawArc(r, int(start * 16), int(-span * 16));
}

void AppSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    phase_.restart(this);  // on the clock of the window it now stands in
    if (!standsStill()) timer_.start();
}

// The one millisecond is a probe: what counts is whether the motion setting turns it into zero.
bool AppSpinner::standsStill() const { return AppMotion::fromContext(this, std::chrono::milliseconds(1)).count() == 0; }

void AppSpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_.stop();
}

AppButtonSpinner::AppButtonSpinner(QWidget* parent) : AppSpinner(18, 2, std::nullopt, parent) {
    setFollowsText(true);
}
