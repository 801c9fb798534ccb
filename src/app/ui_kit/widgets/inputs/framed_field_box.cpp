/*
 * Paints a rounded fill and border whose colour and width follow the focus and error flags. The
 * setters store a value and ask for a repaint; the state is weighed when painting.
 */
#include "ui_kit/widgets/inputs/framed_field_box.h"

#include <QPainter>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"

FramedFieldBox::FramedFieldBox(InputDecoration decoration, QWidget* parent)
    : QWidget(parent), decoration_(std::move(decoration)) {}

void FramedFieldBox::setFocused(bool focused) {
    focused_ = focused;
    update();
}

void FramedFieldBox::setError(bool error) {
    error_ = error;
    update();
}

void FramedFieldBox::setDecoration(InputDecoration decoration) {
    decoration_ = std::move(decoration);
    update();
}

// An error outranks focus, and each state prefers the decoration's own colour to the scheme's.
QColor FramedFieldBox::borderColor() const {
    const ColorScheme& s = ctx::colorScheme(this);
    if (error_) return decoration_.errorBorderColor.value_or(s.error);
    if (focused_) return decoration_.focusedBorderColor.value_or(s.primary);
    return decoration_.borderColor.value_or(withAlpha(s.outline, 0.5));
}

void FramedFieldBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Focus thickens the border to at least 1.5 unless the decoration has its own focus colour: 1
    // becomes 1.5, 2 stays 2.
    const double w = focused_ && !decoration_.focusedBorderColor ? std::max(decoration_.borderWidth, 1.5)
                                                                 : decoration_.borderWidth;
    // Qt draws a pen of width 0 as a one-pixel line, so no border needs NoPen.
    p.setPen(w > 0 ? QPen(borderColor(), w) : Qt::NoPen);
    p.setBrush(decoration_.fillColor.value_or(Qt::transparent));
    // A pen is centred on its path; moving in by half its width keeps the stroke inside the
    // widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), decoration_.radius, decoration_.radius);
}
