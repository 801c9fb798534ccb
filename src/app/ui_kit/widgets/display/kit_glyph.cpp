/*
 * Draws one named icon centred in a fixed square. The setters store a value and ask for a repaint;
 * the colour function is called while painting, so it sees the theme of that moment.
 */
#include "ui_kit/widgets/display/kit_glyph.h"

#include <QPainter>
#include <cmath>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

KitGlyph::KitGlyph(QString name, double size, ThemeColor color, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), size_(size), color_(std::move(color)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
    setVisible(!name_.isEmpty());
}

void KitGlyph::setName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    // A change of name also decides visibility, overriding an earlier hide() or show() by the
    // caller.
    setVisible(!name_.isEmpty());
    update();
}

void KitGlyph::setColor(ThemeColor color) {
    color_ = std::move(color);
    update();
}

void KitGlyph::setGlyph(const QString& name, ThemeColor color) {
    color_ = std::move(color);
    name_ = name;
    setVisible(!name_.isEmpty());
    update();
}

void KitGlyph::setStrokeWidth(double width) {
    strokeWidth_ = width;
    update();
}

void KitGlyph::setShift(double shift) {
    shift_ = shift;
    update();
}

QSize KitGlyph::sizeHint() const {
    // Rounded up so a fractional glyph fits: 20.5 gives a side of 21, and painting centres it with
    // 0.25 on each side.
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void KitGlyph::paintEvent(QPaintEvent*) {
    if (name_.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (mirrored_ && rtl) {
        p.translate(width(), 0);
        p.scale(-1, 1);
    }
    // Mirroring has already flipped the x axis, so a positive shift then moves left on screen.
    // Unmirrored right-to-left needs the minus sign for the same result: a shift of 3 goes 3 to
    // the left either way.
    p.translate(mirrored_ && rtl ? shift_ : (rtl ? -shift_ : shift_), 0);
    const QRectF box((width() - size_) / 2, (height() - size_) / 2, size_, size_);
    KitIcons::paint(p, box, name_, color_ ? color_(this) : ctx::colorScheme(this).onSurface, strokeWidth_);
}
