#pragma once

class QWidget;

// Where a window's overlays go: the settings scope that fills the window when there is one (so
// overlays read the same theme), else the window itself.
QWidget* overlayHostOf(QWidget* context);
