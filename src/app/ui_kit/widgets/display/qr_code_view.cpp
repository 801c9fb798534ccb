/*
 * Encodes a payload when it is set and paints the stored matrix at each repaint, so repainting
 * does not encode again. The static paint() takes any matrix and painter, which lets a code be
 * drawn without the widget.
 */
#include "ui_kit/widgets/display/qr_code_view.h"

#include <QPainter>
#include <algorithm>

QrCodeView::QrCodeView(const QString& payload, double side, QWidget* parent)
    : QWidget(parent), payload_(payload), matrix_(QrMatrix::encode(payload)), side_(side) {
    setObjectName(QStringLiteral("qrCodeView"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(int(side), int(side));
}

void QrCodeView::setPayload(const QString& payload) {
    if (payload == payload_) return;
    payload_ = payload;
    matrix_ = QrMatrix::encode(payload);
    update();
}

QSize QrCodeView::sizeHint() const { return QSize(int(side_), int(side_)); }

void QrCodeView::paint(QPainter& p, const QRectF& rect, const QrMatrix& matrix, const QColor& color) {
    const double side = std::min(rect.width(), rect.height());
    p.save();
    // Without antialiasing the module edges stay hard; save() and restore() hand the caller's
    // painter back with its own settings.
    p.setRenderHint(QPainter::Antialiasing, false);
    matrix.paint(p, QPointF(rect.center().x() - side / 2, rect.center().y() - side / 2), side, color);
    p.restore();
}

void QrCodeView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, QRectF(rect()), matrix_);
}
