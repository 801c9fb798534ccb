#pragma once

#include <QStringList>

// The embedded Almarai and Poppins faces.
struct AppFonts {
    // Registers every embedded face with QFontDatabase (once; later calls do nothing) and
    // returns the families that were registered.
    static QStringList registerAll();
    static bool isRegistered(const QString& family);
};
