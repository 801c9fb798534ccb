/*
 * Turns a camera frame or an image into 8-bit grey and reads at most one barcode from it. A frame
 * in a listed YUV or Y8 format is mapped and its luma bytes copied out; another format goes
 * through a full image conversion. The reader then looks straight at the grey pixels, without a
 * further copy. No state is kept between calls.
 */
#include "features/point_of_sale/data/services/barcode_frame_reader.h"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <QVideoFrame>
#include <cstring>

namespace barcode_frame_reader {

namespace {

// Copies every `step`-th byte from `offset` of each row: the Y samples of a plane or a packed row.
QImage copyLuma(const uchar* bits, int bytesPerLine, int width, int height, int step, int offset) {
    QImage grey(width, height, QImage::Format_Grayscale8);
    if (grey.isNull()) return grey;
    for (int y = 0; y < height; ++y) {
        // A row can be longer than its visible pixels, so rows are found by bytesPerLine, not by
        // width. The cast makes the product 64-bit where the platform is. For packed UYVY, offset
        // 1 and step 2 pick bytes 1, 3, 5 and so on.
        const uchar* source = bits + qsizetype(y) * bytesPerLine + offset;
        uchar* target = grey.scanLine(y);
        if (step == 1) {
            std::memcpy(target, source, std::size_t(width));
        } else {
            for (int x = 0; x < width; ++x) target[x] = source[qsizetype(x) * step];
        }
    }
    return grey;
}

}  // namespace

QImage greyOf(const QImage& image) {
    if (image.isNull()) return {};
    return image.format() == QImage::Format_Grayscale8 ? image : image.convertToFormat(QImage::Format_Grayscale8);
}

QImage greyOf(const QVideoFrame& source) {
    if (!source.isValid()) return {};
    // Mapping is a non-const operation, so it is done on a handle that shares the same frame data.
    QVideoFrame frame = source;
    const QVideoFrameFormat::PixelFormat format = frame.pixelFormat();
    int step = 0;
    int offset = 0;
    switch (format) {
        case QVideoFrameFormat::Format_NV12:
        case QVideoFrameFormat::Format_NV21:
        case QVideoFrameFormat::Format_YUV420P:
        case QVideoFrameFormat::Format_YUV422P:
        case QVideoFrameFormat::Format_YV12:
        case QVideoFrameFormat::Format_IMC1:
        case QVideoFrameFormat::Format_IMC2:
        case QVideoFrameFormat::Format_IMC3:
        case QVideoFrameFormat::Format_IMC4:
        case QVideoFrameFormat::Format_Y8: step = 1; break;
        case QVideoFrameFormat::Format_YUYV: step = 2; break;
        case QVideoFrameFormat::Format_UYVY: step = 2; offset = 1; break;
        default: break;
    }
    // Step 0 marks a format whose luma cannot be picked out by a plain byte stride.
    if (step == 0) return greyOf(frame.toImage());
    if (!frame.map(QVideoFrame::ReadOnly)) return {};
    // The mapped pointer is valid only until unmap(), so the copy has to be finished first.
    QImage grey = copyLuma(frame.bits(0), frame.bytesPerLine(0), frame.width(), frame.height(), step, offset);
    frame.unmap();
    return grey;
}

QStringList read(const QImage& image) { return read(image, nullptr); }

QStringList read(const QImage& image, QString* error) {
    const QImage grey = greyOf(image);
    if (grey.isNull() || grey.width() < 8 || grey.height() < 8) return {};
    QStringList codes;
    try {
        // The view borrows the pixels, so `grey` must outlive it. The stride is passed because
        // QImage pads rows to four bytes: a width of 10 takes 12 bytes.
        const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                    int(grey.bytesPerLine()));
        // Product codes only, and one symbol: the packaged reader asserts while merging the rows of
        // several linear results (and on DataBar), which would end the program.
        ZXing::DecodeHints hints;
        hints.setFormats(ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::UPCA |
                         ZXing::BarcodeFormat::UPCE | ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::Code39 |
                         ZXing::BarcodeFormat::Code93 | ZXing::BarcodeFormat::ITF | ZXing::BarcodeFormat::Codabar |
                         ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::DataMatrix);
        // Without rotation attempts a linear code held a quarter turn off is not looked for, which
        // keeps a read short.
        hints.setTryRotate(false);
        hints.setMaxNumberOfSymbols(1);
        for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints))
            if (result.isValid()) codes << QString::fromStdString(result.text());
    } catch (const std::exception& e) {
        // An undecodable frame is skipped; the reader's own message says nothing of the picture.
        if (error) *error = QStringLiteral("barcode reader: ") + QString::fromUtf8(e.what()).left(160);
        return {};
    }
    return codes;
}

}  // namespace barcode_frame_reader
