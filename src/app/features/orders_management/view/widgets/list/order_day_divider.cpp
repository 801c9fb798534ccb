/*
 * Measures and paints the day band that separates groups of order cards. height() returns the
 * whole row including the gap below, and paint() expects a row of that height and takes the gap
 * off again through bandRect(). Direction is settled by the edge the icon sits at, and the label
 * gets the width that remains.
 */
#include "features/orders_management/view/widgets/list/order_day_divider.h"

#include <QFontMetricsF>
#include <cmath>
#include <QPainter>
#include <QPainterPath>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

constexpr double kGapBelow = 12;

QFont labelFont(bool compact, const QWidget* context) {
    return ctx::font(context, compact ? TextRole::labelMedium : TextRole::labelLarge, QFont::DemiBold);
}

}  // namespace

int OrderDayDivider::height(bool compact, const QWidget* context) {
    const QFontMetricsF metrics(labelFont(compact, context));
    // The minimum applies to small fonts: a compact font 16 high gives max(16 + 8, 28) = 28, and a
    // row of 40 with the gap.
    const double band = std::max(metrics.height() + (compact ? 8 : 12), compact ? 28.0 : 34.0);
    return int(std::ceil(band + kGapBelow));
}

QRectF OrderDayDivider::bandRect(const QRectF& row, bool /*compact*/) { return row.adjusted(0, 0, 0, -kGapBelow); }

void OrderDayDivider::paint(QPainter& painter, const QRectF& rect, const QString& label, bool compact, const QWidget* context) {
    const ColorScheme& scheme = ctx::colorScheme(context);
    const QRectF band = bandRect(rect, compact);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = scheme.primaryContainer;
    fill.setAlphaF(0.2);
    QPainterPath path;
    path.addRoundedRect(band, 8, 8);
    painter.fillPath(path, fill);
    const bool rtl = ctx::isRtl(context);
    const double pad = compact ? 10 : 14;
    const double icon = compact ? 14 : 18;
    const double gap = compact ? 6 : 8;
    const double iconX = rtl ? band.right() - pad - icon : band.left() + pad;
    const QRectF iconRect(iconX, band.center().y() - icon / 2, icon, icon);
    KitIcons::paint(painter, iconRect, QStringLiteral("calendar-event"), scheme.primary);
    painter.setPen(scheme.primary);
    painter.setFont(labelFont(compact, context));
    // For a right-to-left band from 0 to 300 in the larger form, the icon spans 268 to 286 and the
    // text 14 to 260, which leaves the gap of 8 beside the icon.
    const QRectF text = rtl ? QRectF(band.left() + pad, band.top(), iconRect.left() - gap - band.left() - pad, band.height())
                            : QRectF(iconRect.right() + gap, band.top(), band.right() - pad - iconRect.right() - gap, band.height());
    painter.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // Leading: the painter's right-to-left direction puts it on the right, beside the icon.
    painter.drawText(text, int(Qt::AlignVCenter | Qt::AlignLeading) | Qt::TextSingleLine,
                     QFontMetricsF(painter.font()).elidedText(label, Qt::ElideRight, text.width()));
    painter.restore();
}
