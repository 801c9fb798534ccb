/*
 * Lays out a bold label and paints the decoration around it. The label is a child widget, while
 * the bar and the optional rule are drawn in paintEvent() from the label's current geometry.
 */
#include "features/admin/view/widgets/shared/admin_accent_heading.h"

#include <QHBoxLayout>
#include <QPainter>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"

namespace {
constexpr int kBar = 3;
constexpr int kGap = 8;
}  // namespace

AdminAccentHeading::AdminAccentHeading(const QString& label, ThemeColor color, bool rule, TextRole role, QWidget* parent)
    : QWidget(parent), rule_(rule) {
    auto* row = new QHBoxLayout(this);
    // Keeps 3 + 8 = 11 px free before the label for the painted bar and its gap.
    row->setContentsMargins(kBar + kGap, 0, 0, 0);
    row->setSpacing(0);
    text_ = new KitText(label, role, this);
    text_->setUppercase(true);
    text_->setWeight(700);
    text_->setLetterSpacing(0.8);
    text_->setColor(std::move(color));
    row->addWidget(text_, 0, Qt::AlignVCenter);
    row->addStretch(1);
}

void AdminAccentHeading::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRect label = text_->geometry();
    // The middle of the label: with top 0 and height 16 this is 7.5, so the bar runs from 0.5 to
    // 14.5.
    const double y = label.center().y() + 0.5;
    p.setPen(Qt::NoPen);
    p.setBrush(s.primary);
    p.drawRoundedRect(QRectF(rtl ? width() - kBar : 0, y - 7, kBar, 14), 1.5, 1.5);
    if (!rule_) return;
    p.setBrush(withAlpha(s.outlineVariant, 0.5));
    // The rule fills what the label leaves; max() stops a wide label from giving a negative width.
    if (rtl) p.drawRect(QRectF(0, y, std::max(0, label.left() - kGap), 1));
    else p.drawRect(QRectF(label.right() + kGap, y, std::max(0, width() - label.right() - kGap), 1));
}
