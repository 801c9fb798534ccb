/*
 * Checks that printed barcodes are found in still images and camera frames, and that unreadable
 * input and a missing camera lead to empty results instead of errors. The same EAN-13 picture is
 * read directly, through an NV12 frame and from a colour image.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QVideoFrame>
#include <cstring>

#include "features/point_of_sale/data/services/barcode_frame_reader.h"
#include "features/point_of_sale/data/services/qt_camera_scanner_controller.h"
#include "features/point_of_sale/support/barcode_image.h"
#include "core/helpers/clock.h"
#include <QCameraDevice>
#include <QMediaDevices>

namespace {

TEST(BarcodeFrameReaderTest, ReadsAPrintedCodeFromAGreyImageAndACameraFrame) {
    const QImage image = ean13Frame(QStringLiteral("6281000000113"), {1280, 720});
    EXPECT_EQ(barcode_frame_reader::read(image), QStringList{QStringLiteral("6281000000113")});

    const QVideoFrame frame = nv12Of(image);
    ASSERT_TRUE(frame.isValid());
    // In NV12 the brightness is a plane of its own, so the grey image should match the source in
    // size and in its centre pixel.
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
    // The fixed seed gives the same noise on each run, so the result cannot change by chance.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.scanLine(y)[x] = uchar(random.bounded(256));
    EXPECT_TRUE(barcode_frame_reader::read(noise).isEmpty());
    // A null image, one too small to hold a code and an invalid frame all end in an empty result.
    EXPECT_TRUE(barcode_frame_reader::read(QImage()).isEmpty());
    EXPECT_TRUE(barcode_frame_reader::read(QImage(4, 4, QImage::Format_Grayscale8)).isEmpty());
    EXPECT_TRUE(barcode_frame_reader::greyOf(QVideoFrame()).isNull());
}

// Without a camera the system controller reports itself unavailable and does nothing.
TEST(QtCameraScannerControllerTest, WithoutACameraItIsUnavailable) {
    if (!QMediaDevices::videoInputs().isEmpty()) GTEST_SKIP() << "a camera is attached";
    ManualClock clock;
    QtCameraScannerController camera(clock);
    EXPECT_FALSE(camera.isAvailable());
    camera.start();
    EXPECT_FALSE(camera.isRunning());
    EXPECT_FALSE(camera.isTorchSupported());
    // With no camera there is no torch either, so the toggle must leave it off.
    camera.toggleTorch();
    EXPECT_FALSE(camera.isTorchOn());
    EXPECT_EQ(camera.videoSink(), nullptr);
}

}  // namespace
