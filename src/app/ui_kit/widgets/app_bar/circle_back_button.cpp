/*
 * Draws a round back button and sends its click either to the callback it was given or to a pop of
 * the enclosing route. The theme hook reruns the text setup, while pointer movement only asks for
 * a repaint. Painting reads the colours, the chevron and the hover and press state afresh each
 * time, so there is no cached look to keep in step.
 */
#include "ui_kit/widgets/app_bar/circle_back_button.h"

#include <QPainter>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

CircleBackButton::CircleBackButton(std::function<void()> onTap, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("circleBackButton"));
    setFixedSize(37, 37);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this, onTap = std::move(onTap)] {
        if (onTap) onTap();
        else ctx::safePop(this);
    });
    ThemeFollower::install(this, [this] { retranslate(); });
}

void CircleBackButton::retranslate() {
    setToolTip(ctx::tr2(this, QStringLiteral("Back"), QStringLiteral("العودة")));
    setAccessibleName(toolTip());
    update();
}

QString CircleBackButton::chevron() const {
    return ctx::isAr(this) ? QStringLiteral("chevron-right") : QStringLiteral("chevron-left");
}

void CircleBackButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    QColor fill = ctx::isDark(this) ? s.surfaceContainerHigh : QColor(0xB3FFFFFF);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(rect()));
    if (underMouse() || isDown()) {
        // Pressing wins over hovering (0.12 against 0.06). The veil is a second ellipse, so it
        // tints the fill already drawn.
        p.setBrush(withAlpha(s.onSurface, isDown() ? 0.12 : 0.06));
        p.drawEllipse(QRectF(rect()));
    }
    // (37 - 18) / 2 = 9.5 centres the 18-wide icon, so this offset must change along with the
    // fixed size.
    KitIcons::paint(p, QRectF(9.5, 9.5, 18, 18), chevron(), s.onSurface);
}

void CircleBackButton::enterEvent(QEnterEvent* e) {
    update();
    QAbstractButton::enterEvent(e);
}

void CircleBackButton::leaveEvent(QEvent* e) {
    update();
    QAbstractButton::leaveEvent(e);
}
