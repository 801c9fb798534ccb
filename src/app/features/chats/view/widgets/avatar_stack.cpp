/*
 * Paints a row of overlapping circles, one per label, each 22 pixels wide and starting 19 after
 * the one before. The size hint and the painting use the same numbers, so they must be changed
 * together.
 */
#include "features/chats/view/widgets/avatar_stack.h"

#include <QPainter>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/random_light_color.h"
#include "ui_kit/widgets/string_utils.h"

AvatarStack::AvatarStack(QStringList labels, QWidget* parent) : QWidget(parent), labels_(std::move(labels)) {
    setObjectName(QStringLiteral("avatarStack"));
}

void AvatarStack::setLabels(QStringList labels) {
    // Equal labels cause no new layout or repaint.
    if (labels == labels_) return;
    labels_ = std::move(labels);
    updateGeometry();
    update();
}

// Three labels need 22 + 19 * 2 = 60 pixels; no labels need no width.
QSize AvatarStack::sizeHint() const { return QSize(labels_.isEmpty() ? 0 : 22 + 19 * (int(labels_.size()) - 1), 22); }

void AvatarStack::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = ctx::font(this, TextRole::labelSmall, 700);
    font.setPointSizeF(8.8 * 0.75);
    font.setPixelSize(9);
    p.setFont(font);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const bool dark = ctx::isDark(this);
    for (int i = 0; i < labels_.size(); ++i) {
        const QString& label = labels_[i];
        const QString initials = StringUtils::getNameInitials(label);
        const QString seed = initials.isEmpty() ? label.left(1) : initials.left(1);
        // Right to left, the row starts at the right edge: at width 60 the circles begin at 38, 19
        // and 0.
        const int x = rtl ? width() - 22 - i * 19 : i * 19;
        const QRectF circle(x, 0, 22, 22);
        // A later circle covers 3 pixels of the one before; the outline in the surface colour
        // keeps them apart.
        p.setPen(QPen(ctx::colorScheme(this).surface, 1));
        p.setBrush(seededLightColor(seed, dark));
        p.drawEllipse(circle);
        p.setPen(ctx::colorScheme(this).onSurface);
        p.drawText(circle, Qt::AlignCenter, label);
    }
}
