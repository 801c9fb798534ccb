#pragma once

#include <QColor>

// Colour c with its opacity replaced by a (not multiplied).
QColor withAlpha(QColor c, double a);
// c (with its alpha) blended over an opaque base into an opaque colour.
QColor blendOver(const QColor& c, const QColor& base);
