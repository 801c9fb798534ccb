/*
 * Shared drawing for the point of sale's widgets. The painter functions save and restore the
 * painter, so the caller's pen, font and brush survive. A spinner needs two parts: spinnerTurn
 * makes the animation that triggers repaints, and spinner draws one frame from its current value.
 */
#include "features/point_of_sale/view/widgets/pos_paint.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QPainter>
#include <QStyle>
#include <QVariantAnimation>
#include <QWidget>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

namespace pos_paint {

void pictureBox(QPainter& p, const QRectF& box, double radius, const QWidget* themed) {
    const ColorScheme& scheme = ctx::colorScheme(themed);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(scheme.surfaceBright.isValid() ? scheme.surfaceBright : scheme.surface);
    p.drawRoundedRect(box, radius, radius);
    // Half the box height within 16 to 48: a box 70 high gets a 35 glyph, one 20 high gets 16.
    const double icon = std::clamp(box.height() / 2, 16.0, 48.0);
    KitIcons::paint(p, QRectF(box.center().x() - icon / 2, box.center().y() - icon / 2, icon, icon), QStringLiteral("photo"),
                    scheme.outline);
    p.restore();
}

void textLine(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& color,
              Qt::Alignment alignment) {
    const QFontMetricsF fm(font);
    p.save();
    p.setFont(font);
    p.setPen(color);
    const Qt::Alignment visual = QStyle::visualAlignment(p.layoutDirection(), alignment);
    // Not clipped to the box: a line box lower than the face's keeps its marks below the line.
    p.drawText(box, int(visual) | Qt::TextDontClip, fm.elidedText(text, Qt::ElideRight, box.width()));
    p.restore();
}

void spinner(QPainter& p, const QRectF& box, const QColor& color, const QVariantAnimation* turn) {
    p.save();
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const double angle = turn ? turn->currentValue().toDouble() : 0;
    // Qt counts arcs in sixteenths of a degree, counter-clockwise, so the negated start turns the
    // arc clockwise: 90 degrees gives -1440.
    p.drawArc(box.adjusted(1, 1, -1, -1), int(-angle * 16), 270 * 16);
    p.restore();
}

// Returned unstarted; the owner is its parent and deletes it. Loop count -1 repeats the 900 ms
// turn until stopped.
QVariantAnimation* spinnerTurn(QWidget* owner) {
    auto* turn = new QVariantAnimation(owner);
    turn->setStartValue(0.0);
    turn->setEndValue(360.0);
    turn->setDuration(900);
    turn->setLoopCount(-1);
    QObject::connect(turn, &QVariantAnimation::valueChanged, owner, [owner] { owner->update(); });
    return turn;
}

void outlineBox(QFrame* box, const QColor& fill, const QColor& border, int radius) {
    // The selector takes the object name as it is now, so name the box before calling. Matching by
    // name keeps the border off frames inside it.
    box->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }")
                           .arg(box->objectName(), fill.name(QColor::HexArgb), border.name(QColor::HexArgb))
                           .arg(radius));
}

}  // namespace pos_paint
