#pragma once

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>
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

// A Lottie animation from a file or a Qt resource, rendered with rlottie, playing in a loop.
class LottieView : public QWidget {
    Q_OBJECT
public:
    LottieView(const QString& path, QSize size, std::optional<ColorLottieDelegates> delegates = std::nullopt,
               QWidget* parent = nullptr);
    ~LottieView() override;

    bool isLoaded() const { return animation_ != nullptr; }
    int frameCount() const;
    // One frame as an image of the view's size.
    QImage renderFrame(int frame) const;
    QSize sizeHint() const override { return size_; }

    // Loads the animation text of a file or resource and applies the delegates.
    static std::unique_ptr<rlottie::Animation> load(const QString& path,
                                                    const std::optional<ColorLottieDelegates>& delegates);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<rlottie::Animation> animation_;
    QSize size_;
    QTimer timer_;
    int frame_ = 0;
};
