#pragma once

#include <QMarginsF>
#include <QVBoxLayout>

class QLayout;
class QScrollArea;
class QWidget;

// A zero-spacing column on `owner` holding `child` (when given) inside the margins.
QVBoxLayout* holderLayout(QWidget* owner, QWidget* child, QMarginsF margins);

// Empties a layout, nested layouts included; its widgets leave the screen at once and memory
// later, so a handler running inside one of them can still return.
void emptyLayout(QLayout* layout);

// A frameless vertical scroll view over `content` whose viewport lets what stands behind it show
// through (the content fills with its palette's window colour, as QScrollArea::setWidget sets);
// no horizontal bar. Its bar shows only while there is something to scroll, also right after a
// resize.
QScrollArea* seeThroughScrollArea(QWidget* content, QWidget* parent = nullptr);

// The same view scrolling sideways, for a row of chips or tabs: no vertical bar.
QScrollArea* seeThroughStrip(QWidget* content, QWidget* parent = nullptr);
