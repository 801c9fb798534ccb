/*
 * Both lookups go through windowWidthOf, so a null widget reads as width 0.
 */
#include "ui_kit/layout/responsive_info.h"

#include "ui_kit/layout/window_size.h"

ResponsiveInfo ResponsiveInfo::of(const QWidget* widget) { return fromWidth(windowWidthOf(widget)); }

ResponsiveInfo responsive(const QWidget* widget) { return ResponsiveInfo::of(widget); }
