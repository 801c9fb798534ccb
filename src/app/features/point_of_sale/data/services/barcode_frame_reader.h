#pragma once

#include <QImage>
#include <QStringList>

class QVideoFrame;

// Barcode reading of camera frames: a frame's luminance is copied into a grey image on the
// frame's thread (cheap), and read by zxing-cpp on a worker thread. An undecodable or empty
// frame reads as no codes.
namespace barcode_frame_reader {

// The frame's luminance as an 8-bit grey image, or a null image when the frame cannot be read.
QImage greyOf(const QVideoFrame& frame);
// Any image as 8-bit grey.
QImage greyOf(const QImage& image);
// The text of the product code found in a grey image (at most one), when it reads validly.
QStringList read(const QImage& grey);
// The same; a failure of the reader itself is told in `error` (its message, never the image or
// a code) besides reading as no codes.
QStringList read(const QImage& grey, QString* error);

}  // namespace barcode_frame_reader
