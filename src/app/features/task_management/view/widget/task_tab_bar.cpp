/*
 * Shows the page's tabs as buttons whose highlight fades in and out. The owner passes a full list
 * to TaskTabBar::setItems(), which hands each item to its entry; a tap only calls the item's
 * onTap, and the selection moves when the owner sends new items. Each entry keeps one number,
 * lit_, from 0 to 1, and its background, border, icon and label colours all derive from it, so
 * they change in step.
 */
#include "features/task_management/view/widget/task_tab_bar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>
#include <QScrollArea>
#include <QScrollBar>

#include "features/task_management/view/widget/task_view_text.h"
#include "ui_kit/layout/app_colors.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/holder_layout.h"

namespace {

// A 16 px kit glyph in a colour read when it paints.
class TabGlyph final : public QWidget {
public:
    // Name and colour are functions called at each paint, so a changed item or a running fade
    // needs only an update() and no setter.
    TabGlyph(std::function<QString()> name, std::function<QColor()> color, QWidget* parent)
        : QWidget(parent), name_(std::move(name)), color_(std::move(color)) {
        setFixedSize(16, 16);
        // Lets clicks on the icon reach the button underneath; the label gets the same attribute.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        KitIcons::paint(painter, QRectF(rect()), name_(), color_());
    }

private:
    std::function<QString()> name_;
    std::function<QColor()> color_;
};

}  // namespace

// lit_ starts at its final value, so a new entry appears without a fade. It reads item_ because
// the argument has been moved from by then, which relies on item_ being declared before lit_.
TaskTabEntry::TaskTabEntry(TaskTabItem item, bool compact, QWidget* parent)
    : QAbstractButton(parent), item_(std::move(item)), compact_(compact), lit_(item_.selected ? 1 : 0) {
    setCursor(Qt::PointingHandCursor);
    fade_ = new QVariantAnimation(this);
    fade_->setEasingCurve(QEasingCurve::OutCubic);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        lit_ = v.toDouble();
        update();
        icon_->update();
        label_->update();
    });
    auto* row = new QHBoxLayout(this);
    if (compact_) row->setContentsMargins(12, 9, 12, 9);
    else row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(4);
    icon_ = new TabGlyph([this] { return item_.icon; }, [this] { return foreground(); }, this);
    label_ = new KitText(QString(), TextRole::labelMedium, this);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon_);
    row->addWidget(label_);
    // The handler is looked up at the click, so it is the one from the latest setItem().
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (item_.onTap) item_.onTap();
    });
    ThemeFollower::install(this, [this] { restyle(); });
}

void TaskTabEntry::setItem(TaskTabItem item) {
    const bool was = item_.selected;
    item_ = std::move(item);
    if (item_.selected != was) {
        // The fade starts from the shade now shown, so a reversal does not jump: an entry
        // deselected at 0.4 goes from 0.4 down to 0.
        fade_->stop();
        const double target = item_.selected ? 1 : 0;
        const int ms = int(AppMotion::fromContext(this, std::chrono::milliseconds(180)).count());
        // Without a duration the end value is set directly, and the restyle() below repaints it.
        if (ms <= 0) {
            lit_ = target;
        } else {
            fade_->setDuration(ms);
            fade_->setStartValue(lit_);
            fade_->setEndValue(target);
            fade_->start();
        }
    }
    restyle();
}

// The outline colour unlit, the primary colour lit, blended while the selection changes.
QColor TaskTabEntry::foreground() const {
    const ColorScheme& s = ctx::colorScheme(this);
    return lerpColor(s.outline, s.primary, lit_);
}

void TaskTabEntry::restyle() {
    // The button's own text is never drawn, since paintEvent() paints only the background; the
    // visible text is the label's.
    setText(item_.label);
    label_->setText(item_.label);
    label_->setColor([this](const QWidget*) { return foreground(); });
    setAccessibleName(item_.label);
    update();
}

void TaskTabEntry::paintEvent(QPaintEvent*) {
    if (lit_ <= 0) return;
    const ColorScheme& s = ctx::colorScheme(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(task_view::withAlpha(s.primary, 0.28 * lit_), 1));
    // Both alphas scale with lit_: halfway through a fade in a dark theme the fill is at 0.08 and
    // the border at 0.14.
    painter.setBrush(task_view::withAlpha(s.primary, (ctx::isDark(this) ? 0.16 : 0.08) * lit_));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

TaskTabBar::TaskTabBar(bool compact, std::optional<QMargins> inset, QWidget* parent)
    : QWidget(parent), compact_(compact) {
    setObjectName(QStringLiteral("taskTabBar"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(inset.value_or(compact ? QMargins(8, 8, 8, 8) : QMargins(20, 10, 20, 10)));
    row_ = new QWidget;
    auto* rowLayout = new QHBoxLayout(row_);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    rowLayout->addStretch(1);
    if (compact_) {
        scroll_ = seeThroughStrip(row_, this);
        outer->addWidget(scroll_);
    } else {
        outer->addWidget(row_);
    }
}

void TaskTabBar::setItems(std::vector<TaskTabItem> items) {
    auto* layout = static_cast<QHBoxLayout*>(row_->layout());
    // With an equal count the buttons stay and can fade to their new state. With another count
    // they are made anew and show it at once.
    if (items.size() != entries_.size()) {
        for (TaskTabEntry* entry : entries_) delete entry;
        entries_.clear();
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto* entry = new TaskTabEntry(items[i], compact_, row_);
            entry->setObjectName(QStringLiteral("taskTab%1").arg(i));
            // Deleting the old entries also took them out of the layout, leaving only the stretch.
            // Inserting at i puts the new ones before it, in order and packed at the start.
            layout->insertWidget(int(i), entry);
            entries_.push_back(entry);
        }
    } else {
        for (std::size_t i = 0; i < items.size(); ++i) entries_[i]->setItem(items[i]);
    }
    // Measured after the entries are in place, as their size decides the strip's height. Only the
    // compact bar has a scroll area.
    if (scroll_) scroll_->setFixedHeight(row_->sizeHint().height() + 2);
}

void TaskTabBar::paintEvent(QPaintEvent*) {
    if (compact_) return;
    const ColorScheme& s = ctx::colorScheme(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(task_view::withAlpha(s.outline, 0.18), 1));
    painter.setBrush(s.surface);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
