/*
 * Centres a card both ways in the available area and fades it. The wanted width comes from
 * panelWidth(), and panelRect() then limits it to the window.
 */
#include "ui_kit/widgets/modals/floating_bottom_sheet_type.h"

#include <algorithm>
#include <cmath>

FloatingBottomSheetType::FloatingBottomSheetType(Options options) : options_(options) {
    enterDuration = options_.enter;
    exitDuration = options_.exit;
    radius = options_.radius;
}

double FloatingBottomSheetType::panelWidth() const {
    if (options_.fixedWidth) return std::max(0.0, options_.width);
    // The upper bound is never below 700, as std::clamp requires. A width of 500 becomes 700 and
    // one of 900 stays 900.
    return std::clamp(options_.width, 700.0, std::max(options_.width, 700.0));
}

QRect FloatingBottomSheetType::panelRect(QSize available, Qt::LayoutDirection, const HeightFor& heightFor) const {
    // Never past the window's edges: a narrow window gets the sheet its width less a margin.
    const int w = std::min(int(std::lround(panelWidth())), std::max(0, available.width() - 2 * kEdge));
    const int maxH = int(available.height() * 0.8);
    const int h = std::clamp(heightFor ? heightFor(w) : maxH, 0, std::max(0, maxH));
    return QRect((available.width() - w) / 2, (available.height() - h) / 2, w, h);
}

ModalFrame FloatingBottomSheetType::frame(double t, bool, const QRect&, Qt::LayoutDirection) const {
    ModalFrame f;
    // Opacity is the progress itself, so opening and closing share one linear fade.
    f.opacity = t;
    return f;
}
