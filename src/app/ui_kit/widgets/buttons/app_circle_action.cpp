/*
 * Draws a round icon with a label and runs a callback on a left click. stackedAt() decides between
 * a row and a stack for both heightForWidth() and paintEvent(), so the height a layout reserves
 * matches what is drawn. Colours and font are read from the theme at each use.
 */
#include "ui_kit/widgets/buttons/app_circle_action.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/theme/color_blend.h"

namespace {
constexpr double kDiameter = 56, kGap = 10;
}

AppCircleAction::AppCircleAction(const QString& icon, const QString& label, std::function<void()> onTap, bool enabled,
                                 double iconSize, QWidget* parent)
    : QWidget(parent), icon_(icon), label_(label), onTap_(std::move(onTap)), enabled_(enabled), iconSize_(iconSize) {
    setObjectName(QStringLiteral("appCircleAction"));
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QFont AppCircleAction::labelFont() const { return ctx::font(this, TextRole::labelLarge); }

QColor AppCircleAction::pictureColor() const {
    const ColorScheme& s = ctx::colorScheme(this);
    // Falls back to primary when the scheme has no valid surfaceTint.
    const QColor tint = s.surfaceTint.isValid() ? s.surfaceTint : s.primary;
    return enabled_ ? tint : withAlpha(tint, 0.4);
}

QColor AppCircleAction::labelColor() const {
    const QColor outline = ctx::colorScheme(this).outline;
    return enabled_ ? outline : withAlpha(outline, 0.4);
}

// The row needs the circle, the gap and the whole label: a 70 px label needs 56 + 10 + 70 = 136,
// so 136 is still a row and 135 stacks.
bool AppCircleAction::stackedAt(int width) const {
    const QFontMetricsF fm(labelFont());
    return width < kDiameter + kGap + fm.horizontalAdvance(label_);
}

QSize AppCircleAction::sizeHint() const {
    const QFontMetricsF fm(labelFont());
    // The hint asks for the row. Rounding up and the spare pixel keep it above the stacking limit:
    // a 70 px label gives 137.
    return QSize(int(std::ceil(kDiameter + kGap + fm.horizontalAdvance(label_))) + 1, int(kDiameter));
}

int AppCircleAction::heightForWidth(int width) const {
    const QFontMetricsF fm(labelFont());
    // With a 20 px line height, the stack takes 56 + 10 + 20 = 86 px, the row 56.
    return stackedAt(width) ? int(std::ceil(kDiameter + kGap + fm.height())) : int(kDiameter);
}

void AppCircleAction::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    const QFont font = labelFont();
    const QFontMetricsF fm(font);
    // The cap matters only in the stack, since a row by definition has room for the full label.
    const double labelW = std::min<double>(fm.horizontalAdvance(label_), width());
    const bool stacked = stackedAt(width());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRectF circle, text;
    if (stacked) {
        const double top = (height() - (kDiameter + kGap + fm.height())) / 2;
        circle = QRectF((width() - kDiameter) / 2, top, kDiameter, kDiameter);
        text = QRectF((width() - labelW) / 2, top + kDiameter + kGap, labelW, fm.height());
    } else {
        const double total = kDiameter + kGap + labelW;
        const double left = (width() - total) / 2;
        const double top = (height() - kDiameter) / 2;
        // The block is centred, then mirrored for right to left. At 200 px with a 70 px label,
        // left is 32: the circle stands at 32 and the label at 98, or mirrored, the circle at 112
        // and the label at 32.
        circle = QRectF(rtl ? left + total - kDiameter : left, top, kDiameter, kDiameter);
        text = QRectF(rtl ? left : left + kDiameter + kGap, (height() - fm.height()) / 2, labelW, fm.height());
    }
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(s.secondary, 0.03));
    p.drawEllipse(circle);
    const QRectF iconRect(circle.center().x() - iconSize_ / 2, circle.center().y() - iconSize_ / 2, iconSize_, iconSize_);
    KitIcons::paint(p, iconRect, icon_, pictureColor());
    p.setFont(font);
    p.setPen(labelColor());
    // The label is shortened only when it is wider than the whole widget.
    p.drawText(text, Qt::AlignCenter, fm.elidedText(label_, Qt::ElideRight, text.width()));
}

void AppCircleAction::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the widget, as after dragging away, does not fire. The callback runs
    // before the base handler, so the widget must still exist when it returns.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    QWidget::mouseReleaseEvent(event);
}
