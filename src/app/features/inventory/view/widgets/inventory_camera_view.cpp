#include "features/inventory/view/widgets/inventory_camera_view.h"

#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

#include "features/point_of_sale/api/camera_scanner_controller.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/scanner/camera_scan_overlay.h"
#include "ui_kit/widgets/theme_follower.h"

InventoryCameraView::InventoryCameraView(CameraScannerController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    setObjectName(QStringLiteral("inventoryCameraView"));
    overlay_ = new CameraScanOverlay(std::chrono::milliseconds(1800), this);
    auto* column = new QVBoxLayout(this);
    column->addStretch();
    message_ = new KitText(QString(), TextRole::titleMedium, this);
    message_->setObjectName(QStringLiteral("noCameraText"));
    message_->setWeight(600);
    message_->setColor(QColor(255, 255, 255, 210));
    message_->setAlignment(Qt::AlignCenter);
    column->addWidget(message_, 0, Qt::AlignHCenter);
    column->addStretch();
    if (controller_) {
        connect(controller_, &CameraScannerController::availabilityChanged, this, [this] { retranslate(); });
        if (QVideoSink* sink = controller_->videoSink())
            connect(sink, &QVideoSink::videoFrameChanged, this, qOverload<>(&QWidget::update));
    }
    ThemeFollower::install(this, [this] { retranslate(); });
}

bool InventoryCameraView::showsNoCamera() const { return !message_->isHidden(); }

void InventoryCameraView::retranslate() {
    message_->setText(ctx::tr2(this, QStringLiteral("No camera available"), QStringLiteral("لا توجد كاميرا متاحة")));
    const bool available = controller_ && controller_->isAvailable();
    message_->setVisible(!available);
    overlay_->setVisible(available);
    overlay_->raise();
    update();
}

void InventoryCameraView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    overlay_->setGeometry(rect());
    syncScanArea(lastFrame_);
}

void InventoryCameraView::syncScanArea(QSize frame) {
    lastFrame_ = frame;
    if (!controller_ || frame.isEmpty() || width() <= 0 || height() <= 0) return;
    // The frame is scaled to cover the view; the scan window maps back into frame fractions.
    const double scale = std::max(double(width()) / frame.width(), double(height()) / frame.height());
    const QSizeF shown(frame.width() * scale, frame.height() * scale);
    const QPointF origin((width() - shown.width()) / 2, (height() - shown.height()) / 2);
    const QRectF window = cameraScanWindow(QSizeF(size()));
    controller_->setScanArea(QRectF((window.x() - origin.x()) / shown.width(), (window.y() - origin.y()) / shown.height(),
                                    window.width() / shown.width(), window.height() / shown.height()));
}

void InventoryCameraView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    QVideoSink* sink = controller_ ? controller_->videoSink() : nullptr;
    if (!sink || !controller_->isAvailable()) return;
    QVideoFrame frame = sink->videoFrame();
    if (!frame.isValid()) return;
    const QImage image = frame.toImage();
    if (image.isNull()) return;
    if (image.size() != lastFrame_) syncScanArea(image.size());
    const QSizeF scaled = QSizeF(image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    p.drawImage(QRectF(QPointF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled), image);
}
