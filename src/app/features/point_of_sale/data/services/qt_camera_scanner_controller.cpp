/*
 * Feeds camera frames to a video sink and looks for barcodes in some of them. frameArrived() thins
 * out the frames, copies the grey pixels of the scan area and hands them to a worker; the
 * watcher's handler then frees the slot and emits the codes or the error. A camera error turns the
 * controller off for the rest of its life.
 */
#include "features/point_of_sale/data/services/qt_camera_scanner_controller.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include "core/helpers/clock.h"
#include "core/helpers/work_pool.h"
#include "features/point_of_sale/data/services/barcode_frame_reader.h"

QtCameraScannerController::QtCameraScannerController(Clock& clock, QObject* parent)
    : CameraScannerController(parent), clock_(clock) {
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    // Leaves the camera null, which isAvailable() reports and the other methods check before using
    // it.
    if (inputs.isEmpty()) return;
    const QCameraDevice device = QMediaDevices::defaultVideoInput().isNull() ? inputs.front()
                                                                              : QMediaDevices::defaultVideoInput();
    camera_ = new QCamera(device, this);
    session_ = new QMediaCaptureSession(this);
    sink_ = new QVideoSink(this);
    session_->setCamera(camera_);
    session_->setVideoSink(sink_);
    connect(camera_, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString&) {
        if (error != QCamera::NoError) fail();
    });
    connect(camera_, &QCamera::activeChanged, this, [this](bool active) { Q_EMIT runningChanged(active); });
    connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) { frameArrived(frame); });
    connect(&reading_, &QFutureWatcher<Reading>::finished, this, [this] {
        inFlight_ = false;
        const Reading reading = reading_.result();
        if (!reading.error.isEmpty()) Q_EMIT detectionError(reading.error);
        // A read can finish after stop(), and its codes are then dropped.
        if (!reading.codes.isEmpty() && isRunning()) Q_EMIT detected(reading.codes);
    });
}

QtCameraScannerController::~QtCameraScannerController() {
    if (camera_) camera_->stop();
    // The camera is stopped first so that waiting here covers the last read still running on the
    // worker.
    reading_.waitForFinished();
}

void QtCameraScannerController::start() {
    if (isAvailable()) camera_->start();
}

void QtCameraScannerController::stop() {
    if (camera_) camera_->stop();
}

bool QtCameraScannerController::isRunning() const { return isAvailable() && camera_->isActive(); }

bool QtCameraScannerController::isTorchSupported() const {
    return isAvailable() && camera_->isTorchModeSupported(QCamera::TorchOn);
}

void QtCameraScannerController::toggleTorch() {
    if (!isTorchSupported()) return;
    torchOn_ = !torchOn_;
    camera_->setTorchMode(torchOn_ ? QCamera::TorchOn : QCamera::TorchOff);
    Q_EMIT torchChanged(torchOn_);
}

void QtCameraScannerController::frameArrived(const QVideoFrame& frame) {
    if (inFlight_ || !isRunning()) return;  // one frame in flight
    const std::chrono::milliseconds now = clock_.elapsed();
    // After a read at 1000 ms, frames up to 1249 ms are passed over and one at 1250 ms is taken.
    if (lastReadAt_ && now - *lastReadAt_ < kReadInterval) return;
    // Noted before the conversion, so a frame that gives no image also uses up its interval.
    lastReadAt_ = now;
    // Only the luminance is copied; the copy lives until it has been read.
    QImage grey = barcode_frame_reader::greyOf(frame);
    if (grey.isNull()) return;
    if (const std::optional<QRectF>& area = scanArea()) {
        // The area is in fractions of the frame: x 0.1, y 0.25, width 0.8 and height 0.5 of 640 by
        // 480 give a 512 by 240 part at (64, 120). Rounding goes outwards, so the part is clipped
        // to the image afterwards.
        const QRect part = QRectF(area->x() * grey.width(), area->y() * grey.height(), area->width() * grey.width(),
                                  area->height() * grey.height())
                               .toAlignedRect()
                               .intersected(grey.rect());
        if (part.isEmpty()) return;
        grey = grey.copy(part);
    }
    // Set after the last early return; otherwise a skipped frame would leave the slot taken, with
    // no finished read to free it.
    inFlight_ = true;
    reading_.setFuture(work_pool::start([grey = std::move(grey)] {
        Reading reading;
        reading.codes = barcode_frame_reader::read(grey, &reading.error);
        return reading;
    }));
}

void QtCameraScannerController::fail() {
    if (failed_) return;
    // Set before stopping, so listeners called during the stop already find the controller
    // unavailable. Repeated errors end at the check above and announce nothing more.
    failed_ = true;
    if (camera_) camera_->stop();
    Q_EMIT availabilityChanged(false);
}
