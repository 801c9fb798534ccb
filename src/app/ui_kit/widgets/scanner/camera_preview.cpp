/*
 * Paints the newest frame of a video sink over a near-black ground, or shows a centred icon and
 * text while no camera is available. A new frame only requests a repaint; paintEvent then pulls
 * the frame from the sink. setAvailable switches between the two looks, and retranslate renews the
 * text, font and icon.
 */
#include "ui_kit/widgets/scanner/camera_preview.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

CameraPreview::CameraPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cameraPreview"));
    auto* column = new QVBoxLayout(this);
    column->addStretch();
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("noCameraIcon"));
    icon_->setFixedSize(48, 48);
    column->addWidget(icon_, 0, Qt::AlignHCenter);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("noCameraText"));
    message_->setTextFormat(Qt::PlainText);
    message_->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QColor(255, 255, 255, 200).name(QColor::HexArgb)));
    column->addWidget(message_, 0, Qt::AlignHCenter);
    column->addStretch();
    ThemeFollower::install(this, [this] { retranslate(); });
}

void CameraPreview::attach(QVideoSink* sink) {
    sink_ = sink;
    if (sink_) connect(sink_, &QVideoSink::videoFrameChanged, this, qOverload<>(&QWidget::update));
}

void CameraPreview::setAvailable(bool available) {
    available_ = available;
    message_->setVisible(!available);
    icon_->setVisible(!available);
    retranslate();
    update();
}

// isHidden reads the label's own flag, so the answer also holds while the preview itself is not on
// screen.
bool CameraPreview::showsNoCamera() const { return !message_->isHidden(); }

void CameraPreview::retranslate() {
    message_->setFont(ctx::font(this, TextRole::titleMedium, 600));
    message_->setText(ctx::tr2(this, QStringLiteral("No camera available"), QStringLiteral("لا توجد كاميرا متاحة")));
    icon_->setPixmap(KitIcons::pixmap(this, QStringLiteral("camera-off"), 48, QColor(255, 255, 255, 170), devicePixelRatioF()));
}

void CameraPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(12, 12, 14));
    // The sink pointer turns null when the sink is destroyed, which leaves the plain ground.
    if (!available_ || !sink_) return;
    QVideoFrame frame = sink_->videoFrame();
    if (!frame.isValid()) return;
    // Cover: the frame fills the page, cropped at the long sides.
    const QSizeF size = frame.size().scaled(this->size(), Qt::KeepAspectRatioByExpanding);
    // Neither offset is positive: a 1600 × 900 frame over a 400 × 400 area scales to about 711 ×
    // 400 and starts at x = -155.6, losing the same amount on both sides.
    const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    frame.paint(&p, target, QVideoFrame::PaintOptions{});
}
