/*
 * Draws a one-line field caption with its required mark in the error colour. Size and painting
 * both start from shownText(), so the mark is counted in the width. The text is laid out by hand
 * because its two parts need different colours in one run.
 */
#include "ui_kit/widgets/inputs/field_title.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVariantAnimation>
#include <cmath>

#include "ui_kit/widgets/context_extension.h"

FieldTitle::FieldTitle(const QString& title, bool isRequired, QWidget* parent)
    : QWidget(parent), title_(title), required_(isRequired) {
    setObjectName(QStringLiteral("fieldTitle"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Adds the 4 pixel indent and rounds up, with 1 spare pixel: an advance of 80.3 gives 85 + 1 = 86.
QSize FieldTitle::sizeHint() const {
    const QFontMetricsF fm(ctx::font(this, TextRole::labelLarge));
    return QSize(int(std::ceil(4 + fm.horizontalAdvance(shownText()))) + 1, int(std::ceil(fm.height())) + 8);
}

void FieldTitle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFont font = ctx::font(this, TextRole::labelLarge);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QTextLayout layout(shownText(), font);
    QTextOption option(rtl ? Qt::AlignRight : Qt::AlignLeft);
    // Set explicitly, so the mark follows the title in reading order and stands at its left in a
    // right-to-left layout.
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    QTextLayout::FormatRange base;
    base.start = 0;
    base.length = int(title_.size());
    base.format.setForeground(ctx::colorScheme(this).onSurface);
    formats << base;
    if (required_) {
        QTextLayout::FormatRange mark;
        mark.start = int(title_.size());
        // Covers the space and star that shownText() appends; the two must change together.
        mark.length = 2;
        mark.format.setForeground(ctx::colorScheme(this).error);
        formats << mark;
    }
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(width() - 4);
        // The 4 pixel gap is on the leading side: left-to-right text starts at 4, right-to-left
        // text ends 4 before the right edge.
        line.setPosition(QPointF(rtl ? 0 : 4, 0));
    }
    layout.endLayout();
    layout.draw(&p, QPointF(0, 0));
}

