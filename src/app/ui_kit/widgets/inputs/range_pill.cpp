/*
 * Paints a rounded pill whose fill and text colours follow an active flag set at construction.
 */
#include "ui_kit/widgets/inputs/range_pill.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"

RangePill::RangePill(const QString& label, bool isActive, QWidget* parent)
    : QWidget(parent), label_(label), active_(isActive) {
    setObjectName(QStringLiteral("rangePill"));
    // The layout alone decides the width, so the pill may end up narrower than its hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize RangePill::sizeHint() const {
    const QFontMetricsF fm(ctx::font(this, TextRole::labelSmall, 600));
    // Leaves 8 pixels at each side and 6 above and below: a label 40.2 wide asks for 41 + 16 = 57.
    return QSize(int(std::ceil(fm.horizontalAdvance(label_))) + 16, int(std::ceil(fm.height())) + 12);
}

void RangePill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    p.setPen(Qt::NoPen);
    p.setBrush(active_ ? withAlpha(s.primary, 0.1) : s.surfaceContainerHigh);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    const QFont font = ctx::font(this, TextRole::labelSmall, 600);
    p.setFont(font);
    p.setPen(active_ ? s.primary : s.outline);
    // A label wider than the pill less 8 pixels ends in an ellipsis.
    p.drawText(rect(), Qt::AlignCenter, QFontMetricsF(font).elidedText(label_, Qt::ElideRight, width() - 8));
}
