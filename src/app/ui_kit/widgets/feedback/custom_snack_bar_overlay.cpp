/*
 * Shows a toast that slides and fades in over its host, waits for its display time and then plays
 * the same animation backwards. progress_, from 0 (out of view) to 1 (in place), drives both
 * position and opacity. place() sizes the widget from the host and the text, with extra room for
 * the shadow; box() takes that room off again for painting and hit tests. The timer and the close
 * icon both end in dismiss(), after which the toast deletes itself.
 */
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVariantAnimation>
#include <cmath>

#include "ui_kit/layout/app_spacing.h"
#include "core/helpers/clock.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/feedback/overlay_host.h"
#include "ui_kit/widgets/painters/box_shadow.h"

namespace {
const QColor kGreen800(0x2E, 0x7D, 0x32);
const QColor kRed900(0xB7, 0x1C, 0x1C);
// Shared by place(), closeRect() and paintEvent(), so measured and painted sizes agree.
constexpr double kIcon = 24, kClose = 20;
// Black at 26 %, 4 down, blur 12; the widget is larger than the toast by its reach.
const BoxShadow kShadow{QColor(0, 0, 0, 66), QPointF(0, 4), 12};
}  // namespace

ToastOverlay::ToastOverlay(QWidget* host, const QString& text, bool isError, std::chrono::milliseconds displayTime)
    : QWidget(host), text_(text), isError_(isError), animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("toastOverlay"));
    setAttribute(Qt::WA_TranslucentBackground);
    host->installEventFilter(this);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    const auto duration = AppMotion::fromContext(this, AppMotion::medium);
    animation_->setDuration(int(duration.count()));
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        progress_ = v.toDouble();
        place();
        update();
    });
    place();
    show();
    raise();
    // A zero duration skips the entrance; progress_ keeps its initial 1 and the toast stands in
    // place at once.
    if (duration.count() > 0) {
        progress_ = 0;
        animation_->start();
    }
    timer_ = AppFlash::clock(this).singleShot(displayTime, [this] { dismiss(); });
}

ToastOverlay::~ToastOverlay() {
    // The timer's callback captures this, so it must not outlive the toast. timer_ is already null
    // after dismiss().
    if (timer_) timer_->stop();
}

QColor ToastOverlay::fill() const { return withAlpha(isError_ ? kRed900 : kGreen800, 0.92); }

double ToastOverlay::radius() const { return ctx::isWide(this) ? 20 : 5; }

QMarginsF ToastOverlay::padding() const {
    const QWidget* host = parentWidget();
    // The fixed 800 by 600 stands in for the host's size when there is no parent.
    const double w = host ? host->width() : 800, h = host ? host->height() : 600;
    return AppSpacing::symmetric(0.015 * w, 0.012 * h);
}

// Recomputes the geometry from the host's size, the text and progress_. It runs on each animation
// step and each host resize, so a resize during the slide keeps the current progress.
void ToastOverlay::place() {
    QWidget* host = parentWidget();
    if (!host) return;
    const bool wide = ctx::isWide(host);
    const double w = host->width(), h = host->height();
    const double inset = wide ? 0.3 * w : 5;
    const double top = wide ? 0.03 * h : 0;
    // A wide host of 1000 has insets of 300 and a toast of 400; a narrow one of 400 has insets of
    // 5 and a toast of 390. Below 120 the toast no longer shrinks.
    const double width = std::max(120.0, w - 2 * inset);
    const QMarginsF pad = padding();
    const QFontMetricsF fm(ctx::font(this, TextRole::bodyMedium, 600));
    // Besides the padding, the icon (24), its gap (12), the gap before the close icon (8) and the
    // close icon (20) take 64 pixels. paintEvent() repeats this sum, and the two must match or the
    // line count goes wrong.
    const double textWidth = width - pad.left() - pad.right() - kIcon - 12 - 8 - kClose;
    const int lines = fm.horizontalAdvance(text_) > textWidth ? 2 : 1;
    const double height = pad.top() + pad.bottom() + std::max(kIcon, lines * fm.lineSpacing());
    // At progress 0 the toast lies just above the host's top edge: with top 24 and height 50 the
    // slide is -74, which puts it at y = -50.
    const double slide = -(1 - progress_) * (top + height);
    const QRectF toast((w - width) / 2, top + slide, width, height);
    setGeometry(toast.marginsAdded(kShadow.extent()).toRect());
}

QRectF ToastOverlay::box() const { return QRectF(rect()).marginsRemoved(kShadow.extent()); }

// box() is in the widget's own coordinates; adding pos() turns it into the host's.
QRect ToastOverlay::toastGeometry() const { return box().translated(pos()).toRect(); }

QRectF ToastOverlay::closeRect() const {
    const QMarginsF pad = padding();
    const QRectF b = box();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The close icon sits at the end of the reading direction, so from right to left it moves to
    // the left edge.
    const double x = rtl ? b.left() + pad.left() : b.right() - pad.right() - kClose;
    return QRectF(x, b.top() + (b.height() - kClose) / 2, kClose, kClose);
}

void ToastOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(progress_);
    const QRectF b = box();
    kShadow.paint(p, b, radius());
    QPainterPath shape;
    shape.addRoundedRect(b, radius(), radius());
    p.fillPath(shape, fill());
    const QMarginsF pad = padding();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double iconX = rtl ? b.right() - pad.right() - kIcon : b.left() + pad.left();
    KitIcons::paint(p, QRectF(iconX, b.top() + (b.height() - kIcon) / 2, kIcon, kIcon),
                    isError_ ? QStringLiteral("alert-circle") : QStringLiteral("circle-check"), Qt::white);
    KitIcons::paint(p, closeRect(), QStringLiteral("x"), withAlpha(Qt::white, 0.6));
    const QFont font = ctx::font(this, TextRole::bodyMedium, 600);
    p.setFont(font);
    p.setPen(Qt::white);
    const double left = b.left() + (rtl ? pad.left() + kClose + 8 : pad.left() + kIcon + 12);
    const double textWidth = b.width() - pad.left() - pad.right() - kIcon - 12 - 8 - kClose;
    const QFontMetricsF fm(font);
    QString shown = text_;
    // place() allows for two lines at most, so longer text is shortened to two line widths less an
    // average character: at a text width of 300, text of 650 is cut to just under 600.
    if (fm.horizontalAdvance(text_) > 2 * textWidth) shown = fm.elidedText(text_, Qt::ElideRight, 2 * textWidth - fm.averageCharWidth());
    QTextOption option(rtl ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    p.drawText(QRectF(left, b.top() + pad.top(), textWidth, b.height() - pad.top() - pad.bottom()), shown, option);
}

void ToastOverlay::mouseReleaseEvent(QMouseEvent* event) {
    // Six extra pixels on each side make the 20 pixel icon a 32 pixel target.
    if (closeRect().adjusted(-6, -6, 6, 6).contains(event->position())) dismiss();
    QWidget::mouseReleaseEvent(event);
}

bool ToastOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

void ToastOverlay::dismiss() {
    // The timer and a click can both ask to close; the first request wins.
    if (dismissing_) return;
    dismissing_ = true;
    if (timer_) timer_->stop();
    timer_.reset();
    // With no animation to play or nobody to see it, the toast goes away directly.
    if (animation_->duration() <= 0 || !isVisible()) {
        hide();
        // Deletion is deferred because dismiss() can be called from the toast's own mouse handler,
        // which still uses the object afterwards.
        deleteLater();
        return;
    }
    animation_->setDirection(QAbstractAnimation::Backward);
    // Connected here and not in the constructor, because the end of the entrance also emits
    // finished and would delete the toast.
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        hide();
        deleteLater();
    });
    // If the entrance is still running, the change of direction has already turned it round and
    // this call has no effect; otherwise it plays from the end back to 0.
    animation_->start();
}

ToastOverlay* showCustomSnackBarOverlay(QWidget* context, const QString& text, bool isError,
                                        std::chrono::milliseconds displayTime) {
    QWidget* host = overlayHostOf(context);
    if (!host) return nullptr;
    // The host owns the toast, which also deletes itself after closing, so the returned pointer
    // must not be used past that point.
    return new ToastOverlay(host, text, isError, displayTime);
}
