#pragma once

#include <QColor>

// The one accent of the sign-in and setup screens.
inline QColor setupAccent() { return QColor(0x2A, 0x82, 0xD5); }
