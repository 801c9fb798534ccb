#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace rlottie {
class Animation;
}

// Recolouring of a vector animation: layers under a "primary" group take the first colour,
// those under "secondary" and "tertiary" the second (fill and stroke alike).
struct ColorLottieDelegates {
    QColor first;
    QColor second;
    // The rlottie key paths each colour is set on.
    static QStringList firstKeyPaths();
    static QStringList secondKeyPaths();
};

// The delegates of an animation taken from the theme where the view stands; asked again on
// every palette or style change, so the animation follows a theme switch.
using LottieColors = std::function<ColorLottieDelegates(const QWidget* view)>;

// How an animation plays: in a loop, or once ending on its last frame. Under reduce motion a
// loop stands on its first frame and a single play on its last.
enum class LottiePlayback { loop, once };

// A Lottie animation from a file, a Qt resource or downloaded text, rendered with rlottie.
class LottieView : public QWidget {
    Q_OBJECT
public:
    LottieView(const QString& path, QSize size, std::optional<ColorLottieDelegates> delegates = std::nullopt,
               QWidget* parent = nullptr);
    LottieView(const QString& path, QSize size, LottieColors colors, QWidget* parent = nullptr);
    ~LottieView() override;

    // Replaces the animation by Lottie JSON text (a download); false when it is not one.
    bool setData(const QByteArray& json, const QString& cacheKey);
    void setPlayback(LottiePlayback playback);
    LottiePlayback playback() const { return playback_; }

    // Shows the frame at this fraction (0 to 1) of the animation; from then on the view runs no
    // timer of its own, so several views can follow one loop.
    void setProgress(double fraction);
    bool isDriven() const { return driven_; }

    bool isLoaded() const { return animation_ != nullptr; }
    bool isPlaying() const { return timer_.isActive(); }
    int frameCount() const;
    int currentFrame() const { return frame_; }
    // One frame as an image of the view's size.
    QImage renderFrame(int frame) const;
    QSize sizeHint() const override { return size_; }

    // Loads the animation text of a file or resource and applies the delegates.
    static std::unique_ptr<rlottie::Animation> load(const QString& path,
                                                    const std::optional<ColorLottieDelegates>& delegates);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void recolour();
    void restart();
    void step();

    std::unique_ptr<rlottie::Animation> animation_;
    QSize size_;
    LottieColors colors_;
    LottiePlayback playback_ = LottiePlayback::loop;
    QTimer timer_;
    int frame_ = 0;
    bool driven_ = false;
};
