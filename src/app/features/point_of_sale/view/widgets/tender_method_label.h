#pragma once

#include <QString>

class QWidget;

// A tender's method ("Cash", "Card") in the widget's language; another method as stored.
QString tenderMethodLabel(const QWidget* widget, const QString& method);
