/*
 * Reuses the icon button's frame and hover colours and replaces its content with a smaller glyph
 * above a short text label.
 */
#include "ui_kit/widgets/app_bar/vanto_language_button.h"

#include <QPainter>

#include "ui_kit/widgets/kit_icons.h"

VantoLanguageButton::VantoLanguageButton(const QString& label, bool narrow, std::function<void()> onTap, QWidget* parent)
    : VantoIconButton(QStringLiteral("language"), std::move(onTap), QStringLiteral("Switch to ") + label, narrow, parent),
      label_(label) {
    setObjectName(QStringLiteral("vantoLanguageButton"));
    setAccessibleName(QStringLiteral("Switch language to ") + label);
}

void VantoLanguageButton::paintContent(QPainter& p, const QColor& iconColor) {
    const double g = isCompact() ? 13 : 14;
    QFont f = font();
    f.setPixelSize(8);  // 7.5 rounded up for a pixel font
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
    const double textH = 8;
    // Centres glyph, gap and text as one block: in the 38 square 14 + 1 + 8 is 23, so the glyph
    // starts at 7.5 and the text at 22.5.
    const double top = (height() - (g + 1 + textH)) / 2;
    KitIcons::paint(p, QRectF((width() - g) / 2, top, g, g), icon(), iconColor);
    p.setFont(f);
    p.setPen(iconColor);
    p.drawText(QRectF(0, top + g + 1, width(), textH), Qt::AlignHCenter | Qt::AlignTop, label_);
}
