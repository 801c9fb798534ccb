/*
 * Paints a close button by hand. The look chosen at construction stays fixed and decides border,
 * fill, mark size and mark colour, while theme colours are looked up during the paint instead of
 * being stored.
 */
#include "ui_kit/widgets/buttons/app_close_button.h"

#include <QPainter>
#include <cmath>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

AppCloseButton::AppCloseButton(Look look, QSize size, QWidget* parent) : QAbstractButton(parent), look_(look) {
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    // The tooltip and accessible name are set in retranslate alone, and nothing but this callback
    // runs it.
    ThemeFollower::install(this, [this] { retranslate(); });
}

void AppCloseButton::retranslate() {
    setToolTip(ctx::tr2(this, QStringLiteral("Close"), QStringLiteral("إغلاق")));
    setAccessibleName(toolTip());
    update();
}

QColor AppCloseButton::markColor() const {
    return look_ == Look::overCamera ? QColor(Qt::white) : ctx::colorScheme(this).onSurfaceVariant;
}

void AppCloseButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    const bool lit = underMouse() || isDown();
    QRectF box = QRectF(rect());
    switch (look_) {
    case Look::outlined:
        p.setPen(QPen(s.outlineVariant, 1));
        p.setBrush(lit ? s.surfaceContainerHigh : QColor(Qt::transparent));
        // A pen is centred on its path, so an inset of half its width keeps the border inside the
        // widget: 0.5 here, 0.7 for the circle's 1.4 pen.
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
        break;
    case Look::circle:
        box = QRectF(width() / 2.0 - 12, height() / 2.0 - 12, 24, 24);
        p.setPen(QPen(s.outlineVariant, 1.4));
        p.setBrush(lit ? s.surfaceContainerHigh : QColor(Qt::transparent));
        p.drawEllipse(box.adjusted(0.7, 0.7, -0.7, -0.7));
        break;
    case Look::overCamera:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, lit ? 140 : 102));
        p.drawEllipse(box);
        break;
    }
    // The circle look has a fixed mark of 16; the others scale with the widget, so a width of 40
    // gives 40 * 0.45 = 18.
    const double mark = look_ == Look::circle ? 16 : std::round(box.width() * 0.45);
    const QPointF centre = box.center();
    KitIcons::paint(p, QRectF(centre.x() - mark / 2, centre.y() - mark / 2, mark, mark), QStringLiteral("x"),
                    markColor(), look_ == Look::outlined ? 2 : 1.5);
}

// The lit fill is read from underMouse() while painting, so entering and leaving must both ask for
// a repaint.
void AppCloseButton::enterEvent(QEnterEvent* event) {
    update();
    QAbstractButton::enterEvent(event);
}

void AppCloseButton::leaveEvent(QEvent* event) {
    update();
    QAbstractButton::leaveEvent(event);
}
