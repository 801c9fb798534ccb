/*
 * Reads an embedded icon into a flat list of drawing elements, writes that list back as SVG in a
 * wanted colour, and rasterises the result. The colour sits on the root element, so elements
 * without a stroke of their own inherit it. A name that cannot be opened gives an empty glyph, not
 * an error.
 */
#include "ui_kit/widgets/icon_glyph.h"

#include <QFile>
#include <QXmlStreamReader>
#include <cmath>

#include "ui_kit/widgets/kit_icons.h"

IconGlyph IconGlyph::tabler(const QString& name) {
    IconGlyph glyph;
    QFile file(QStringLiteral(":/icons/tabler/%1.svg").arg(name));
    if (file.open(QIODevice::ReadOnly)) {
        QXmlStreamReader xml(&file);
        int depth = 0;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                // Counted before the skips below, so that every end element has its match. Depth 1
                // is the root, whose attributes toSvg() supplies itself.
                ++depth;
                if (depth < 2) continue;
                QMap<QString, QString> attributes;
                for (const QXmlStreamAttribute& a : xml.attributes())
                    attributes.insert(a.name().toString(), a.value().toString());
                // The frame path of the set draws nothing.
                if (attributes.value(QStringLiteral("stroke")) == QLatin1String("none")) continue;
                glyph.elements.append({xml.name().toString(), attributes});
            } else if (token == QXmlStreamReader::EndElement) {
                --depth;
            }
        }
    }
    return glyph;
}

QByteArray IconGlyph::toSvg(const QColor& color) const {
    QByteArray svg = QByteArrayLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" fill=\"none\" "
        "stroke-linecap=\"round\" stroke-linejoin=\"round\" stroke-width=\"1.5\" stroke=\"");
    svg += color.name(QColor::HexRgb).toLatin1();
    svg += QByteArrayLiteral("\" stroke-opacity=\"") + QByteArray::number(color.alphaF()) + "\">";
    for (const auto& [kind, attributes] : elements) {
        svg += '<' + kind.toLatin1();
        for (auto it = attributes.begin(); it != attributes.end(); ++it) {
            // Escaped because the reader has already decoded the value: a bare quote or ampersand
            // would break the markup.
            QString value = it.value().toHtmlEscaped();
            if (value == QLatin1String("currentColor")) value = color.name(QColor::HexRgb);
            svg += ' ' + it.key().toLatin1() + "=\"" + value.toUtf8() + '"';
        }
        svg += "/>";
    }
    svg += "</svg>";
    return svg;
}

QPixmap IconGlyph::render(double size, const QColor& color, double devicePixelRatio) const {
    // Rounded up to whole device pixels, at least one: size 18 at ratio 1.25 is 22.5, so 23.
    const int px = std::max(1, static_cast<int>(std::ceil(size * devicePixelRatio)));
    QImage image = KitIcons::renderSvg(toSvg(color), QSize(px, px));
    // A failed rendering becomes a transparent picture of the same size, so callers still get a
    // usable pixmap.
    if (image.isNull()) {
        image = QImage(px, px, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}
