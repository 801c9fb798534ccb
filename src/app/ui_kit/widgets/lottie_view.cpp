/*
 * Plays a Lottie animation in a fixed-size widget by rendering the current frame with rlottie on
 * each paint. The frame index is the state everything meets in: the timer advances it through
 * step, or setProgress sets it from outside and ends the view's own playback. Showing the view
 * starts the timer and hiding it stops it. Colours are applied to the loaded animation itself, so
 * they must be set again whenever the animation is replaced or the theme changes.
 */
#include "ui_kit/widgets/lottie_view.h"

#include <QEvent>
#include <algorithm>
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
    // Only red, green and blue are passed on; the alpha of the colour has no effect.
    const rlottie::Color value(color.redF(), color.greenF(), color.blueF());
    animation.setValue<rlottie::Property::FillColor>(keyPath.toStdString(), value);
    animation.setValue<rlottie::Property::StrokeColor>(keyPath.toStdString(), value);
}

void applyDelegates(rlottie::Animation& animation, const ColorLottieDelegates& delegates) {
    for (const QString& keyPath : ColorLottieDelegates::firstKeyPaths()) setColor(animation, keyPath, delegates.first);
    for (const QString& keyPath : ColorLottieDelegates::secondKeyPaths()) setColor(animation, keyPath, delegates.second);
}

std::unique_ptr<rlottie::Animation> fromText(const QByteArray& data, const QString& key) {
    // The last argument turns rlottie's model cache off, so the text is parsed anew even when the
    // key has been used before.
    return rlottie::Animation::loadFromData(data.toStdString(), key.toStdString(), "", false);
}

std::unique_ptr<rlottie::Animation> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    return fromText(file.readAll(), path);
}
}  // namespace

std::unique_ptr<rlottie::Animation> LottieView::load(const QString& path,
                                                     const std::optional<ColorLottieDelegates>& delegates) {
    auto animation = readFile(path);
    if (animation && delegates) applyDelegates(*animation, *delegates);
    return animation;
}

// Fixed delegates are wrapped in a function that ignores the view, so both constructors share one
// recolouring path. Without delegates the function is empty and the animation keeps its own
// colours.
LottieView::LottieView(const QString& path, QSize size, std::optional<ColorLottieDelegates> delegates, QWidget* parent)
    : LottieView(path, size,
                 delegates ? LottieColors([d = *delegates](const QWidget*) { return d; }) : LottieColors(), parent) {}

LottieView::LottieView(const QString& path, QSize size, LottieColors colors, QWidget* parent)
    : QWidget(parent), animation_(path.isEmpty() ? nullptr : readFile(path)), size_(size), colors_(std::move(colors)) {
    setFixedSize(size);
    connect(&timer_, &QTimer::timeout, this, &LottieView::step);
    recolour();
}

LottieView::~LottieView() = default;

bool LottieView::setData(const QByteArray& json, const QString& cacheKey) {
    // Parsed into a local first, so text that fails to load leaves the current animation in place.
    auto animation = fromText(json, cacheKey);
    if (!animation) return false;
    animation_ = std::move(animation);
    recolour();
    if (isVisible()) restart();
    return true;
}

void LottieView::setPlayback(LottiePlayback playback) {
    playback_ = playback;
    if (isVisible()) restart();
}

int LottieView::frameCount() const { return animation_ ? static_cast<int>(animation_->totalFrame()) : 0; }

void LottieView::recolour() {
    if (animation_ && colors_) applyDelegates(*animation_, colors_(this));
    update();
}

// The count is scaled and then clamped: with 60 frames, 0.5 gives frame 30, and 1.0 gives 60,
// which is cut to 59. Nothing sets driven_ back, so a later restart leaves the timer stopped.
void LottieView::setProgress(double fraction) {
    driven_ = true;
    timer_.stop();
    const int count = std::max(1, frameCount());
    const int frame = std::clamp(static_cast<int>(fraction * count), 0, count - 1);
    if (frame == frame_) return;
    frame_ = frame;
    update();
}

void LottieView::restart() {
    timer_.stop();
    if (!animation_ || driven_) return;
    const int last = std::max(0, frameCount() - 1);
    // Passes a 1 ms duration through AppMotion as a probe: a result of zero means motion is
    // reduced, and the view then shows a still frame without starting the timer.
    if (AppMotion::fromContext(this, std::chrono::milliseconds(1)).count() == 0) {
        frame_ = playback_ == LottiePlayback::once ? last : 0;
        update();
        return;
    }
    frame_ = 0;
    // Falls back to 30 frames a second when the animation reports no positive rate, which also
    // avoids dividing by zero. The interval is cut to whole milliseconds, so 60 frames a second
    // gives 16.
    const double rate = animation_->frameRate() > 0 ? animation_->frameRate() : 30;
    timer_.setInterval(static_cast<int>(1000 / rate));
    timer_.start();
    update();
}

void LottieView::step() {
    const int count = std::max(1, frameCount());
    // A single play stops without moving the index, which leaves the last frame on screen. A loop
    // of 60 frames wraps from 59 to 0 below.
    if (playback_ == LottiePlayback::once && frame_ + 1 >= count) {
        timer_.stop();
        return;
    }
    frame_ = (frame_ + 1) % count;
    update();
}

QImage LottieView::renderFrame(int frame) const {
    QImage image(size_, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!animation_) return image;
    // The surface writes straight into the image's own pixels, so the image must exist until
    // renderSync returns. The row length is passed in bytes.
    rlottie::Surface surface(reinterpret_cast<uint32_t*>(image.bits()), static_cast<size_t>(image.width()),
                             static_cast<size_t>(image.height()), static_cast<size_t>(image.bytesPerLine()));
    animation_->renderSync(static_cast<size_t>(frame), surface);
    return image;
}

void LottieView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawImage(0, 0, renderFrame(frame_));
}

void LottieView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) recolour();
    QWidget::changeEvent(event);
}

void LottieView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Started here rather than when built: only now does the view stand where its theme holder
    // tells whether motion is reduced. A single play that has ended stays on its last frame.
    const bool playedOnce = playback_ == LottiePlayback::once && frame_ > 0 && frame_ + 1 >= frameCount();
    // A loop, or a single play hidden before its end, begins again at frame 0, because hiding
    // stopped the timer and restart resets the index.
    if (!timer_.isActive() && !playedOnce) restart();
}

void LottieView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_.stop();
}
