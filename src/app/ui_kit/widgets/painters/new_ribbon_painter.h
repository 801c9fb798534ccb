#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

// The "New" ribbon: body with rounded top-right and bottom-right corners, a fold under the start
// edge, and a dashed outline.
struct NewRibbonPainter {
    QColor color;
    bool mirrored = false;
    void paint(QPainter& painter, QSizeF size) const;
    bool operator==(const NewRibbonPainter&) const = default;
};
