#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "ui_kit/theme/wcag_contrast.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace test_support {

// Where a button draws its icon and its text, from its picture: the icon is swapped for a solid
// marker of its size for the grab and put back after.
struct IconTextColumns {
    int iconLeft = -1, iconRight = -1;  // the marker's columns
    int edgeLeft = -1, edgeRight = -1;  // its left quarter's
    bool mirrored() const { return edgeLeft > iconLeft + (iconRight - iconLeft) / 2; }
    int textLeft = -1, textRight = -1;  // the other ink's columns
    int width = 0;
    bool found() const { return iconLeft >= 0 && textLeft >= 0; }
    std::string describe() const {
        return "icon " + std::to_string(iconLeft) + "-" + std::to_string(iconRight) + ", text " + std::to_string(textLeft) + "-" +
               std::to_string(textRight) + " of " + std::to_string(width);
    }
    // The space between the two, whichever comes first; negative when they overlap.
    int gap() const { return iconRight < textLeft ? textLeft - iconRight - 1 : iconLeft - textRight - 1; }
    bool iconFirstFromLeft() const { return iconRight < textLeft; }
    bool iconFirstFromRight() const { return textRight < iconLeft; }
    // How far the middle of icon and text together stands from the button's middle.
    double offCentre() const {
        return (std::min(iconLeft, textLeft) + std::max(iconRight, textRight) + 1) / 2.0 - width / 2.0;
    }
};

inline IconTextColumns iconTextColumns(QAbstractButton& button) {
    const QColor marker(0, 255, 0);
    const QIcon icon = button.icon();
    const QString text = button.text();
    // Its left quarter in another colour shows an icon drawn mirrored.
    const QColor edge(0, 0, 255);
    QPixmap solid(button.iconSize());
    solid.fill(marker);
    {
        QPainter painter(&solid);
        painter.fillRect(QRect(0, 0, solid.width() / 4, solid.height()), edge);
    }
    QIcon marked(solid);
    marked.addPixmap(solid, QIcon::Disabled);  // a disabled button draws it as it is too
    button.setIcon(marked);
    const QImage picture = button.grab().toImage();
    // The bare button (its frame and fill) tells the ink from the ground.
    button.setIcon(QIcon());
    button.setText(QString());
    const QImage bare = button.grab().toImage();
    button.setIcon(icon);
    button.setText(text);
    IconTextColumns c;
    c.width = picture.width();
    const auto widen = [](int& left, int& right, int x) {
        if (left < 0) left = x;
        right = x;
    };
    for (int x = 0; x < picture.width(); ++x) {
        bool iconInk = false, edgeInk = false, textInk = false;
        for (int y = 0; y < picture.height(); ++y) {
            const QColor p = picture.pixelColor(x, y);
            if (p.green() > 200 && p.red() < 60 && p.blue() < 60) iconInk = true;
            else if (p.blue() > 200 && p.red() < 60 && p.green() < 60) edgeInk = true;
            else if (WcagContrast::ratio(p, bare.pixelColor(x, y)) > 1.5) textInk = true;
        }
        if (edgeInk) widen(c.edgeLeft, c.edgeRight, x);
        if (iconInk || edgeInk) widen(c.iconLeft, c.iconRight, x);
        else if (textInk) widen(c.textLeft, c.textRight, x);
    }
    return c;
}

// What is wrong with how a button lays out its icon and text, or nothing: the icon at the line's
// start, the text beside it (1 to 8 px apart), both centred together.
inline std::string iconBesideTextProblem(QAbstractButton& button, bool rightToLeft) {
    const IconTextColumns c = iconTextColumns(button);
    if (!c.found()) return "no icon or no text found: " + c.describe();
    if (c.mirrored()) return "the icon is drawn mirrored: " + c.describe();
    if (!(rightToLeft ? c.iconFirstFromRight() : c.iconFirstFromLeft())) return "the icon is not at the start: " + c.describe();
    if (c.gap() < 1 || c.gap() > 8) return "the text stands " + std::to_string(c.gap()) + " px from its icon: " + c.describe();
    if (std::abs(c.offCentre()) > 3.0) return "icon and text stand off the middle: " + c.describe();
    return {};
}

}  // namespace test_support
