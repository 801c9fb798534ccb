#pragma once

#include <QColor>
#include <QImage>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <utility>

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

// The first and last rows in which a picture has ink (a pixel plainly apart from the ground)
// between two columns, leaving out the outer two rows (a frame's edge); {-1, -1} without any.
inline std::pair<int, int> inkRows(const QImage& picture, const QColor& ground, int fromX, int toX) {
    int first = -1, last = -1;
    for (int y = 2; y < picture.height() - 2; ++y)
        for (int x = std::max(0, fromX); x < std::min(toX, picture.width()); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue()) < 90)
                continue;
            if (first < 0) first = y;
            last = y;
            break;
        }
    return {first, last};
}

// How many pixels of its label's line a push button's style leaves out: the height of the line
// in the button's font against the height of the box the style draws the label in.
inline int labelRowsCut(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    const QRect box = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    return std::max(0, QFontMetrics(button.font()).height() - box.height());
}

}  // namespace test_support
