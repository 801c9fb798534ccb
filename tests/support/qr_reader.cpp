/*
 * Greys a picture and returns the text of the first valid QR result, or a null string.
 */
#include "support/qr_reader.h"

#include <ZXing/ReadBarcode.h>

QString scannedQr(const QImage& picture) {
    // The view below borrows these pixels, one byte each, so the copy must outlive the loop.
    const QImage image = picture.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    for (const ZXing::Result& result :
         ZXing::ReadBarcodes(ZXing::ImageView(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                              int(image.bytesPerLine())),
                             hints))
        if (result.isValid()) return QString::fromStdWString(result.text());
    return QString();
}
