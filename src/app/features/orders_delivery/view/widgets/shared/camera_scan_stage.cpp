/*
 * Shows the camera's frames under a scan overlay and ties the camera's running to the widget's
 * visibility. The stage owns the controller, which may be null; the preview then has no sink and
 * is marked unavailable. Showing starts an available camera, while hiding or destruction stops a
 * running one.
 */
#include "features/orders_delivery/view/widgets/shared/camera_scan_stage.h"

#include <QAbstractButton>
#include <QPainter>

#include "core/services/logging/logger_logging.h"
#include "ui_kit/widgets/buttons/app_close_button.h"
#include "ui_kit/widgets/display/qr_scan_overlay.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/scanner/camera_preview.h"
#include "ui_kit/widgets/scanner/camera_scanner_controller.h"

namespace delivery {

CameraScanStage::CameraScanStage(std::unique_ptr<CameraScannerController> controller, const QString& closeName,
                                 QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)) {
    preview_ = new CameraPreview(this);
    preview_->attach(controller_ ? controller_->videoSink() : nullptr);
    preview_->setAvailable(controller_ && controller_->isAvailable());
    overlay_ = new QrScanOverlay(this);
    // Lets clicks pass through the overlay, which covers the whole page.
    overlay_->setAttribute(Qt::WA_TransparentForMouseEvents);
    close_ = new AppCloseButton(AppCloseButton::Look::overCamera, QSize(36, 36), this);
    close_->setObjectName(closeName);
    if (controller_) {
        connect(controller_.get(), &CameraScannerController::availabilityChanged, this,
                [this](bool available) { preview_->setAvailable(available); });
        // Reported and otherwise ignored: the page does not change.
        connect(controller_.get(), &CameraScannerController::detectionError, this, [](const QString& error) {
            LoggerLogging::root().error(QStringLiteral("Camera scan: a frame could not be read"), error);
        });
    }
}

CameraScanStage::~CameraScanStage() {
    // Needed besides hideEvent(): once the base destructor runs, this class's override is no
    // longer called.
    if (controller_ && controller_->isRunning()) controller_->stop();
}

// Works from the current size, so a page has to call it again after each resize. At width 400 with
// `right` 16, a 36 px mark lands at x = 348.
void CameraScanStage::placeStage(int right, int top) {
    preview_->setGeometry(rect());
    overlay_->setGeometry(rect());
    close_->move(width() - right - close_->width(), top);
    // Keeps the mark above widgets that the page added later.
    close_->raise();
}

void CameraScanStage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

void CameraScanStage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt also sends show and hide events when a window is restored or minimised, so the running
    // state is checked before each start or stop.
    if (controller_ && controller_->isAvailable() && !controller_->isRunning()) controller_->start();
}

void CameraScanStage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (controller_ && controller_->isRunning()) controller_->stop();
}

}  // namespace delivery
