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


namespace {
ImageFileCache*& thumbCache() {
    static ImageFileCache* cache = nullptr;
    return cache;
}
}  // namespace

ImageThumb::ImageThumb(const QString& imageUrl, qint64 itemId, double width, double height,
                       std::optional<double> radius, QWidget* parent)
    : QWidget(parent), width_(width), height_(height), radius_(radius) {
    setObjectName(QStringLiteral("imageThumb"));
    setFixedSize(sizeHint());
    const QString url = imageUrl.trimmed();
    if (url.isEmpty()) return;
    ImageFileCache& cache = thumbCache() ? *thumbCache() : ItemImageCacheManager::shared().cache();
    loadCachedPicture(this, cache, url, ItemImageCacheManager::cacheKey(itemId), [this](std::optional<QImage> image) {
        if (image) picture_ = *image;
        update();
    });
}

void ImageThumb::setCache(ImageFileCache* cache) { thumbCache() = cache; }

double ImageThumb::radius() const { return radius_.value_or(0.15 * height_); }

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
        const QSizeF cover = QSizeF(picture_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(QPointF((width() - cover.width()) / 2, (height() - cover.height()) / 2), cover), picture_);
        return;
    }
    const double icon = placeholderIconSize();
    KitIcons::paint(p, QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon), QStringLiteral("photo"), s.outline);
}

