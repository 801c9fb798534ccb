/*
 * Shows progress as a row of bars with a count beside them. The bars are painted, not widgets: the
 * constructor leaves room for them in the layout, and segmentsRect() works out that room again for
 * paintEvent(), so the two must use the same widths.
 */
#include "features/orders_delivery/view/widgets/detail/sub_order_progress.h"

#include <QHBoxLayout>
#include <QPainter>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace delivery {

namespace {
constexpr double kCompactSegment = 12;
constexpr double kGap = 6;
}  // namespace

SubOrderProgress::SubOrderProgress(int done, int total, bool compact, QWidget* parent)
    : QWidget(parent), done_(done), total_(total), compact_(compact) {
    setObjectName(QStringLiteral("subOrderProgress"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    if (compact_) {
        // An empty widget holds the place of the bars: 5 sub-orders take 5 × (12 + 6) = 90 px.
        auto* room = new QWidget;
        room->setFixedWidth(int(total_ * (kCompactSegment + kGap)));
        row->addWidget(room);
    } else {
        row->addStretch(1);
    }
    label_ = new KitText(bidi::ltr(text()), TextRole::labelMedium);
    label_->setObjectName(QStringLiteral("subOrderProgressText"));
    label_->setWeight(600);
    row->addWidget(label_);
}

QString SubOrderProgress::text() const { return QString::number(done_) + QStringLiteral(" / ") + QString::number(total_); }

QRectF SubOrderProgress::segmentsRect() const {
    // The 10 repeats the layout's spacing. With a widget 290 wide and a label of 40, the bars get
    // 240.
    const double labelRoom = label_->sizeHint().width() + 10;
    const double width = compact_ ? total_ * (kCompactSegment + kGap) : std::max(0.0, this->width() - labelRoom);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    return QRectF(rtl ? this->width() - width : 0, height() / 2.0 - 3, width, 6);
}

void SubOrderProgress::paintEvent(QPaintEvent*) {
    // Also keeps the division by total_ below from running with zero.
    if (total_ <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const ColorScheme& s = ctx::colorScheme(this);
    const QColor track = withAlpha(s.outlineVariant.isValid() ? s.outlineVariant : s.outline, 0.5);
    const QRectF area = segmentsRect();
    // A width of 240 for 5 bars gives (240 - 24) / 5 = 43.2 each.
    const double segment = compact_ ? kCompactSegment : (area.width() - kGap * (total_ - 1)) / total_;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < total_; ++i) {
        const double offset = i * (segment + kGap);
        // Right to left, the first bar is at the right edge and filling runs leftwards.
        const double x = rtl ? area.right() - offset - segment : area.left() + offset;
        p.setBrush(i < done_ ? s.primary : track);
        p.drawRoundedRect(QRectF(x, area.top(), std::max(1.0, segment), area.height()), 3, 3);
    }
}

}  // namespace delivery
