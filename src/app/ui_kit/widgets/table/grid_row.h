#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

// A grid row: field name to cell value. Fields whose name begins with "_" identify the row
// ("_id") and are never offered as columns.
using GridRow = QVariantMap;
using GridRows = QList<GridRow>;

inline bool isInternalField(const QString& field) { return field.startsWith(QLatin1Char('_')); }
