/*
 * Maps a window width to a bar height; value() asks for the width on each call and stores none.
 */
#include "ui_kit/layout/app_bar_height.h"

#include "ui_kit/layout/window_size.h"

double AppBarHeight::forWidth(double width) { return windowSizeOf(width) == WindowSize::compact ? 80 : 90; }

double AppBarHeight::value() const { return forWidth(windowWidthOf(widget_)); }
