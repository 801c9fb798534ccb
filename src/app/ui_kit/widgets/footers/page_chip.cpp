/*
 * Draws one page number and reports taps on it. Size and painting share numberFont(), so the text
 * is measured in the weight it is drawn with. The selected state is fixed at construction and
 * decides font, colours, cursor and whether a tap counts.
 */
#include "ui_kit/widgets/footers/page_chip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"

PageChip::PageChip(int page, bool selected, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), page_(page), selected_(selected) {
    setObjectName(QStringLiteral("pageChip-%1").arg(page));
    setText(QString::number(page));
    setCursor(selected ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A selected chip still emits clicked, so this guard is what keeps onTap from running; an
    // empty onTap is allowed.
    connect(this, &QAbstractButton::clicked, this, [this, onTap = std::move(onTap)] {
        if (!selected_ && onTap) onTap();
    });
}

QFont PageChip::numberFont() const { return ctx::font(this, TextRole::bodySmall, selected_ ? 700 : 500); }

QSize PageChip::sizeHint() const {
    const QFontMetricsF fm(numberFont());
    // Padding is 8 a side: a number 7.2 wide gives 8 + 16 = 24, raised to 25.
    return QSize(std::max(25, int(std::ceil(fm.horizontalAdvance(text()))) + 16), std::max(25, int(std::ceil(fm.height())) + 8));
}

void PageChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    if (selected_ || underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(s.primary, selected_ ? 0.04 : 0.06));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    p.setFont(numberFont());
    p.setPen(selected_ ? s.primary : withAlpha(s.onSurface, 0.5));
    p.drawText(rect(), Qt::AlignCenter, text());
}
