#pragma once

#include <QColor>
#include <QImage>

#include "ui_kit/theme/wcag_contrast.h"

namespace test_support {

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
