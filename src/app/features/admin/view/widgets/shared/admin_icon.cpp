/*
 * Paints a named kit icon centred in the widget. The setters only store a value and ask for a
 * repaint; paintEvent() applies mirroring, shift and colour together.
 */
#include "features/admin/view/widgets/shared/admin_icon.h"

#include <QPainter>
#include <cmath>

#include "ui_kit/widgets/kit_icons.h"

AdminIcon::AdminIcon(QString name, double size, ThemeColor color, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), size_(size), color_(std::move(color)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AdminIcon::setName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    update();
}

void AdminIcon::setShift(double shift) {
    shift_ = shift;
    update();
}

void AdminIcon::setColor(ThemeColor color) {
    color_ = std::move(color);
    update();
}

QSize AdminIcon::sizeHint() const {
    // Rounded up so a fractional size is not clipped: 14.5 asks for 15 px.
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void AdminIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (mirrored_ && layoutDirection() == Qt::RightToLeft) {
        // Moving to the right edge and then flipping maps x to width - x, which keeps the icon
        // inside the widget.
        p.translate(width(), 0);
        p.scale(-1, 1);
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // A positive shift moves towards the reading direction. The flipped painter already reverses
    // it, so only an unmirrored icon needs the minus sign in right-to-left layouts.
    p.translate(mirrored_ && rtl ? shift_ : (rtl ? -shift_ : shift_), 0);
    const QRectF box((width() - size_) / 2, (height() - size_) / 2, size_, size_);
    KitIcons::paint(p, box, name_, color_ ? color_(this) : palette().color(QPalette::WindowText));
}
