/*
 * Draws a one-line link with an optional icon and runs a callback on a left click. The label,
 * options and theme give the font and colour afresh on each request, and sizeHint and paintEvent
 * use the same font, paddings and gap, so the two must be changed together.
 */
#include "ui_kit/widgets/buttons/app_text_link.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {
constexpr double kPadH = 8, kPadV = 4, kGap = 4;
}

AppTextLink::AppTextLink(const QString& label, std::function<void()> onTap, Options options, QWidget* parent)
    : QWidget(parent), label_(label), onTap_(std::move(onTap)), options_(std::move(options)) {
    setObjectName(QStringLiteral("appTextLink"));
    if (onTap_) setCursor(Qt::PointingHandCursor);
    // Painting starts the text at the left padding in both directions and relies on the widget
    // being as wide as its hint; a stretched link would open a gap before a right-to-left icon.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

void AppTextLink::setLabel(const QString& label) {
    if (label == label_) return;
    label_ = label;
    updateGeometry();
    update();
}

QColor AppTextLink::color() const { return options_.color.value_or(ctx::colorScheme(this).primary); }

double AppTextLink::glyphSize() const {
    switch (options_.size) {
    case AppTextLinkSize::small: return 14;
    case AppTextLinkSize::medium: return 16;
    case AppTextLinkSize::large: return 18;
    }
    // Reached only by a value outside the three enumerators, which is then treated as small.
    return 14;
}

QFont AppTextLink::labelFont() const {
    const TextRole role = options_.size == AppTextLinkSize::small    ? TextRole::titleSmall
                          : options_.size == AppTextLinkSize::medium ? TextRole::titleMedium
                                                                     : TextRole::titleLarge;
    return ctx::font(this, role, options_.weight == AppTextLinkWeight::tight ? 500 : 700);
}

QSize AppTextLink::sizeHint() const {
    const QFontMetricsF fm(labelFont());
    double w = fm.horizontalAdvance(label_) + 2 * kPadH;
    if (!options_.icon.isEmpty()) w += glyphSize() + kGap;
    const double h = std::max(fm.height(), glyphSize()) + 2 * kPadV;
    // With a label 50 wide and a 14 icon this is 50 + 16 + 18 = 84, plus 1 to match the spare unit
    // that paintEvent gives the text box.
    return QSize(int(std::ceil(w)) + 1, int(std::ceil(h)));
}

void AppTextLink::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QColor c = color();
    const QFont font = labelFont();
    const QFontMetricsF fm(font);
    const double textWidth = fm.horizontalAdvance(label_);
    double x = kPadH;
    const double innerW = width() - 2 * kPadH;
    if (!options_.icon.isEmpty()) {
        const double g = glyphSize();
        // Right to left, the icon takes the far end and the text stays at kPadH. In the 85-wide
        // case the icon starts at 8 + 69 - 14 = 63, and the text box ends at 8 + 51 = 59, which
        // leaves the gap of 4.
        const double iconX = rtl ? kPadH + innerW - g : kPadH;
        KitIcons::paint(p, QRectF(iconX, (height() - g) / 2, g, g), options_.icon, c);
        if (!rtl) x += g + kGap;
    }
    p.setFont(font);
    p.setPen(c);
    p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, label_);
}

void AppTextLink::mouseReleaseEvent(QMouseEvent* event) {
    // The tap counts on release and inside the link, so dragging off before letting go cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    QWidget::mouseReleaseEvent(event);
}

void AppTextLink::changeEvent(QEvent* event) {
    // These changes can bring another font or size, so the layout is told to ask for the hint
    // again.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::LayoutDirectionChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
