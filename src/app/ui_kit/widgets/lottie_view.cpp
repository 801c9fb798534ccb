#include "ui_kit/widgets/lottie_view.h"

#include <QFile>
#include <QPainter>
#include <chrono>
#include <rlottie.h>

#include "ui_kit/layout/app_motion.h"

QStringList ColorLottieDelegates::firstKeyPaths() { return {QStringLiteral("**.primary.**")}; }

QStringList ColorLottieDelegates::secondKeyPaths() {
    return {QStringLiteral("**.secondary.**"), QStringLiteral("**.tertiary.**")};
}

namespace {
void setColor(rlottie::Animation& animation, const QString& keyPath, const QColor& color) {
    const rlottie::Color value(color.redF(), color.greenF(), color.blueF());
    animation.setValue<rlottie::Property::FillColor>(keyPath.toStdString(), value);
    animation.setValue<rlottie::Property::StrokeColor>(keyPath.toStdString(), value);
}
}  // namespace

std::unique_ptr<rlottie::Animation> LottieView::load(const QString& path,
                                                     const std::optional<ColorLottieDelegates>& delegates) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray data = file.readAll();
    auto animation = rlottie::Animation::loadFromData(data.toStdString(), path.toStdString(), "", false);
    if (animation && delegates) {
        for (const QString& keyPath : ColorLottieDelegates::firstKeyPaths()) setColor(*animation, keyPath, delegates->first);
        for (const QString& keyPath : ColorLottieDelegates::secondKeyPaths()) setColor(*animation, keyPath, delegates->second);
    }
    return animation;
}

LottieView::LottieView(const QString& path, QSize size, std::optional<ColorLottieDelegates> delegates, QWidget* parent)
    : QWidget(parent), animation_(load(path, delegates)), size_(size) {
    setFixedSize(size);
    if (!animation_) return;
    const double rate = animation_->frameRate() > 0 ? animation_->frameRate() : 30;
    timer_.setInterval(static_cast<int>(1000 / rate));
    connect(&timer_, &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % std::max(1, frameCount());
        update();
    });
    // Under reduce motion the first frame stands still.
    if (AppMotion::fromContext(this, std::chrono::milliseconds(1)).count() > 0) timer_.start();
}

LottieView::~LottieView() = default;

int LottieView::frameCount() const { return animation_ ? static_cast<int>(animation_->totalFrame()) : 0; }

QImage LottieView::renderFrame(int frame) const {
    QImage image(size_, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!animation_) return image;
    rlottie::Surface surface(reinterpret_cast<uint32_t*>(image.bits()), static_cast<size_t>(image.width()),
                             static_cast<size_t>(image.height()), static_cast<size_t>(image.bytesPerLine()));
    animation_->renderSync(static_cast<size_t>(frame), surface);
    return image;
}

void LottieView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawImage(0, 0, renderFrame(frame_));
}
