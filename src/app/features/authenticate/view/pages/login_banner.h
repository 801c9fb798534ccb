#pragma once

#include <QImage>
#include <QWidget>
#include <array>

class QVariantAnimation;

// The three dashboard previews of the brand panel on a 930 x 700 canvas scaled to fit. One
// 6500 ms controller repeats from 0: the cards rise, grow and fade in one after another, stand
// still, and fade out together. Only this widget repaints per frame.
class DashboardCards : public QWidget {
public:
    struct Card {
        QString asset;
        double left, top, width;
        double entryBegin, entryEnd;
    };
    // Where a card stands at a controller value.
    struct Frame {
        double opacity = 0;
        double scale = 0;
        double dy = 0;  // canvas units, downwards
    };
    static constexpr int kCycleMs = 6500;
    static constexpr double kCanvasWidth = 930, kCanvasHeight = 700;
    static constexpr double kExitBegin = 0.82, kExitEnd = 0.96;
    static const std::array<Card, 3>& cards();
    static Frame frameAt(std::size_t card, double value);

    explicit DashboardCards(QWidget* parent = nullptr);

    // The controller's value; setting it stops the controller at that value.
    double value() const { return value_; }
    void setValue(double value);
    bool isRunning() const;
    // The uniform scale of the canvas in this widget's size.
    double canvasScale() const;
    // A card's rectangle in widget pixels at the current value, before its opacity.
    QRectF cardRect(std::size_t card) const;
    // Whether a card's image was found (else an empty box of aspect 1.6 stands in).
    bool hasImage(std::size_t card) const { return !sources_[card].isNull(); }
    int paints() const { return paints_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double aspectOf(std::size_t card) const;
    void renderPictures();

    QVariantAnimation* controller_;
    double value_ = 0;
    std::array<QImage, 3> sources_;   // each image at its own size (null when missing)
    std::array<QImage, 3> pictures_;  // rendered at the current scale
    double renderedScale_ = 0;
    int paints_ = 0;
};

// The brand panel beside the wide sign-in card: the gradient with the orbit lines, the white
// product watermark standing out past the end edge, the dashboard cards, then the product
// tile, the title, the subtitle and the maker line. Built once per layout.
class LoginBanner : public QWidget {
public:
    static constexpr int kMinContentHeight = 520;

    explicit LoginBanner(QWidget* parent = nullptr);
    DashboardCards* cards() const { return cards_; }
    QWidget* watermark() const { return watermark_; }
    QWidget* content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* orbit_;
    QWidget* watermark_;
    QWidget* scroll_;
    QWidget* content_;
    DashboardCards* cards_;
};
