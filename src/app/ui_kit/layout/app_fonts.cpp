/*
 * Loads the embedded font files into Qt and remembers which families they provide. Both methods
 * share one static list.
 */
#include "ui_kit/layout/app_fonts.h"

#include <QDir>
#include <QFontDatabase>

#include "core/helpers/font_file.h"
#include "core/services/logging/logger_logging.h"

QStringList AppFonts::registerAll() {
    // The lambda runs once, on the first call, and the language makes concurrent first calls wait
    // for it. A font that failed is therefore not tried again.
    static const QStringList families = [] {
        QStringList found;
        const QStringList files = QDir(QStringLiteral(":/fonts")).entryList({QStringLiteral("*.ttf")}, QDir::Files);
        for (const QString& file : files) {
            // Almarai's own line box is smaller than its Arabic marks; Poppins's holds its letters.
            const int id = font_file::registerFace(QStringLiteral(":/fonts/") + file, file.startsWith(QStringLiteral("Almarai")));
            if (id < 0) {
                LoggerLogging::root().warning(QStringLiteral("Cannot load the font ") + file);
                continue;
            }
            // Several files can belong to one family, so each name is kept once.
            for (const QString& family : QFontDatabase::applicationFontFamilies(id))
                if (!found.contains(family)) found << family;
        }
        return found;
    }();
    return families;
}

// The first call also loads the fonts.
bool AppFonts::isRegistered(const QString& family) { return registerAll().contains(family); }
