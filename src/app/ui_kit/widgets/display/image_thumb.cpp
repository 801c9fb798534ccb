/*
 * Shows a picture cropped into a rounded box, or a glyph until there is one. Loading is tried in
 * the constructor and again on each show until a provider is found; the result arrives in a
 * callback that stores the picture and repaints.
 */
#include "ui_kit/widgets/display/image_thumb.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "core/cache/image_cache/item_image_cache_manager.h"
#include "ui_kit/layout/app_radius.h"
#include "ui_kit/layout/brand_gradients.h"
#include "ui_kit/widgets/display/cached_picture.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"


ImageThumb::ImageThumb(const QString& imageUrl, qint64 itemId, double width, double height,
                       std::optional<double> radius, QWidget* parent)
    : QWidget(parent), itemId_(itemId), width_(width), height_(height), radius_(radius) {
    setObjectName(QStringLiteral("imageThumb"));
    setFixedSize(sizeHint());
    // Trimmed first, so a blank address counts as empty and load() asks for nothing.
    url_ = imageUrl.trimmed();
    load();
}

void ImageThumb::load() {
    if (loadStarted_ || url_.isEmpty()) return;  // without a provider above yet, tried again when shown
    // Turns true once a fetch has started, not once it has succeeded, so a failed picture isn't
    // asked for again by this widget. Capturing `this` relies on the loader dropping the callback
    // when the receiver is gone.
    loadStarted_ = loadProvidedPicture<ItemImageCacheManager>(this, url_, ItemImageCacheManager::cacheKey(itemId_),
                                                              [this](std::optional<QImage> image) {
                                                                  if (image) picture_ = *image;
                                                                  update();
                                                              });
}

void ImageThumb::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    load();
}

double ImageThumb::radius() const { return radius_.value_or(0.15 * height_); }

// A height of 80 gives 40; 40 would give 20 and is raised to 24; 120 would give 60 and is held at
// 48.
double ImageThumb::placeholderIconSize() const { return std::clamp(0.5 * height_, 24.0, 48.0); }

QSize ImageThumb::sizeHint() const { return QSize(int(std::ceil(width_)), int(std::ceil(height_))); }

void ImageThumb::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const ColorScheme& s = ctx::colorScheme(this);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius(), radius());
    p.setClipPath(shape);
    p.fillRect(rect(), s.surfaceBright.isValid() ? s.surfaceBright : s.surface);
    if (!picture_.isNull()) {
        // Scales to cover the box: a 400x200 picture in a 100x100 box becomes 200x100 and is drawn
        // from x -50, the clip path cutting off 50 on each side.
        const QSizeF cover = QSizeF(picture_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(QPointF((width() - cover.width()) / 2, (height() - cover.height()) / 2), cover), picture_);
        return;
    }
    const double icon = placeholderIconSize();
    KitIcons::paint(p, QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon), QStringLiteral("photo"), s.outline);
}

