/*
 * Encodes a text with libqrencode into a square grid of modules and draws that grid with QPainter.
 * encode() sets the size and the row-by-row bits together, and leaves both empty on failure;
 * paint() then draws nothing.
 */
#include "core/helpers/qr_matrix.h"

#include <QPainter>
#include <qrencode.h>

#include <memory>

QrMatrix QrMatrix::encode(const QString& payload) {
    QrMatrix matrix;
    if (payload.isEmpty()) return matrix;
    const QByteArray bytes = payload.toUtf8();
    // The deleter frees the library's result on every return path, once its bits are copied.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeData(int(bytes.size()),
                                                                           reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                                           0, QR_ECLEVEL_M),
                                                         &QRcode_free);
    if (!code) return matrix;
    matrix.size_ = code->width;
    matrix.modules_.resize(std::size_t(code->width) * std::size_t(code->width));
    // Only the lowest bit of a module's byte tells dark from light; the others describe its role.
    for (std::size_t i = 0; i < matrix.modules_.size(); ++i) matrix.modules_[i] = code->data[i] & 1;
    return matrix;
}

void QrMatrix::paint(QPainter& painter, QPointF topLeft, double side, const QColor& color) const {
    if (isEmpty()) return;
    const double module = side / size_;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (int row = 0; row < size_; ++row) {
        int col = 0;
        while (col < size_) {
            if (!dark(row, col)) {
                ++col;
                continue;
            }
            // Neighbouring dark modules become one rectangle: columns 2 to 4 give a width of 3
            // modules, with no seams between them.
            const int start = col;
            while (col < size_ && dark(row, col)) ++col;
            painter.drawRect(QRectF(topLeft.x() + start * module, topLeft.y() + row * module, (col - start) * module, module));
        }
    }
    painter.restore();
}
