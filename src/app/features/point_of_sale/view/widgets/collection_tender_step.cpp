/*
 * Paints one tender of a split collection as a card with an icon tile, texts, an amount and a
 * status mark, and the short line that joins two such cards. A step has one of three looks;
 * applyLook remembers the look being left and runs blend_ from 0 to 1, and paintEvent mixes the
 * two sets from colorsFor. The pulsing dot is a child widget, not part of the painting, so it is
 * placed and shown separately. Both classes use the same padding and tile constants, which keeps
 * the line under the tiles.
 */
#include "features/point_of_sale/view/widgets/collection_tender_step.h"

#include "features/point_of_sale/view/widgets/tender_method_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

#include "features/point_of_sale/view/widgets/pos_paint.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_dot.h"
#include "ui_kit/widgets/kit_icons.h"

using namespace std::chrono_literals;

namespace {

constexpr double kHeight = 64;
constexpr double kTile = 40;
constexpr double kPadding = 12;
constexpr double kMark = 22;

QColor mix(const QColor& a, const QColor& b, double t) { return lerpColor(a, b, t); }

}  // namespace

CollectionTenderStep::CollectionTenderStep(TenderEntity tender, bool isActive, bool isDone, QString amount,
                                           std::optional<QString> subtitle, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("collectionTenderStep"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    blendAnimation_ = new QVariantAnimation(this);
    blendAnimation_->setStartValue(0.0);
    blendAnimation_->setEndValue(1.0);
    connect(blendAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        blend_ = v.toDouble();
        update();
    });
    AppDot::Options dot;
    dot.diameter = 7;
    // The colour is looked up through the widget it is given, not stored here as a fixed value.
    dot.color = [](const QWidget* w) { return ctx::colors(w).info; };
    // Opacity 0.3 to 1 and back, eased, 1.5 s each way.
    AppDot::Pulse pulse;
    pulse.halfPeriod = 1500ms;
    pulse.easing = QEasingCurve::InOutSine;
    pulse.opacityFrom = 0.3;
    dot.pulse = pulse;
    pulseDot_ = new AppDot(std::move(dot), this);
    pulseDot_->setObjectName(QStringLiteral("collectionStepPulse"));
    tender_ = std::move(tender);
    amount_ = std::move(amount);
    subtitle_ = std::move(subtitle);
    // A step that is both done and active counts as done. With from_ equal to look_, the mixed
    // colours are the same at any blend_, so a new step appears settled.
    look_ = from_ = isDone ? Look::done : isActive ? Look::active : Look::pending;
    setMinimumHeight(int(kHeight));
    // Comes last because it reads look_ and pulseDot_, which must both be set.
    updatePulse();
}

void CollectionTenderStep::setStep(TenderEntity tender, bool isActive, bool isDone, QString amount,
                                   std::optional<QString> subtitle) {
    tender_ = std::move(tender);
    amount_ = std::move(amount);
    subtitle_ = std::move(subtitle);
    applyLook(isDone ? Look::done : isActive ? Look::active : Look::pending);
    // applyLook returns early when the look is the same, but the texts may still have changed, so
    // a repaint is asked for in any case.
    update();
}

void CollectionTenderStep::applyLook(Look look) {
    // An unchanged look must not restart the blend, or repeated setStep calls would keep setting
    // it back to 0.
    if (look == look_) return;
    from_ = look_;
    look_ = look;
    const auto duration = AppMotion::fromContext(this, AppMotion::medium);
    blendAnimation_->stop();
    if (duration.count() == 0) {
        blend_ = 1;
    } else {
        blend_ = 0;
        blendAnimation_->setDuration(int(duration.count()));
        blendAnimation_->start();
    }
    // The dot appears or goes at the start of the blend, together with the status mark, which does
    // not fade either.
    updatePulse();
}

void CollectionTenderStep::updatePulse() {
    placePulse();
    pulseDot_->setVisible(look_ == Look::active);
}

void CollectionTenderStep::placePulse() {
    // Centred in the trailing status mark.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // In a step 320 wide the centre lies at 320 - 12 - 11 = 297, or at 23 in right-to-left.
    const double centre = rtl ? kPadding + kMark / 2 : width() - kPadding - kMark / 2;
    pulseDot_->move(int(std::lround(centre - pulseDot_->width() / 2.0)), int(std::lround((height() - pulseDot_->height()) / 2.0)));
}

bool CollectionTenderStep::isPulsing() const { return pulseDot_->isPulsing(); }

void CollectionTenderStep::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The mark sits at the trailing edge, so the dot has to move with the width.
    placePulse();
}

// A given subtitle wins, even an empty one. Without it a card falls back to its method label, and
// other tenders get no second line, which centres the title alone.
std::optional<QString> CollectionTenderStep::secondLine() const {
    if (subtitle_) return subtitle_;
    if (tender_.isCard()) return tenderMethodLabel(this, tender_.method);
    return std::nullopt;
}

// The values are given by position, so their order must match the Colors struct. Done and active
// differ from pending in more than tint: active has a wider border of 1.5, and pending is drawn at
// half opacity.
CollectionTenderStep::Colors CollectionTenderStep::colorsFor(Look look) const {
    const ColorScheme& scheme = ctx::colorScheme(this);
    const AppColors& colors = ctx::colors(this);
    const QColor iconIdle = tender_.isCard() ? scheme.primary : colors.success;
    switch (look) {
    case Look::done: return {withAlpha(colors.success, 0.08), colors.success, colors.success, colors.success, 1, 1};
    case Look::active: return {withAlpha(colors.info, 0.06), colors.info, iconIdle, colors.info, 1.5, 1};
    case Look::pending: break;
    }
    return {scheme.surface, withAlpha(scheme.outlineVariant, 0.5), iconIdle, scheme.outline, 1, 0.5};
}

QSize CollectionTenderStep::sizeHint() const { return {320, int(kHeight)}; }
QSize CollectionTenderStep::minimumSizeHint() const { return {200, int(kHeight)}; }

void CollectionTenderStep::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) update();
    // A repaint alone would mirror the card but leave the dot, a child widget, on the old side.
    if (event->type() == QEvent::LayoutDirectionChange) placePulse();
}

void CollectionTenderStep::paintEvent(QPaintEvent*) {
    const Colors a = colorsFor(from_);
    const Colors b = colorsFor(look_);
    const double t = blend_;
    const ColorScheme& scheme = ctx::colorScheme(this);
    const AppColors& colors = ctx::colors(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The opacity applies to all that this painter draws below. Halfway from pending to active it
    // is 0.5 + 0.5 * 0.5 = 0.75.
    p.setOpacity(a.opacity + (b.opacity - a.opacity) * t);
    const double borderWidth = a.borderWidth + (b.borderWidth - a.borderWidth) * t;
    // A stroke is centred on its path, so half the border's width is taken off each side to keep
    // it inside the widget.
    const QRectF box = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    if (look_ == Look::active) {
        // A soft info shadow under the active step.
        for (int i = 3; i >= 1; --i) {
            // Strokes 6, 4 and 2 pixels wide lie over each other, so the shadow is densest along
            // the middle and fades outwards. It is drawn before the box, which covers its inner
            // part.
            p.setPen(QPen(withAlpha(colors.info, 0.05 * t), i * 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box.adjusted(1, 2, -1, 0), 12, 12);
        }
    }
    p.setPen(QPen(mix(a.border, b.border, t), borderWidth));
    // The done and active fills are faint tints, so they are laid over the surface colour before
    // the box is filled.
    p.setBrush(blendOver(mix(a.fill, b.fill, t), scheme.surface));
    p.drawRoundedRect(box, 12, 12);

    // Leading icon tile.
    const double tileX = rtl ? box.right() - kPadding - kTile : box.left() + kPadding;
    const QRectF tile(tileX, box.center().y() - kTile / 2, kTile, kTile);
    const QColor iconColor = mix(a.icon, b.icon, t);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(iconColor, 0.12));
    p.drawRoundedRect(tile, 10, 10);
    KitIcons::paint(p, tile.adjusted(9, 9, -9, -9), tender_.isCard() ? QStringLiteral("credit-card") : QStringLiteral("moneybag"),
                    iconColor);

    // Trailing status mark.
    const double markX = rtl ? box.left() + kPadding : box.right() - kPadding - kMark;
    const QRectF mark(markX, box.center().y() - kMark / 2, kMark, kMark);
    // The mark follows look_ directly and is not blended with the old one. The active ring leaves
    // its middle empty for the pulsing dot.
    switch (look_) {
    case Look::done:
        p.setPen(Qt::NoPen);
        p.setBrush(colors.success);
        p.drawEllipse(mark);
        KitIcons::paint(p, mark.adjusted(4, 4, -4, -4), QStringLiteral("check"), colors.onSuccess, 2.5);
        break;
    case Look::active: {
        p.setPen(QPen(colors.info, 2));
        p.setBrush(Qt::NoBrush);
        // An inset of 1 with a pen of 2 puts the ring's outer edge on the 22 pixel square, the
        // size of the filled done mark.
        p.drawEllipse(mark.adjusted(1, 1, -1, -1));
        break;
    }
    case Look::pending:
        p.setPen(QPen(scheme.outline, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(mark.adjusted(1, 1, -1, -1));
        p.setPen(Qt::NoPen);
        p.setBrush(scheme.outline);
        p.drawEllipse(QRectF(mark.center().x() - 2, mark.center().y() - 2, 4, 4));
        break;
    }

    // Amount before the mark, then the texts in the middle.
    const QFont amountFont = ctx::font(this, TextRole::titleMedium, 700);
    const QFontMetricsF amountMetrics(amountFont);
    const double amountWidth = sar_amount::width(amount_, amountFont) + 2;
    // The amount is placed before the texts because it takes the width it needs, and they share
    // what is left.
    const double amountX = rtl ? mark.right() + 12 : mark.left() - 12 - amountWidth;
    sar_amount::paint(p, QRectF(amountX, box.top(), amountWidth, box.height()), amount_, amountFont, scheme.onSurface,
                      Qt::AlignLeft, rtl ? Qt::RightToLeft : Qt::LeftToRight);

    const double textStart = rtl ? amountX + amountWidth + 12 : tile.right() + 12;
    const double textEnd = rtl ? tile.left() - 12 : amountX - 12;
    // For a pending step 320 wide with an amount width of 60, text runs from 64.5 to 201.5, which
    // is 137. In a narrow step the end can fall before the start, so the width is held at 0 or
    // more.
    const QRectF textBox(textStart, box.top(), std::max(0.0, textEnd - textStart), box.height());
    const Qt::Alignment align = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    const QFont titleFont = ctx::font(this, TextRole::titleSmall, 600);
    const std::optional<QString> second = secondLine();
    if (second) {
        const QFont subFont = ctx::font(this, TextRole::bodySmall);
        const double titleH = QFontMetricsF(titleFont).height();
        const double subH = QFontMetricsF(subFont).height();
        // Both lines are centred as one block: heights of 20 and 16 start it 18 above the middle.
        const double top = box.center().y() - (titleH + subH) / 2;
        pos_paint::textLine(p, QRectF(textBox.left(), top, textBox.width(), titleH), tenderMethodLabel(this, tender_.method), titleFont,
                            scheme.onSurface, align);
        pos_paint::textLine(p, QRectF(textBox.left(), top + titleH, textBox.width(), subH), *second, subFont,
                            withAlpha(scheme.onSurfaceVariant, 0.7), align);
    } else {
        pos_paint::textLine(p, textBox, tenderMethodLabel(this, tender_.method), titleFont, scheme.onSurface, align);
    }
}

CollectionStepConnector::CollectionStepConnector(bool reached, QWidget* parent) : QWidget(parent), reached_(reached) {
    setObjectName(QStringLiteral("stepConnector"));
    setFixedHeight(14);
}

void CollectionStepConnector::setReached(bool reached) {
    if (reached == reached_) return;
    reached_ = reached;
    update();
}

QColor CollectionStepConnector::lineColor() const {
    return reached_ ? ctx::colors(this).success : withAlpha(ctx::colorScheme(this).outlineVariant, 0.4);
}

void CollectionStepConnector::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Under the icon tiles of the steps it joins.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The line stands 12 + 20 = 32 from the start edge, the centre of a tile. This lines up as
    // long as the connector spans the same width as the steps.
    const double x = rtl ? width() - kPadding - kTile / 2 : kPadding + kTile / 2;
    p.setPen(QPen(lineColor(), 2, Qt::SolidLine, Qt::RoundCap));
    // The round caps of a 2 pixel pen reach 1 pixel past each end, so the line stops 1 short to
    // keep them inside the widget.
    p.drawLine(QPointF(x, 1), QPointF(x, height() - 1));
}
