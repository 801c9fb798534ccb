#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Small painting steps the attendance cards share. Texts are drawn as plain text, cut with an
// ellipsis to their box, at the reading side of the box.
namespace attendance_paint {

// The text in the box, at its start side (right in right-to-left), cut to fit.
void text(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, const QColor& color,
          bool rtl, Qt::Alignment vertical = Qt::AlignVCenter);
// The text centred in the box, cut to fit.
void centred(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, const QColor& color);
// A pill of the text: outlined in the colour, filled with it at `fill` opacity; its width.
double pillWidth(const QString& text, const QFont& font, double padX = 10);
void pill(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, const QColor& color,
          double fill, double border = 1.0, double borderOpacity = 1.0);
// A filled circle holding the initials.
void avatar(QPainter& painter, const QRectF& circle, const QString& initials, const QColor& fill, const QColor& ink,
            const QFont& font);
// A spinning-indicator stand-in: a three-quarter arc.
void progressArc(QPainter& painter, const QRectF& box, const QColor& color);

}  // namespace attendance_paint
