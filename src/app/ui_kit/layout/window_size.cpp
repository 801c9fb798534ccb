/*
 * Sorts widths into bands through one constant table that also supplies each band's limits and
 * name. Widget lookups first reduce to the width of the enclosing window, then take the same path.
 */
#include "ui_kit/layout/window_size.h"

#include <QWidget>
#include <cmath>

namespace {
struct Band {
    WindowSize size;
    double min;
    double max;
    const char* name;
};
// Rows keep the WindowSize order because band() indexes by enum value, and rising max values
// because windowSizeOf stops at the first fit: 1000 passes 640 and 839 and stops at 1199,
// expanded.
constexpr Band kBands[] = {
    {WindowSize::compact, 0, 640, "compact"},
    {WindowSize::medium, 640, 839, "medium"},
    {WindowSize::expanded, 840, 1199, "expanded"},
    {WindowSize::large, 1200, 1599, "large"},
    {WindowSize::extraLarge, 1600, kUnboundedWidth, "extraLarge"},
};
const Band& band(WindowSize size) { return kBands[static_cast<int>(size)]; }
}  // namespace

double minWidthOf(WindowSize size) { return band(size).min; }
double maxWidthOf(WindowSize size) { return band(size).max; }
QString windowSizeName(WindowSize size) { return QString::fromLatin1(band(size).name); }

WindowSize windowSizeOf(double width) {
    if (std::isnan(width)) return WindowSize::extraLarge;
    for (const Band& b : kBands)
        if (width <= b.max) return b.size;
    return WindowSize::extraLarge;
}

double windowWidthOf(const QWidget* widget) {
    // No widget counts as width 0, hence compact.
    if (!widget) return 0;
    const QWidget* window = widget->window();
    return window ? window->width() : widget->width();
}

WindowSize windowSizeOf(const QWidget* widget) { return windowSizeOf(windowWidthOf(widget)); }
