#pragma once

#include <QImage>
#include <QWidget>
#include <optional>

class ImageFileCache;

// A catalogue item's picture: a rounded box (radius 0.15 x height unless given) filled with
// surface-bright, the picture cropped to fill it, and an image glyph while it loads, when it
// fails or when there is no picture (0.5 x height, kept between 24 and 48).
class ImageThumb : public QWidget {
public:
    ImageThumb(const QString& imageUrl, qint64 itemId, double width, double height, std::optional<double> radius = {},
               QWidget* parent = nullptr);
    static void setCache(ImageFileCache* cache);

    double radius() const;
    double placeholderIconSize() const;
    bool hasPicture() const { return !picture_.isNull(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double width_;
    double height_;
    std::optional<double> radius_;
    QImage picture_;
};

