#pragma once

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "ui_kit/widgets/scopes/widget_clock.h"
#include "ui_kit/widgets/lottie_view.h"

class ImageFileCache;

// An SVG picture or a Lottie animation at a web address, fetched through the image cache of the
// window (an ancestor provides it with Scope::provide<ImageFileCache>; without one, the cache of
// item pictures). While it loads, a shimmer from grey 500 to grey 100 sweeps over a box of the
// colour with corners of 15; then the picture shows, tinted with the colour when one is given;
// a download that fails or is no picture shows the missing-image glyph.
class NetworkIcon : public QWidget {
public:
    enum class Kind { svg, lottie };
    enum class Status { loading, shown, failed };

    NetworkIcon(const QString& url, Kind kind, int size, std::optional<QColor> color,
                std::optional<ColorLottieDelegates> delegates, QWidget* parent = nullptr);

    Status status() const { return status_; }
    QString url() const { return url_; }
    // The downloaded animation once shown (Lottie only).
    LottieView* animation() const { return animation_; }
    QSize sizeHint() const override { return QSize(size_, size_); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend struct NetworkIconLoad;
    void loaded(const std::optional<QByteArray>& bytes);
    void paintShimmer(QPainter& painter);

    QString url_;
    Kind kind_;
    int size_;
    std::optional<QColor> color_;
    std::optional<ColorLottieDelegates> delegates_;
    Status status_ = Status::loading;
    bool started_ = false;
    QImage picture_;
    LottieView* animation_ = nullptr;
    QTimer shimmer_;
    AnimationPhase phase_;
};
