#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

// A QR code's modules: the payload's UTF-8 bytes in 8-bit mode, error correction level M, no
// quiet zone. Empty when the payload is empty or too long for any version.
class QrMatrix {
public:
    static QrMatrix encode(const QString& payload);

    int size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    bool dark(int row, int column) const { return modules_[std::size_t(row * size_ + column)]; }
    // The dark modules as runs of rectangles in a square of `side` at `topLeft`.
    void paint(QPainter& painter, QPointF topLeft, double side, const QColor& color = Qt::black) const;

private:
    int size_ = 0;
    std::vector<bool> modules_;
};
