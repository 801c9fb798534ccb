/*
 * Stacks a camera preview and a scan overlay over the whole view and keeps the controller's scan
 * area matched to the window the user sees. Availability changes go through sync(), while resizes
 * and new frame sizes go through syncScanArea(). The controller is held by a QPointer, so each use
 * first checks that it still exists.
 */
#include "features/inventory/view/widgets/inventory_camera_view.h"

#include <QResizeEvent>
#include <QVideoFrame>
#include <QVideoSink>

#include "ui_kit/widgets/scanner/camera_preview.h"
#include "ui_kit/widgets/scanner/camera_scan_overlay.h"
#include "ui_kit/widgets/scanner/camera_scanner_controller.h"

InventoryCameraView::InventoryCameraView(CameraScannerController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    setObjectName(QStringLiteral("inventoryCameraView"));
    preview_ = new CameraPreview(this);
    overlay_ = new CameraScanOverlay(std::chrono::milliseconds(1800), this);
    if (controller_) {
        preview_->attach(controller_->videoSink());
        connect(controller_, &CameraScannerController::availabilityChanged, this, [this] { sync(); });
        if (QVideoSink* sink = controller_->videoSink())
            connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
                // Frames arrive continuously, so the area is worked out again only when their size
                // changes.
                if (frame.size() != lastFrame_) syncScanArea(frame.size());
            });
    }
    sync();
}

bool InventoryCameraView::showsNoCamera() const { return preview_->showsNoCamera(); }

void InventoryCameraView::sync() {
    const bool available = controller_ && controller_->isAvailable();
    preview_->setAvailable(available);
    overlay_->setVisible(available);
    overlay_->raise();
}

void InventoryCameraView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    preview_->setGeometry(rect());
    overlay_->setGeometry(rect());
    syncScanArea(lastFrame_);
}

void InventoryCameraView::syncScanArea(QSize frame) {
    // The size is kept even when the checks below return early, so a later resize can finish the
    // work.
    lastFrame_ = frame;
    if (!controller_ || frame.isEmpty() || width() <= 0 || height() <= 0) return;
    // The frame is scaled to cover the view; the scan window maps back into frame fractions.
    const double scale = std::max(double(width()) / frame.width(), double(height()) / frame.height());
    const QSizeF shown(frame.width() * scale, frame.height() * scale);
    // One side of the origin is negative where the frame is cropped. A 1000 by 500 frame in a 400
    // by 400 view has scale 0.8, is shown as 800 by 400 and starts at x = -200; a window at x =
    // 100 then maps to (100 + 200) / 800 = 0.375.
    const QPointF origin((width() - shown.width()) / 2, (height() - shown.height()) / 2);
    const QRectF window = cameraScanWindow(QSizeF(size()));
    controller_->setScanArea(QRectF((window.x() - origin.x()) / shown.width(), (window.y() - origin.y()) / shown.height(),
                                    window.width() / shown.width(), window.height() / shown.height()));
}
