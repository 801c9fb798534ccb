#pragma once

#include <QColor>
#include <QSizeF>
#include <utility>
#include <vector>

class QPainter;

// The connector line between stepper steps: solid, or dashes of 4 every 8 cut at the end.
struct StepLinePainter {
    Qt::Orientation axis = Qt::Horizontal;
    QColor color;
    bool dashed = false;
    void paint(QPainter& painter, QSizeF size) const;
    bool operator==(const StepLinePainter&) const = default;
    // The segments [from, to] along the main length.
    static std::vector<std::pair<double, double>> segments(double length, bool dashed);
};
