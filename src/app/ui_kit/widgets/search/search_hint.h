#pragma once

#include <QString>

class QWidget;

// The placeholder of a list's search field, the same on every screen: "Search…" / "بحث…".
QString searchHint(const QWidget* context);
