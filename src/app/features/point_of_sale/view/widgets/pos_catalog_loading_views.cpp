/*
 * Draws placeholder cards for a catalog that is still loading. Each PosCatalogLoadingViews factory
 * builds a LoadingCards from a box count, an extent, a gap and a painter; the widget lays out the
 * boxes along its axis and hands each one to that painter. The painters run only when the key
 * built in paintEvent changes; other paints copy from the stored pixmap. Anything new that affects
 * the drawing must therefore join that key, or a stale picture stays on screen.
 */
#include "features/point_of_sale/view/widgets/pos_catalog_loading_views.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include "ui_kit/widgets/context_extension.h"

namespace {

QColor block(const QWidget* w) { return ctx::isDark(w) ? QColor(0x3A, 0x3C, 0x42) : QColor(0xE6, 0xE8, 0xEC); }

void bar(QPainter& p, const QRectF& r, const QWidget* w) {
    p.setPen(Qt::NoPen);
    p.setBrush(block(w));
    p.drawRoundedRect(r, 4, 4);
}

// The half-pixel inset centres the 1 px pen inside the rect, so the stroke is neither cut off at
// the edge nor smeared over two pixels.
void outlined(QPainter& p, const QRectF& r, double radius, const QWidget* w) {
    p.setPen(QPen(ctx::colorScheme(w).outlineVariant, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// Three bars stack down from the top and a fourth is anchored to the bottom, so extra row height
// widens only the space between them. In a 190 high row the inner box is 158: bars at 0-58, 66-78
// and 84-94, then 144-158.
void loadingWideCard(QPainter& p, const QRectF& outer, const QWidget* w) {
    const QRectF card = outer.adjusted(6, 6, -6, -6);
    outlined(p, card, 14, w);
    const QRectF in = card.adjusted(10, 10, -10, -10);
    double y = in.top();
    bar(p, QRectF(in.left(), y, in.width(), 58), w);
    y += 58 + 8;
    bar(p, QRectF(in.left(), y, in.width(), 12), w);
    y += 12 + 6;
    bar(p, QRectF(in.left(), y, std::min(120.0, in.width()), 10), w);
    bar(p, QRectF(in.left(), in.bottom() - 14, std::min(80.0, in.width()), 14), w);
}

void loadingNarrowCard(QPainter& p, const QRectF& outer, const QWidget* w) {
    outlined(p, outer, 12, w);
    const QRectF in = outer.adjusted(10, 10, -10, -10);
    bar(p, QRectF(in.left(), in.top(), 65, std::min(70.0, in.height())), w);
    const double x = in.left() + 65 + 12;
    const double width = in.right() - x;
    bar(p, QRectF(x, in.top(), width, 11), w);
    bar(p, QRectF(x, in.top() + 17, std::min(140.0, width), 10), w);
    bar(p, QRectF(x, in.top() + 37, std::min(80.0, width), 14), w);
}

}  // namespace

LoadingCards::LoadingCards(int count, Qt::Orientation axis, double extent, double gap, Painter painter, QWidget* parent)
    : QWidget(parent), count_(count), axis_(axis), extent_(extent), gap_(gap), painter_(std::move(painter)) {
    setObjectName(QStringLiteral("loadingCards"));
    if (axis_ == Qt::Vertical) setMinimumHeight(int(extent_));
    else setFixedHeight(int(extent_));
}

void LoadingCards::paintEvent(QPaintEvent* event) {
    const ColorScheme& scheme = ctx::colorScheme(this);
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("%1x%2@%3|%4|%5|%6|%7|%8")
                            .arg(width())
                            .arg(height())
                            .arg(ratio)
                            .arg(int(layoutDirection()))
                            .arg(block(this).name(), scheme.outlineVariant.name(QColor::HexArgb),
                                 scheme.secondary.name(QColor::HexArgb))
                            .arg(ctx::isDark(this));
    if (key != drawnFor_ || drawn_.isNull()) {
        // The pixmap is sized in device pixels: 200x100 at ratio 1.5 gives 300x150. Setting the
        // ratio lets paintCards go on working in widget coordinates.
        drawn_ = QPixmap(size() * ratio);
        drawn_.setDevicePixelRatio(ratio);
        drawn_.fill(Qt::transparent);
        QPainter cards(&drawn_);
        paintCards(cards);
        drawnFor_ = key;
    }
    QPainter p(this);
    const QRect area = event->rect();
    // Only the exposed area is copied. The source rect counts pixmap pixels, hence the scaling: at
    // ratio 2, a point at (10, 20) is read from (20, 40).
    p.drawPixmap(area, drawn_, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toRect());
}

void LoadingCards::paintCards(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < count_; ++i) {
        const double start = i * (extent_ + gap_);
        const QRectF box = axis_ == Qt::Vertical ? QRectF(0, start, width(), extent_) : QRectF(start, 0, extent_, height());
        // visualRect mirrors the box for right-to-left layouts: in a 600 wide strip, box 0 moves
        // from x 0 to x 510. Full-width vertical boxes stay where they are.
        painter_(p, QStyle::visualRect(layoutDirection(), rect(), box.toAlignedRect()), i, this);
    }
}

QWidget* PosCatalogLoadingViews::wideItems(int columns, QWidget* parent) {
    const double rowHeight = columns <= 2 ? 190 : 170;
    auto* view = new LoadingCards(3, Qt::Vertical, rowHeight, 5, [columns](QPainter& p, const QRectF& row, int, const QWidget* w) {
        // Cards share the row without a gap here; the 6 px inset in loadingWideCard leaves 12
        // between neighbours.
        const double width = row.width() / columns;
        for (int c = 0; c < columns; ++c) loadingWideCard(p, QRectF(row.left() + c * width, row.top(), width, row.height()), w);
    }, parent);
    view->setObjectName(QStringLiteral("loadingWideItems"));
    return view;
}

QWidget* PosCatalogLoadingViews::narrowItems(QWidget* parent) {
    auto* view = new LoadingCards(6, Qt::Vertical, 90, 8,
                                  [](QPainter& p, const QRectF& box, int, const QWidget* w) { loadingNarrowCard(p, box, w); }, parent);
    view->setObjectName(QStringLiteral("loadingNarrowItems"));
    return view;
}

QWidget* PosCatalogLoadingViews::categoryStrip(bool compact, QWidget* parent) {
    auto* view = new LoadingCards(6, Qt::Horizontal, 90, 8, [](QPainter& p, const QRectF& box, int index, const QWidget* w) {
        QColor tint = ctx::colorScheme(w).secondary;
        tint.setAlphaF(0.2f);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        // The first chip is narrower, but the others keep their places at multiples of 98 (90 +
        // 8).
        const QRectF chip = index == 0 ? QRectF(box.left(), box.top(), 56, box.height()) : box;
        p.drawRoundedRect(chip, 12, 12);
    }, parent);
    // Replaces the height of 90 that the constructor took from the extent, which is a width on
    // this axis.
    view->setFixedHeight(compact ? 38 : 40);
    view->setObjectName(QStringLiteral("loadingCategoryStrip"));
    return view;
}
