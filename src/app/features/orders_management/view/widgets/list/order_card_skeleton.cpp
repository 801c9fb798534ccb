/*
 * Imitates an order card with shimmer blocks on a rounded translucent panel. sizesOf() picks the
 * block sizes for one form, the constructor arranges them once into a header row and a chip row,
 * and paintEvent() draws only the panel behind them. Sizes, gaps and padding are literals here,
 * not taken from OrderCardPainter, so a change to the card's geometry has to be repeated by hand.
 */
#include "features/orders_management/view/widgets/list/order_card_skeleton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"

namespace {

struct Sizes {
    double tile;
    QSizeF firstLine, secondLine, endBlock;
    std::vector<QSizeF> chips;
    // Set only for the compact form, where it holds the place of the link at the end of the chip
    // row.
    std::optional<QSizeF> farLine;
};

Sizes sizesOf(bool compact) {
    if (compact) return {40, {84, 13}, {120, 10}, {52, 24}, {{92, 26}, {64, 26}}, QSizeF(68, 12)};
    return {37, {90, 12}, {130, 10}, {64, 22}, {{72, 22}, {88, 22}, {60, 22}}, std::nullopt};
}

}  // namespace

OrderCardSkeleton::OrderCardSkeleton(bool compact, QWidget* parent) : QWidget(parent), compact_(compact) {
    setObjectName(compact ? QStringLiteral("orderCardSkeletonCompact") : QStringLiteral("orderCardSkeleton"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const Sizes s = sizesOf(compact);

    auto* blocks = new QWidget;
    auto* column = new QVBoxLayout(blocks);
    column->setContentsMargins(0, 0, 0, 0);
    // The same distances that OrderCardPainter::layout() leaves between header and chip row.
    column->setSpacing(compact ? 11 : 20);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(AppSkeleton::box(10, s.tile, s.tile));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(6);
    lines->addWidget(AppSkeleton::line(s.firstLine.width(), s.firstLine.height()));
    lines->addWidget(AppSkeleton::line(s.secondLine.width(), s.secondLine.height()));
    header->addLayout(lines);
    header->addStretch(1);
    header->addWidget(AppSkeleton::box(11, s.endBlock.width(), s.endBlock.height()), 0, Qt::AlignVCenter);
    column->addLayout(header);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    for (const QSizeF& chip : s.chips) chips->addWidget(AppSkeleton::box(8, chip.width(), chip.height()));
    // Added before farLine so that the spare width pushes that line to the far end; without one it
    // just keeps the chips together at the start.
    chips->addStretch(1);
    if (s.farLine) chips->addWidget(AppSkeleton::line(s.farLine->width(), s.farLine->height()), 0, Qt::AlignVCenter);
    column->addLayout(chips);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->addWidget(AppSkeleton::wrap(blocks));
}

void OrderCardSkeleton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    QColor fill = ctx::colorScheme(this).onPrimary;
    fill.setAlphaF(0.15f);
    p.fillPath(frame, fill);
}
