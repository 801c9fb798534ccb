/*
 * Draws the search glyph in a fixed square, asking for its colour at each paint.
 */
#include "ui_kit/widgets/search/search_icon.h"

#include <QPainter>
#include <cmath>

#include "ui_kit/widgets/kit_icons.h"

SearchIcon::SearchIcon(double size, ThemeColor color, QWidget* parent)
    : QWidget(parent), size_(size), color_(std::move(color)) {
    // A size of 17.5 gives an 18-pixel widget; the glyph keeps 17.5.
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    // Clicks on the icon go to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SearchIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    KitIcons::paint(p, QRectF(0, 0, size_, size_), QStringLiteral("search"), color_(this));
}
