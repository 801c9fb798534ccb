#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

// 41 fixed dots; x is mirrored (width - x) when `mirrored`.
struct DottedFieldPainter {
    QColor color;
    bool mirrored = false;
    void paint(QPainter& painter, QSizeF size) const;
    bool operator==(const DottedFieldPainter&) const = default;
};
