/*
 * Paints a bordered, rounded surface behind a padded holder that carries the content. The outer
 * margin is used twice, for placing the holder and for shrinking the painted rect, so that the two
 * stay aligned. Clipping is a mask on the holder, not part of painting.
 */
#include "ui_kit/widgets/cards/app_surface_card.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui_kit/layout/app_spacing.h"
#include "ui_kit/layout/app_radius.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/holder_layout.h"
#include "ui_kit/widgets/display/kit_text.h"

AppSurfaceCard::AppSurfaceCard(QWidget* child, QMarginsF margin, bool clip, QWidget* parent)
    : QWidget(parent), margin_(margin), clip_(clip), holder_(new QWidget) {
    setObjectName(QStringLiteral("appSurfaceCard"));
    holderLayout(holder_, child, AppSpacing::all(35));
    holderLayout(this, holder_, margin);
}

void AppSurfaceCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    p.setPen(QPen(withAlpha(s.outlineVariant, 0.15), 1));
    p.setBrush(s.surface);
    // The half-pixel inset keeps the 1 wide stroke within the margins and on whole pixels.
    p.drawRoundedRect(QRectF(rect()).marginsRemoved(margin_).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void AppSurfaceCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!clip_) return;
    QPainterPath shape;
    // A mask does not scale with its widget, so it is made anew at each resize. It is in the
    // holder's own coordinates, hence no margin here.
    shape.addRoundedRect(QRectF(holder_->rect()), 12, 12);
    holder_->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

