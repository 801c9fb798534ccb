#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QVideoFrame>
#include <cstring>

#include "features/point_of_sale/data/services/barcode_frame_reader.h"
#include "features/point_of_sale/support/barcode_image.h"

namespace {

// The grey image as an NV12 camera frame: its luminance plane, neutral colour.
QVideoFrame nv12Of(const QImage& grey) {
    QVideoFrame frame(QVideoFrameFormat(grey.size(), QVideoFrameFormat::Format_NV12));
    if (!frame.map(QVideoFrame::WriteOnly)) return {};
    for (int y = 0; y < grey.height(); ++y)
        std::memcpy(frame.bits(0) + qsizetype(y) * frame.bytesPerLine(0), grey.constScanLine(y), std::size_t(grey.width()));
    std::memset(frame.bits(1), 128, std::size_t(frame.mappedBytes(1)));
    frame.unmap();
    return frame;
}

TEST(BarcodeFrameReaderTest, ReadsAPrintedCodeFromAGreyImageAndACameraFrame) {
    const QImage image = ean13Frame(QStringLiteral("6281000000113"), {1280, 720});
    EXPECT_EQ(barcode_frame_reader::read(image), QStringList{QStringLiteral("6281000000113")});

    const QVideoFrame frame = nv12Of(image);
    ASSERT_TRUE(frame.isValid());
    const QImage luma = barcode_frame_reader::greyOf(frame);
    ASSERT_EQ(luma.size(), image.size());
    EXPECT_EQ(luma.pixelColor(640, 360), image.pixelColor(640, 360));
    EXPECT_EQ(barcode_frame_reader::read(luma), QStringList{QStringLiteral("6281000000113")});

    // A colour image is read through its grey form.
    EXPECT_EQ(barcode_frame_reader::read(image.convertToFormat(QImage::Format_RGB32)),
              QStringList{QStringLiteral("6281000000113")});
}

TEST(BarcodeFrameReaderTest, UndecodableFramesReadAsNothing) {
    QImage noise(640, 480, QImage::Format_Grayscale8);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.scanLine(y)[x] = uchar(random.bounded(256));
    EXPECT_TRUE(barcode_frame_reader::read(noise).isEmpty());
    EXPECT_TRUE(barcode_frame_reader::read(QImage()).isEmpty());
    EXPECT_TRUE(barcode_frame_reader::read(QImage(4, 4, QImage::Format_Grayscale8)).isEmpty());
    EXPECT_TRUE(barcode_frame_reader::greyOf(QVideoFrame()).isNull());
}

}  // namespace
