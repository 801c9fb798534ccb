#include "ui_kit/widgets/display/sar_price.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {
const QString kSign = QStringLiteral(":/widgets/images/sar.svg");
}

SarIcon::SarIcon(double size, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), size_(size), color_(std::move(color)) {
    setObjectName(QStringLiteral("sarIcon"));
    setFixedSize(sizeHint());
}

QColor SarIcon::color() const { return color_.value_or(ctx::colorScheme(this).onSurface); }

QSize SarIcon::sizeHint() const { return QSize(int(std::ceil(size_)), int(std::ceil(size_))); }

void SarIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    KitIcons::paintPicture(p, QRectF(0, 0, size_, size_), kSign, color());
}

SarPrice::SarPrice(const QString& amount, Style style, const QString& prefix, QWidget* parent)
    : QWidget(parent), amount_(amount), style_(style), prefix_(prefix) {
    setObjectName(QStringLiteral("sarPrice"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

double SarPrice::fontSize() const {
    if (style_.fontSize) return *style_.fontSize;
    const double size = ctx::textStyle(this, style_.role).size;
    return size > 0 ? size : 14;
}

QColor SarPrice::textColor() const { return style_.color.value_or(ctx::colorScheme(this).onSurface); }

QFont SarPrice::textFont() const { return ctx::font(this, style_.role, style_.weight, fontSize()); }

QSize SarPrice::sizeHint() const {
    const QFontMetricsF fm(textFont());
    return QSize(int(std::ceil(fm.horizontalAdvance(amountText()) + signSize())) + 1,
                 int(std::ceil(std::max(fm.height(), signSize()))));
}

void SarPrice::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = textFont();
    const QFontMetricsF fm(font);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double textW = fm.horizontalAdvance(amountText());
    const double sign = signSize();
    // Arabic aligns the row to the top, otherwise centred.
    const double textY = rtl ? 0 : (height() - fm.height()) / 2;
    const double signY = rtl ? std::max(0.0, (fm.height() - sign) / 2) : (height() - sign) / 2;
    const double textX = rtl ? sign : 0;
    const double signX = rtl ? 0 : textW;
    p.setFont(font);
    p.setPen(textColor());
    // The amount and its sign read left to right in both languages: "-1.25", never "1.25-".
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setTextDirection(Qt::LeftToRight);
    p.drawText(QRectF(textX, textY, textW + 1, fm.height()), amountText(), option);
    KitIcons::paintPicture(p, QRectF(signX, signY, sign, sign), kSign, textColor());
}
