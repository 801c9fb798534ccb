/*
 * Lets the base class paint the combo box, then draws a chevron over the arrow area that the
 * current style reports, so the order of the two steps matters.
 */
#include "ui_kit/widgets/pickers/app_combo_box.h"

#include <QPainter>
#include <QStyleOptionComboBox>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

AppComboBox::AppComboBox(QWidget* parent) : QComboBox(parent) { setProperty("kitChevron", true); }

void AppComboBox::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    if (arrow.isEmpty()) return;
    const ColorScheme& s = ctx::colorScheme(this);
    // The glyph is at most 16 and shrinks with a lower arrow area.
    const double g = std::min(16, arrow.height());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // QRect::center() is a whole pixel; adding 0.5 aims at that pixel's middle.
    KitIcons::paint(p, QRectF(arrow.center().x() + 0.5 - g / 2, arrow.center().y() + 0.5 - g / 2, g, g),
                    QStringLiteral("chevron-down"), isEnabled() ? s.onSurfaceVariant : withAlpha(s.onSurface, 0.38));
}
