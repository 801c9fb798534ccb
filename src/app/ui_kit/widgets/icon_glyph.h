#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QString>
#include <utility>

// An outline glyph of the icon set: SVG drawing elements in a 24 x 24 box, drawn with round
// caps and joins and a stroke width of 1.5.
struct IconGlyph {
    QList<std::pair<QString, QMap<QString, QString>>> elements;  // element kind and attributes

    // A Tabler outline icon embedded under :/icons/tabler (empty when it is not embedded), read
    // afresh (widgets ask KitCaches, which keeps the glyphs).
    static IconGlyph tabler(const QString& name);
    // The glyph of a missing image.
    static QString missingImageName() { return QStringLiteral("photo-off"); }
    static IconGlyph missingImage() { return tabler(missingImageName()); }

    bool isEmpty() const { return elements.isEmpty(); }
    QByteArray toSvg(const QColor& color) const;
    QPixmap render(double size, const QColor& color, double devicePixelRatio = 1.0) const;

    bool operator==(const IconGlyph&) const = default;
};
