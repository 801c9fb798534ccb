#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QString>

class KitIconStore;
class QPainter;
class QWidget;

// The kit's one icon renderer: the stroke icons of the set (outline glyphs, stroke 1.5, 24-unit
// box), the kit's SVG pictures and SVG documents, rendered to images per size and tint. A valid
// tint recolours the picture by source-in blending. The images are kept in the KitCaches where
// the widget painted on (or asked for a pixmap) stands, or in the store handed in (a painting
// into an image, on the work pool or not); without either they are rendered afresh.
struct KitIcons {
    static void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color,
                      double strokeWidth = 1.5);
    static void paint(KitIconStore& store, QPainter& painter, const QRectF& rect, const QString& name,
                      const QColor& color, double strokeWidth = 1.5);
    static QPixmap pixmap(const QWidget* where, const QString& name, double size, const QColor& color,
                          qreal devicePixelRatio = 1.0);
    // Draws an SVG file or resource (":/widgets/images/..."), tinted when a colour is valid.
    static void paintPicture(QPainter& painter, const QRectF& rect, const QString& resource,
                             const QColor& tint = QColor());
    static void paintPicture(KitIconStore& store, QPainter& painter, const QRectF& rect, const QString& resource,
                             const QColor& tint = QColor());
    // Rendered afresh: the caller keeps the image.
    static QImage renderPicture(const QString& resource, QSize pixels, const QColor& tint = QColor());
    // An SVG document rendered at `pixels`; a null image when the document is not SVG.
    static QImage renderSvg(const QByteArray& svg, QSize pixels, const QColor& tint = QColor());
    static bool has(const QString& name);
    // "chevron-end", "chevrons-end" and "arrow-end" point to the end of the line: right, or left
    // from right to left; their "-start" forms point back to its start. Other names stay as they are.
    static QString forDirection(const QString& name, Qt::LayoutDirection direction);
};
