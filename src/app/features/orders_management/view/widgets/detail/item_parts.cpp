/*
 * Draws the small pieces of an item row: an avatar square, a check box and a product picture. The
 * drawing sits in free functions that work on a given rectangle, while the widgets hold the state
 * and pass it on when they paint. The picture widget asks for its image when shown, repaints once
 * the result arrives and uses the avatar drawing until then. The check box only reports taps; its
 * owner decides the new state.
 */
#include "features/orders_management/view/widgets/detail/item_parts.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "core/cache/image_cache/item_image_cache_manager.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/cached_picture.h"
#include "ui_kit/widgets/kit_icons.h"

namespace item_parts {

// The first UTF-16 unit times 137.508, wrapped at 360, gives the hue, so neighbouring letters land
// far apart: A (65) gives about 298 degrees, B (66) about 76. Seeds with the same first character
// share a colour. The empty test must come first because at(0) needs a character.
QColor avatarBase(const QString& seed) {
    if (seed.isEmpty()) return QColor::fromRgba(0xFFC8CCD6);
    const double hue = std::fmod(seed.at(0).unicode() * 137.508, 360.0) / 360.0;
    return QColor::fromHslF(float(hue), 0.35f, 0.72f);
}

void paintAvatar(QPainter& p, const QRectF& rect, const QString& seed, bool rtl) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Runs from the top corner on the reading start side to the opposite bottom corner, so it
    // mirrors in right-to-left layouts.
    QLinearGradient gradient(rtl ? rect.topRight() : rect.topLeft(), rtl ? rect.bottomLeft() : rect.bottomRight());
    gradient.setColorAt(0, avatarBase(seed));
    gradient.setColorAt(1, QColor::fromRgba(0xFFEEF1F6));
    QPainterPath box;
    box.addRoundedRect(rect, 6, 6);
    p.fillPath(box, gradient);
    p.restore();
}

void paintCheckbox(QPainter& p, const QRectF& rect, bool checked, const QWidget* c) {
    const ColorScheme& scheme = ctx::colorScheme(c);
    const QRectF box(rect.center() - QPointF(11, 11), QSizeF(22, 22));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A 0.5 pen paints 0.25 to each side of the path, so this inset keeps the outline within the
    // 22 x 22 box.
    path.addRoundedRect(box.adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
    p.fillPath(path, checked ? scheme.primary : scheme.surface);
    p.setPen(QPen(checked ? scheme.primary : scheme.outlineVariant, 0.5));
    p.drawPath(path);
    if (checked) KitIcons::paint(p, box.adjusted(3, 3, -3, -3), QStringLiteral("check"), scheme.onPrimary, 2.2);
    p.restore();
}

// Any code other than "ar" gives the English name.
QString itemName(const OrderItemEntity& item, const QString& languageCode) {
    return languageCode == u"ar" ? item.name.ar : item.name.en;
}

}  // namespace item_parts

ItemAvatar::ItemAvatar(QString seed, QWidget* parent) : QWidget(parent), seed_(std::move(seed)) {
    setFixedSize(24, 24);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ItemAvatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    item_parts::paintAvatar(p, QRectF(rect()), seed_, ctx::isRtl(this));
}

ItemCheckbox::ItemCheckbox(bool checked, std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent), checked_(checked), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("itemCheckbox"));
    setFixedSize(44, 44);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
}

// Does not call onChanged_, so an owner can set the value from within its own handler without a
// loop.
void ItemCheckbox::setChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    update();
}

void ItemCheckbox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    item_parts::paintCheckbox(p, QRectF(rect()), checked_, this);
}

// checked_ stays as it is here: the tick moves only when the owner calls setChecked. A release
// outside the widget reports nothing, so a press can be cancelled by dragging away.
void ItemCheckbox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onChanged_) onChanged_(!checked_);
    event->accept();
}

ItemImage::ItemImage(const OrderItemEntity& item, QWidget* parent)
    : QWidget(parent), link_(item.imageViewUrl ? *item.imageViewUrl : item.image.value_or(QString())), type_(item.type),
      itemId_(item.id) {
    setObjectName(QStringLiteral("itemImage"));
    setFixedSize(44, 44);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ItemImage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // loadStarted_ takes the loader's return value, so a load that reports false is tried again on
    // the next show, while a started one is not repeated.
    if (loadStarted_ || link_.trimmed().isEmpty()) return;
    loadStarted_ = loadProvidedPicture<ItemImageCacheManager>(this, link_, ItemImageCacheManager::cacheKey(itemId_),
                                                              [this](std::optional<QImage> image) {
                                                                  // A null image counts as a failure just like no
                                                                  // image at all.
                                                                  if (image && !image->isNull()) picture_ = *image;
                                                                  else failed_ = true;
                                                                  update();
                                                              });
}

void ItemImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    if (link_.trimmed().isEmpty() || picture_.isNull()) {
        // Grey without a link; the type's colour once the picture failed.
        const QString seed = link_.trimmed().isEmpty() ? QString() : (failed_ ? type_ : QString());
        item_parts::paintAvatar(p, QRectF(box.center() - QPointF(12, 12), QSizeF(24, 24)), seed, ctx::isRtl(this));
        return;
    }
    QPainterPath clip;
    clip.addRoundedRect(box, 10, 10);
    p.setClipPath(clip);
    // Scales to cover the box and lets the clip cut the overflow: a 200 x 100 picture becomes 88 x
    // 44, drawn from x = -22, and loses 22 on each side.
    const QSizeF scaled = QSizeF(picture_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    p.drawImage(QRectF(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), picture_);
}

// The link is created without a parent here, so the caller has to place it in a layout or give it
// one.
QWidget* revertLink(bool arabic, std::function<void()> onRevert) {
    AppTextLink::Options options;
    options.icon = QStringLiteral("arrow-back-up");
    options.size = AppTextLinkSize::small;
    options.weight = AppTextLinkWeight::thick;
    auto* link = new AppTextLink(arabic ? QStringLiteral("إلغاء") : QStringLiteral("Cancel"), std::move(onRevert), options);
    link->setObjectName(QStringLiteral("revertLink"));
    return link;
}
