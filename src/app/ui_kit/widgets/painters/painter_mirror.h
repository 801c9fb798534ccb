#pragma once

#include <QPainter>
#include <QSizeF>

// Flips the painter's x axis over the canvas width when `mirrored` (right-to-left drawings).
inline void mirrorPainter(QPainter& painter, QSizeF size, bool mirrored) {
    if (!mirrored) return;
    painter.translate(size.width(), 0);
    painter.scale(-1, 1);
}
