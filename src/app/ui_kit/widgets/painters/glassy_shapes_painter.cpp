/*
 * Paints soft coloured ovals by drawing them into a small offscreen image and stretching it over
 * the canvas with smooth filtering, which supplies the blur. Mirroring is applied just to that
 * final stretch, so the image is the same both ways.
 */
#include "ui_kit/widgets/painters/glassy_shapes_painter.h"

#include <QPainter>
#include <QImage>
#include <array>
#include <cmath>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/painters/painter_mirror.h"

void GlassyShapesPainter::paint(QPainter& painter, QSizeF size) const {
    if (size.isEmpty()) return;
    const double w = size.width(), h = size.height();
    // Drawn into an image at a quarter size and blurred by scaling, a cheap normal blur.
    const double sigma = 0.12 * std::min(w, h);
    // Larger canvases shrink more: 200 x 100 gives sigma 12, scale 0.33 and a 66 x 33 image.
    const double scale = std::clamp(4.0 / std::max(1.0, sigma), 0.05, 0.5);
    QImage image(QSize(std::max(1, int(w * scale)), std::max(1, int(h * scale))), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared first.
    image.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the image is drawn.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        // Alignment (x, y) in [-1, 1] maps to the box; (2.44, 0.98) lies outside it.
        auto at = [&](double ax, double ay) { return QPointF((ax + 1) / 2 * w, (ay + 1) / 2 * h); };
        // The strongest end sits at 1.72 w, beyond the right edge.
        QLinearGradient gradient(at(2.44, 0.98), at(0.0, 0.04));
        gradient.setColorAt(0, withAlpha(color, 0.7));
        gradient.setColorAt(1, withAlpha(color, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        const std::array<std::array<double, 4>, 3> ovals{{{0.55, 1.02, 1.4, 0.9}, {1.02, 0.28, 0.9, 1.05}, {0.8, 0.58, 0.8, 0.6}}};
        for (const auto& o : ovals)
            p.drawEllipse(QPointF(o[0] * w, o[1] * h), o[2] * w / 2, o[3] * h / 2);
    }
    painter.save();
    mirrorPainter(painter, size, mirrored);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    painter.restore();
}
