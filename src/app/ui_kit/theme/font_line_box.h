#pragma once

#include <QFont>
#include <QString>

// The line box a text needs in a font: the ascent and descent of its first family, grown to
// those of each later family the text falls back to (Arabic in a Latin font), so that family's
// marks below the line stay inside the box.
struct FontLineBox {
    double ascent = 0;
    double descent = 0;
    double height() const { return ascent + descent; }

    // Measured afresh (widgets ask KitCaches, which keeps the answers).
    static FontLineBox of(const QFont& font, const QString& text);
};
