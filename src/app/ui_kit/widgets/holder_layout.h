#pragma once

#include <QMarginsF>
#include <QVBoxLayout>

class QWidget;

// A zero-spacing column on `owner` holding `child` (when given) inside the margins.
QVBoxLayout* holderLayout(QWidget* owner, QWidget* child, QMarginsF margins);
