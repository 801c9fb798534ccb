#pragma once

#include <QColor>
#include <QImage>
#include <cstdlib>

#include "ui_kit/theme/wcag_contrast.h"

namespace test_support {

// How far apart two colours lie: the sum of their channels' differences.
inline int colourDistance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The colour in a picture that stands out most from a ground: what a reader sees as its ink.
inline QColor strongestInk(const QImage& picture, const QColor& ground) {
    QColor best = ground;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (WcagContrast::ratio(c, ground) > WcagContrast::ratio(best, ground)) best = c;
        }
    return best;
}

}  // namespace test_support
