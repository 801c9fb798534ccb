#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

// Painting helpers of the point of sale's list delegates.
namespace pos_paint {

// An amount followed by the riyal sign at 0.9 of the font size, aligned within the box; returns
// the width it took.
double price(QPainter& p, const QRectF& box, const QString& amount, const QFont& font, const QColor& color,
             Qt::Alignment alignment);
// A rounded picture box with the image glyph, as ImageThumb shows before a picture loads.
void pictureBox(QPainter& p, const QRectF& box, double radius, const QWidget* themed);
// One line of plain text, elided at the end.
void textLine(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& color,
              Qt::Alignment alignment = Qt::AlignLeading | Qt::AlignVCenter);

}  // namespace pos_paint
