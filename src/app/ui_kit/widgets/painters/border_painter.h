#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

// The four corner brackets of a scan frame.
struct BorderPainter {
    void paint(QPainter& painter, QSizeF size) const;
    bool operator==(const BorderPainter&) const = default;
};
