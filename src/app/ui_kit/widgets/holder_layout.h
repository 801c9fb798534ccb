#pragma once

#include <QMarginsF>
#include <QVBoxLayout>

class QLayout;
class QWidget;

// A zero-spacing column on `owner` holding `child` (when given) inside the margins.
QVBoxLayout* holderLayout(QWidget* owner, QWidget* child, QMarginsF margins);

// Empties a layout, nested layouts included; its widgets leave the screen at once and memory
// later, so a handler running inside one of them can still return.
void emptyLayout(QLayout* layout);
