#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QFrame;
class QPainter;
class QVariantAnimation;
class QWidget;

// Painting helpers of the point of sale's list delegates.
namespace pos_paint {

// A rounded picture box with the image glyph, as ImageThumb shows before a picture loads.
void pictureBox(QPainter& p, const QRectF& box, double radius, const QWidget* themed);
// One line of plain text, elided at the end.
void textLine(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& color,
              Qt::Alignment alignment = Qt::AlignLeading | Qt::AlignVCenter);

// A turning spinner: a three-quarter arc at the animation's angle.
void spinner(QPainter& p, const QRectF& box, const QColor& color, const QVariantAnimation* turn);
// The endless turn of a spinner, repainting the widget; started and stopped by its owner.
QVariantAnimation* spinnerTurn(QWidget* owner);
// A rounded box filled and outlined, styled through its object name.
void outlineBox(QFrame* box, const QColor& fill, const QColor& border, int radius = 12);

}  // namespace pos_paint
