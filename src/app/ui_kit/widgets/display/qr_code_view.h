#pragma once

#include <QString>
#include <QWidget>

#include "core/helpers/qr_matrix.h"

class QPainter;

// A QR code painted square in the widget, dark modules on a transparent ground (callers give
// it its white square), without a quiet zone. A payload too long for any version leaves it
// empty.
class QrCodeView : public QWidget {
public:
    explicit QrCodeView(const QString& payload = {}, double side = 104, QWidget* parent = nullptr);

    void setPayload(const QString& payload);
    QString payload() const { return payload_; }
    const QrMatrix& matrix() const { return matrix_; }
    QSize sizeHint() const override;

    // The modules in a square of `rect`, in `color`.
    static void paint(QPainter& painter, const QRectF& rect, const QrMatrix& matrix, const QColor& color = Qt::black);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString payload_;
    QrMatrix matrix_;
    double side_;
};
