/*
 * Paints a short label centred in a small rounded frame sized to the text; measuring and painting
 * share one font, so the two agree.
 */
#include "ui_kit/widgets/search/kbd_hint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"

KbdHint::KbdHint(const QString& label, QWidget* parent) : QWidget(parent), label_(label) {
    setObjectName(QStringLiteral("kbdHint"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont KbdHint::labelFont() const {
    // Qt 6.4 has no font feature switch for tabular figures; the kit fonts' digits are even.
    return ctx::textTheme(this)[TextRole::labelSmall].toFont();
}

QSize KbdHint::sizeHint() const {
    const QFontMetricsF fm(labelFont());
    // The 12 and 4 are padding and each 2 is the border, one pixel a side: a label 30.2 wide and
    // 13.5 high gives 45 by 20.
    return QSize(int(std::ceil(fm.horizontalAdvance(label_))) + 12 + 2, int(std::ceil(fm.height())) + 4 + 2);
}

void KbdHint::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    p.setPen(QPen(withAlpha(s.outlineVariant, 0.6), 1));
    p.setBrush(s.surface);
    // Half a pixel in, the 1-pixel outline stays whole inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setFont(labelFont());
    p.setPen(s.onSurfaceVariant);
    p.drawText(rect(), Qt::AlignCenter, label_);
}
