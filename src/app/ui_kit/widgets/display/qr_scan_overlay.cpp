#include "ui_kit/widgets/display/qr_scan_overlay.h"

#include <QPainter>
#include <QPainterPath>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/painters/border_painter.h"

QrScanOverlay::QrScanOverlay(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("qrScanOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRectF QrScanOverlay::windowRect() const { return QRectF((width() - 260) / 2.0, 320, 260, 260); }

QRectF QrScanOverlay::frameRect() const { return QRectF((width() - 290) / 2.0, 300, 290, 290); }

void QrScanOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath veil;
    veil.addRect(QRectF(rect()));
    QPainterPath hole;
    hole.addRoundedRect(windowRect(), 20, 20);
    // The veil dims the camera's picture. The dark scheme's primary is a light tone: there its
    // deep container tone dims as the light scheme's primary does.
    const ColorScheme& s = ctx::colorScheme(this);
    p.fillPath(veil.subtracted(hole), withAlpha(s.dark ? s.primaryContainer : s.primary, 0.5));
    const QRectF frame = frameRect();
    p.translate(frame.topLeft());
    BorderPainter{}.paint(p, frame.size());
}
