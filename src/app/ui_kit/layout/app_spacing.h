#pragma once

#include <QMargins>
#include <QMarginsF>
#include <Qt>

// Insets in logical pixels. `only` is reading-direction aware: start is the right side in a
// right-to-left layout.
struct AppSpacing {
    static QMarginsF all(double v = 8) { return QMarginsF(v, v, v, v); }
    static QMarginsF symmetric(double h, double v = 0) { return QMarginsF(h, v, h, v); }
    static QMarginsF only(double start = 16, double top = 8, double end = 4, double bottom = 0,
                          Qt::LayoutDirection direction = Qt::LeftToRight) {
        return direction == Qt::RightToLeft ? QMarginsF(end, top, start, bottom) : QMarginsF(start, top, end, bottom);
    }
    // Qt layouts mirror their own margins, so a layout takes the left-to-right form.
    static QMargins toMargins(const QMarginsF& m) { return m.toMargins(); }
};
