#pragma once

#include <QImage>
#include <QWidget>
#include <optional>

// A catalogue item's picture: a rounded box (radius 0.15 x height unless given) filled with
// surface-bright, the picture cropped to fill it, and an image glyph while it loads, when it
// fails or when there is no picture (0.5 x height, kept between 24 and 48). The picture comes
// through the ItemImageCacheManager an ancestor provides (Scope).
class ImageThumb : public QWidget {
public:
    ImageThumb(const QString& imageUrl, qint64 itemId, double width, double height, std::optional<double> radius = {},
               QWidget* parent = nullptr);

    double radius() const;
    double placeholderIconSize() const;
    bool hasPicture() const { return !picture_.isNull(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void load();

    QString url_;
    qint64 itemId_;
    bool loadStarted_ = false;
    double width_;
    double height_;
    std::optional<double> radius_;
    QImage picture_;
};

