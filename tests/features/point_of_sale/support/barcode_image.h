#pragma once

#include <QImage>
#include <QPainter>
#include <QString>
#include <QVideoFrame>
#include <cstring>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

// A camera-like grey frame with a printed EAN-13 code in its middle, modules `module` pixels wide.
inline QImage ean13Frame(const QString& digits, QSize frame, int module = 3) {
    const ZXing::BitMatrix bits =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::EAN13).setMargin(0).encode(digits.toStdString(), 0, 1);
    QImage image(frame, QImage::Format_Grayscale8);
    image.fill(200);
    QPainter p(&image);
    const int width = bits.width() * module;
    const int height = frame.height() / 4;
    const int left = (frame.width() - width) / 2;
    const int top = (frame.height() - height) / 2;
    p.fillRect(left - 12 * module, top - 8 * module, width + 24 * module, height + 16 * module, Qt::white);
    for (int x = 0; x < bits.width(); ++x)
        if (bits.get(x, 0)) p.fillRect(left + x * module, top, module, height, QColor(20, 20, 20));
    return image;
}

// The grey image as an NV12 camera frame: its luminance plane, neutral colour.
inline QVideoFrame nv12Of(const QImage& grey) {
    QVideoFrame frame(QVideoFrameFormat(grey.size(), QVideoFrameFormat::Format_NV12));
    if (!frame.map(QVideoFrame::WriteOnly)) return {};
    for (int y = 0; y < grey.height(); ++y)
        std::memcpy(frame.bits(0) + qsizetype(y) * frame.bytesPerLine(0), grey.constScanLine(y), std::size_t(grey.width()));
    std::memset(frame.bits(1), 128, std::size_t(frame.mappedBytes(1)));
    frame.unmap();
    return frame;
}
