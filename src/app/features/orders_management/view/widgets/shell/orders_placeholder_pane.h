#pragma once

#include <QString>

class QWidget;

// A plain centred caption standing where a view of the orders page is still to come.
QWidget* ordersPlaceholderPane(const QString& objectName, const QString& en, const QString& ar, QWidget* parent);
