#pragma once

class QWidget;

// Where a window's overlays go: the widget that provides the theme holder when there is one (so
// overlays read the same theme), else the window itself.
QWidget* overlayHostOf(QWidget* context);
