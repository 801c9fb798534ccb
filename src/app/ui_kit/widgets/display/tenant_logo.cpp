#include "ui_kit/widgets/display/tenant_logo.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "core/cache/image_cache/tenant_logo_cache_manager.h"
#include "ui_kit/widgets/display/cached_picture.h"
#include "ui_kit/widgets/kit_icons.h"

ProductLogo::ProductLogo(double size, QWidget* parent) : QWidget(parent), size_(size) {
    setObjectName(QStringLiteral("productLogo"));
    setFixedSize(sizeHint());
}

QSize ProductLogo::sizeHint() const { return QSize(int(std::ceil(size_)), int(std::ceil(size_))); }

void ProductLogo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    KitIcons::paintPicture(p, QRectF(rect()), QStringLiteral(":/widgets/images/vanto_logo.svg"));
}

TenantLogo::TenantLogo(const QString& url, double size, double radius, QWidget* fallback, QWidget* parent)
    : QWidget(parent), url_(url.trimmed()), size_(size), radius_(radius), fallback_(fallback) {
    setObjectName(QStringLiteral("tenantLogo"));
    setFixedSize(sizeHint());
    if (fallback_) {
        // The fallback becomes a child and is deleted with this widget. It stays hidden until
        // needed, because a child paints over its parent's picture.
        fallback_->setParent(this);
        fallback_->hide();
    }
    if (url_.isEmpty()) {
        showFallback(false);
        return;
    }
    showing_ = Showing::productLogo;
    load();
}

void TenantLogo::load() {
    if (loadStarted_ || url_.isEmpty()) return;  // without a provider above yet, tried again when shown
    loadStarted_ = loadProvidedPicture<TenantLogoCacheManager>(this, url_, url_, [this](std::optional<QImage> image) {
        if (!image) {
            showFallback(true);
            return;
        }
        logo_ = *image;
        showing_ = Showing::logo;
        update();
    });
}

void TenantLogo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    load();
    // An empty address is already in the fallback state, so this check keeps its unclipped
    // fallback from being replaced by a clipped one.
    if (!loadStarted_ && showing_ == Showing::productLogo) showFallback(true);  // no cache to load from
}

QSize TenantLogo::sizeHint() const { return QSize(int(std::ceil(size_)), int(std::ceil(size_))); }

void TenantLogo::showFallback(bool clipped) {
    showing_ = Showing::fallback;
    clipFallback_ = clipped;
    if (fallback_) {
        fallback_->setGeometry(rect());
        if (clipped) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()), radius_, radius_);
            // A clip set on this widget's painter does not reach a child's painting, so the
            // rounded corners are cut with a mask on the child itself.
            fallback_->setMask(QRegion(shape.toFillPolygon().toPolygon()));
        }
        fallback_->show();
    }
    update();
}

void TenantLogo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (fallback_) fallback_->setGeometry(rect());
}

void TenantLogo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (showing_ == Showing::fallback && fallback_) return;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius_, radius_);
    // The product logo is clipped only when it stands for a failed load, not while loading or when
    // there is no address.
    const bool clip = showing_ == Showing::logo || clipFallback_;
    if (clip) p.setClipPath(shape);
    if (showing_ == Showing::logo) {
        // A 200 x 100 logo in a 40 x 40 widget is scaled to 40 x 20 and drawn 10 pixels down.
        const QSizeF fitted = QSizeF(logo_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        p.drawImage(QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted), logo_);
    } else {
        KitIcons::paintPicture(p, QRectF(rect()), QStringLiteral(":/widgets/images/vanto_logo.svg"));
    }
}
