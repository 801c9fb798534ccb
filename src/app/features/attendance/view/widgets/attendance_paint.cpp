/*
 * Paints the texts, pills, circles and arcs of the attendance cards straight onto the caller's
 * painter. The pill and the avatar put their label in through centred(), which cuts it to the box.
 * The shape functions save and restore the painter, while text() and centred() leave their font
 * and pen set on it.
 */
#include "features/attendance/view/widgets/attendance_paint.h"

#include <QFontMetricsF>
#include <QPainter>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/bidi_text.h"

namespace attendance_paint {

void text(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, const QColor& color, bool rtl,
          Qt::Alignment vertical) {
    painter.setFont(font);
    painter.setPen(color);
    const QString shown = bidi::elided(text, font, box.width());
    // AlignAbsolute stops Qt from mirroring left and right by the layout direction, so rtl alone
    // decides the side.
    painter.drawText(box, int(Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | vertical) | Qt::TextSingleLine,
                     shown);
}

void centred(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, const QColor& color) {
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine,
                     bidi::elided(text, font, box.width()));
}

// The advance plus padding on both sides: a text 40 wide with padX 10 gives 60.
double pillWidth(const QString& text, const QFont& font, double padX) {
    return QFontMetricsF(font).horizontalAdvance(text) + 2 * padX;
}

void pill(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, const QColor& color, double fill,
          double border, double borderOpacity) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withAlpha(color, borderOpacity), border));
    painter.setBrush(withAlpha(color, fill));
    const double r = box.height() / 2;
    // The half-pixel inset keeps a border 1 wide inside the box. Half the height as radius makes
    // the ends round.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    centred(painter, box, text, font, color);
    painter.restore();
}

void avatar(QPainter& painter, const QRectF& circle, const QString& initials, const QColor& fill, const QColor& ink,
            const QFont& font) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    centred(painter, circle, initials, font, ink);
    painter.restore();
}

void progressArc(QPainter& painter, const QRectF& box, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree from three o'clock, negative being clockwise: this
    // one starts at twelve and ends at nine. The inset of 2 leaves room for half the 2.5 pen.
    painter.drawArc(box.adjusted(2, 2, -2, -2), 90 * 16, -270 * 16);
    painter.restore();
}

}  // namespace attendance_paint
