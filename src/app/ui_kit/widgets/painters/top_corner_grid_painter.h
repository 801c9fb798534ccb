#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

// A tilted grid fading out from the top corner.
struct TopCornerGridPainter {
    QColor color;
    bool mirrored = false;
    void paint(QPainter& painter, QSizeF size) const;
    bool operator==(const TopCornerGridPainter&) const = default;
};
