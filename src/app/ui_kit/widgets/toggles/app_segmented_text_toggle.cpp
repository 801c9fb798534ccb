/*
 * Builds a row of child widgets, one for each item, on a track that the toggle paints itself. The
 * look of the selection is fixed when a segment is built, so a new value goes through rebuild(),
 * which replaces the whole row. A tap runs from the segment to the owner's callback and leaves
 * value_ as it is until the owner calls setValue(). Pointers to segments, labels and badges hold
 * only until the next rebuild.
 */
#include "ui_kit/widgets/toggles/app_segmented_text_toggle.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "ui_kit/widgets/chips/vanto_badge.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace {
// One text segment: the label and an optional count pill; a tap calls back.
class TextSegment : public QWidget {
public:
    TextSegment(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (rect().contains(event->position().toPoint()) && onTap_) onTap_();
        QWidget::mouseReleaseEvent(event);
    }

private:
    std::function<void()> onTap_;
};
}  // namespace

AppSegmentedTextToggle::AppSegmentedTextToggle(QList<SegmentedTextItem> items, QString value,
                                               std::function<void(const QString&)> onChanged, QWidget* parent)
    : QWidget(parent), items_(std::move(items)), value_(std::move(value)), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("appSegmentedTextToggle"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The layout must exist before rebuild(), which fetches it through layout() and casts it
    // without a check.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(0);
    rebuild();
}

void AppSegmentedTextToggle::setValue(const QString& value) {
    // An equal value keeps the present child widgets, and with them the pointers handed out by
    // segment() and badge().
    if (value == value_) return;
    value_ = value;
    rebuild();
}

// Fills the three lists in step, so one index means the same item in items_, segments_, labels_
// and badges_.
void AppSegmentedTextToggle::rebuild() {
    auto* row = static_cast<QHBoxLayout*>(layout());
    qDeleteAll(segments_);
    segments_.clear();
    labels_.clear();
    badges_.clear();
    for (int i = 0; i < items_.size(); ++i) {
        const SegmentedTextItem& item = items_[i];
        const bool selected = item.value == value_;
        // Holds the index and not the item; items_ keeps its order after construction, so the
        // index stays right. The value is compared at the time of the tap.
        auto* seg = new TextSegment(
            [this, i] {
                if (items_[i].value == value_) return;  // the selected segment does not react
                if (onChanged_) onChanged_(items_[i].value);
            },
            this);
        seg->setObjectName(QStringLiteral("textSegment%1").arg(i));
        auto* l = new QHBoxLayout(seg);
        l->setContentsMargins(14, 6, 14, 6);
        l->setSpacing(6);
        auto* label = new KitText(item.label, TextRole::labelLarge, seg);
        // The label and the badge cover part of the segment; letting the mouse through them makes
        // the segment the target of the tap.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setFontSize(item.fontSize);
        label->setWeight(600);
        // The selected label's navy is unreadable on a dark surface: there it takes the
        // theme's on-surface colour. Every label reads at least 3.5:1 on the track.
        const QColor given = selected ? item.selectedColor : item.unselectedColor;
        // Only the default selected colour is swapped on a dark surface. A caller's own colour is
        // kept and goes through the contrast step alone.
        const bool navy = selected && given == SegmentedTextItem{}.selectedColor;
        // The colour is given as a function of the widget, so the theme is looked up when the
        // function runs and not fixed when the segment is built.
        label->setColor([given, navy](const QWidget* w) {
            const ColorScheme& s = ctx::colorScheme(w);
            return WcagContrast::readableOn(navy && ctx::isDark(w) ? s.onSurface : given, s.surfaceContainerLowest, 3.5);
        });
        l->addWidget(label, 0, Qt::AlignVCenter);
        AppCountBadge* badge = item.count ? new AppCountBadge(*item.count, selected, {}, seg) : nullptr;
        if (badge) {
            badge->setAttribute(Qt::WA_TransparentForMouseEvents);
            l->addWidget(badge, 0, Qt::AlignVCenter);
        }
        row->addWidget(seg);
        segments_.append(seg);
        labels_.append(label);
        // Null is appended too, otherwise the badges after an item without a count would slip to
        // lower indices.
        badges_.append(badge);
    }
}

// Null both for an item without a count and for an index out of range.
AppCountBadge* AppSegmentedTextToggle::badge(int index) const { return badges_.value(index); }

// An index out of range gives an invalid colour.
QColor AppSegmentedTextToggle::labelColor(int index) const {
    KitText* t = labels_.value(index);
    return t ? t->color() : QColor();
}

void AppSegmentedTextToggle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    p.setPen(QPen(withAlpha(s.outlineVariant, 0.3), 1));
    p.setBrush(s.surfaceContainerLowest);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}
