/*
 * Draws a track of icon segments, each with its own size, colours and tooltip, and reports taps
 * that would change the selection. Painting, taps and tooltips all go through segmentRect(), so a
 * change to the layout there reaches all three. The selection follows from comparing value_ with
 * the items, and a tap does not change it: the owner has to call setValue().
 */
#include "ui_kit/widgets/toggles/app_segmented_icon_toggle.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {
// The space between neighbouring segments; sizeHint() and segmentRect() must both count it.
constexpr double kGap = 5;
}

AppSegmentedIconToggle::AppSegmentedIconToggle(QList<SegmentedIconItem> items, QVariant value,
                                               std::function<void(const QVariant&)> onChanged, Options options,
                                               QWidget* parent)
    : QWidget(parent), items_(std::move(items)), value_(std::move(value)), onChanged_(std::move(onChanged)),
      options_(std::move(options)) {
    setObjectName(QStringLiteral("appSegmentedIconToggle"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AppSegmentedIconToggle::setValue(const QVariant& value) {
    value_ = value;
    update();
}

// Returns the first match, or -1 when no item has the value; then no segment gets the active
// background.
int AppSegmentedIconToggle::selectedIndex() const {
    for (int i = 0; i < items_.size(); ++i)
        if (items_[i].value == value_) return i;
    return -1;
}

// The gap is added before every item but the first, and the tallest item sets the height. Two
// default items give 2 * 4 + 36 + 5 + 36 = 85 wide and 35 + 2 * 4 = 43 high.
QSize AppSegmentedIconToggle::sizeHint() const {
    double w = 2 * options_.padding, h = 0;
    for (int i = 0; i < items_.size(); ++i) {
        w += items_[i].width + (i ? kGap : 0);
        h = std::max(h, items_[i].height);
    }
    return QSize(int(std::ceil(w)), int(std::ceil(h + 2 * options_.padding)));
}

QRect AppSegmentedIconToggle::segmentRect(int index) const {
    double x = options_.padding;
    for (int i = 0; i < index; ++i) x += items_[i].width + kGap;
    QRect r(int(x), int(options_.padding), int(items_[index].width), int(items_[index].height));
    // Mirrors the segment about the widget's middle. In a width of 85 the first default segment
    // covers 4 to 39 and moves to 85 - 39 - 1 = 45, where the second one stands in a left-to-right
    // layout.
    if (layoutDirection() == Qt::RightToLeft) r.moveLeft(width() - r.right() - 1);
    return r;
}

QColor AppSegmentedIconToggle::glyphColor(int index) const {
    const SegmentedIconItem& item = items_[index];
    return index == selectedIndex() ? item.activeColor.value_or(ctx::colorScheme(this).primary) : item.inactiveColor;
}

void AppSegmentedIconToggle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    p.setPen(QPen(withAlpha(s.outlineVariant, 0.3), 1));
    p.setBrush(options_.background.value_or(s.surfaceContainerLowest));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), options_.radius, options_.radius);
    const int selected = selectedIndex();
    for (int i = 0; i < items_.size(); ++i) {
        const SegmentedIconItem& item = items_[i];
        const QRectF r(segmentRect(i));
        if (i == selected) {
            p.setPen(QPen(withAlpha(s.outlineVariant, 0.3), 0.7));
            p.setBrush(item.activeBackground.value_or(ctx::isDark(this) ? s.surfaceContainerHigh : QColor(Qt::white)));
            // Inset by half the 0.7 line, so the outline stays within the segment.
            p.drawRoundedRect(r.adjusted(0.35, 0.35, -0.35, -0.35), 8, 8);
        }
        const double g = item.iconSize;
        KitIcons::paint(p, QRectF(r.center().x() - g / 2, r.center().y() - g / 2, g, g), item.icon, glyphColor(i));
    }
}

void AppSegmentedIconToggle::mouseReleaseEvent(QMouseEvent* event) {
    for (int i = 0; i < items_.size(); ++i)
        if (segmentRect(i).contains(event->position().toPoint())) {
            // Tapping the selected segment is silent, so the owner hears of real changes and not
            // of repeats.
            if (i != selectedIndex() && onChanged_) onChanged_(items_[i].value);
            break;
        }
    QWidget::mouseReleaseEvent(event);
}

bool AppSegmentedIconToggle::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        for (int i = 0; i < items_.size(); ++i)
            if (segmentRect(i).contains(help->pos()) && !items_[i].tooltip.isEmpty()) {
                // The segment's rectangle limits the tip: it closes once the cursor leaves that
                // area, and the next segment can then show its own.
                QToolTip::showText(help->globalPos(), items_[i].tooltip, this, segmentRect(i));
                return true;
            }
        QToolTip::hideText();
        // Over a gap or an item without a tooltip the event stays ignored, which lets a parent
        // widget offer its own tip.
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}
