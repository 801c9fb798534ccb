/*
 * Turns a widget's window width into layout info, measured at the call.
 */
#include "core/utils/layout/responsive_info.h"

#include "core/utils/layout/window_size.h"

ResponsiveInfo ResponsiveInfo::of(const QWidget* widget) { return fromWidth(windowWidthOf(widget)); }

ResponsiveInfo responsive(const QWidget* widget) { return ResponsiveInfo::of(widget); }
