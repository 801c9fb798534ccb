/*
 * Keeps the row as a measured prefix: entries of starts_ and widths_ below measured_ are valid,
 * and extent_ is where that prefix ends. New chips and style changes empty the prefix; size hints,
 * boxes, hit tests and paints grow it as far as they need, and a zero-interval timer fills in the
 * rest. Positions count from the start edge and are mirrored on the way in or out for
 * right-to-left. Mouse, keyboard and accessibility input all end in tap, while the accessible
 * classes hold no chip data and ask the strip by index.
 */
#include "features/point_of_sale/view/widgets/category_chip_strip.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <map>

namespace {

// The room kept around a chip brought into view, as a scroll area keeps around a focused child.
constexpr int kShowMargin = 50;
// Chips measured in one later turn (about half a millisecond of new labels).
constexpr int kMeasureSlice = 100;
// Known widths a look keeps before it starts again.
constexpr qsizetype kKnownWidthsKept = 8192;

// The object name and the "selected" property are set before the button is first polished, so
// style sheet selectors on them match. The explicit hide keeps the button hidden when the strip
// itself is shown.
QPushButton* chipLook(bool selected, QWidget* parent) {
    auto* look = new QPushButton(parent);
    look->setObjectName(QStringLiteral("categoryChip"));
    look->setProperty("selected", selected);
    look->setFocusPolicy(Qt::NoFocus);
    look->hide();
    return look;
}

// A chip's label as a button's text: a name's "&" is shown, never taken for a shortcut mark.
QString shownLabel(const QString& name) {
    QString label = name;
    return label.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A chip's width as a push button with the look sizes itself: its label's box grown by the
// style's padding and border.
int chipWidth(QPushButton* look, const QString& name) {
    const QString text = shownLabel(name);
    // TextShowMnemonic makes the doubled "&&" count as one visible character, so "A&B" is measured
    // as three. An empty name is measured as "XXXX", as QPushButton does for its own size hint.
    const QSize label = look->fontMetrics().size(Qt::TextShowMnemonic, text.isEmpty() ? QStringLiteral("XXXX") : text);
    QStyleOptionButton option;
    option.initFrom(look);
    option.text = text;
    option.rect = QRect(QPoint(), label);
    const QSize wanted = look->style()->sizeFromContents(QStyle::CT_PushButton, &option, label, look);
    return std::max(CategoryChipStrip::kMinimumWidth, wanted.width());
}

// One chip as assistive technology sees it: a button of the strip.
class ChipAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ChipAccessible(CategoryChipStrip* strip, int index) : strip_(strip), index_(index) {}
    // An interface can outlive its chip: strip_ turns null when the strip is destroyed, and index_
    // falls out of range when setChips shortens the row. The methods that read a chip check this
    // first.
    bool isValid() const override { return strip_ && index_ < strip_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return strip_ ? strip_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return strip_ ? QAccessible::queryAccessibleInterface(strip_) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? strip_->chip(index_).text : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect box = strip_->chipRect(index_);
        return {strip_->mapToGlobal(box.topLeft()), box.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.focused = strip_->hasFocus() && strip_->currentChip() == index_;
        state.checkable = true;
        state.checked = strip_->chip(index_).selected;
        return state;
    }
    // The cast is needed because of the two base classes: the action part sits at another address
    // than the object's start, and the caller reads the returned void pointer as that base.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid()) strip_->tap(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    int index() const { return index_; }

private:
    QPointer<CategoryChipStrip> strip_;
    int index_;
};

// The strip as assistive technology sees it: a group of chip buttons, made as they are asked for.
class ChipStripAccessible : public QAccessibleWidget {
public:
    explicit ChipStripAccessible(CategoryChipStrip* strip) : QAccessibleWidget(strip, QAccessible::Grouping) {}
    // Registered interfaces belong to Qt's accessibility cache, so they are released by id here
    // rather than deleted directly.
    ~ChipStripAccessible() override {
        for (const auto& [index, id] : chips_) QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return strip()->count(); }
    // Interfaces are cached by index, not by label, so a client holding one sees the new chip at
    // that index after setChips. Entries past a shortened row stay in the map, report themselves
    // invalid, and work again if the row grows back.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= strip()->count()) return nullptr;
        const auto found = chips_.find(index);
        if (found != chips_.end()) return QAccessible::accessibleInterface(found->second);
        auto* made = new ChipAccessible(strip(), index);
        chips_[index] = QAccessible::registerAccessibleInterface(made);
        return made;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* chip = dynamic_cast<const ChipAccessible*>(child);
        return chip && chip->index() < strip()->count() ? chip->index() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // A point in a gap or outside the strip gives -1 from chipAt, which child turns into null.
        return child(strip()->chipAt(strip()->mapFromGlobal(QPoint(x, y))));
    }

private:
    CategoryChipStrip* strip() const { return static_cast<CategoryChipStrip*>(widget()); }
    mutable std::map<int, QAccessible::Id> chips_;
};

// Qt offers this factory objects of other classes too, and null lets it go on to the next factory.
// The strip declares no Q_OBJECT, so its class name would be that of its base; the type is
// therefore tested with dynamic_cast.
QAccessibleInterface* chipStripAccessible(const QString&, QObject* object) {
    auto* strip = dynamic_cast<CategoryChipStrip*>(object);
    return strip ? new ChipStripAccessible(strip) : nullptr;
}

}  // namespace

CategoryChipStrip::CategoryChipStrip(int chipHeight, std::function<void(int)> onTap, QWidget* parent)
    : QWidget(parent), height_(chipHeight), onTap_(std::move(onTap)), selectedLook_(chipLook(true, this)),
      idleLook_(chipLook(false, this)) {
    setObjectName(QStringLiteral("categoryChips"));
    // A function-local static installs the factory once per process, however many strips are made.
    static const bool describedToAssistiveTechnology = (QAccessible::installFactory(&chipStripAccessible), true);
    Q_UNUSED(describedToAssistiveTechnology);
    // Without tracking, move events arrive only while a button is held, and the pointing-hand
    // cursor would not follow the chips.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    measureTimer_.setSingleShot(true);
    measureTimer_.setInterval(0);
    connect(&measureTimer_, &QTimer::timeout, this, [this] { measureSlice(); });
}

// An equal list changes nothing, so a press in progress and the measured prefix survive it.
// Otherwise the press is dropped, since its index may now name another chip, and the current chip
// is clamped: with 10 chips cut to 4, current 7 becomes 3, and an empty row gives -1.
void CategoryChipStrip::setChips(std::vector<Chip> chips) {
    if (chips == chips_) return;
    chips_ = std::move(chips);
    pressed_ = -1;
    spaceDown_ = false;
    if (current_ >= count()) current_ = count() - 1;
    setFocusPolicy(chips_.empty() ? Qt::NoFocus : Qt::StrongFocus);
    remeasure();
}

// Resizing leaves old values in starts_ and widths_; they must not be read until measured_ has
// passed them again. The timer starts a new run of slices, and updateGeometry makes the layout ask
// for a new hint.
void CategoryChipStrip::remeasure() {
    measured_ = 0;
    extent_ = 0;
    starts_.resize(chips_.size());
    widths_.resize(chips_.size());
    if (!chips_.empty()) measureTimer_.start();
    updateGeometry();
    update();
}

// Needs measured_ below count(). With widths 80 and 60, the first chip starts at 0 and leaves
// extent_ at 80; the second starts at 86 and leaves it at 146.
void CategoryChipStrip::measureNext() const {
    // Polishing applies the style sheet's font and padding to the looks; measuring before that
    // would put wrong widths into the cache.
    if (measured_ == 0) {
        selectedLook_->ensurePolished();
        idleLook_->ensurePolished();
    }
    const std::size_t i = std::size_t(measured_);
    const Chip& chip = chips_[i];
    QHash<QString, int>& known = knownWidths_[chip.selected ? 1 : 0];
    int width = known.value(chip.text, -1);
    // A miss is told by -1, which no stored width can equal, as chipWidth returns at least
    // kMinimumWidth.
    if (width < 0) {
        width = chipWidth(lookOf(chip.selected), chip.text);
        if (known.size() >= kKnownWidthsKept) known.clear();
        known.insert(chip.text, width);
    }
    starts_[i] = measured_ == 0 ? 0 : extent_ + kSpacing;
    widths_[i] = width;
    extent_ = starts_[i] + width;
    ++measured_;
}

void CategoryChipStrip::measureThrough(int index) const {
    index = std::min(index, count() - 1);
    while (measured_ <= index) measureNext();
}

// Stops once the next chip would start past x. With extent_ at 80 the next start is 86, so x = 86
// measures one more chip and x = 85 does not. The first chip is measured whatever x is.
void CategoryChipStrip::measureCovering(int x) const {
    while (measured_ < count() && (measured_ == 0 || extent_ + kSpacing <= x)) measureNext();
}

void CategoryChipStrip::measureSlice() {
    // A box request may have measured the last chips since the timer was started; the full width
    // still has to be announced to the layout.
    if (measured_ >= count()) {
        updateGeometry();
        return;
    }
    // The index is inclusive, hence the -1: with 250 chips measured this goes through 349, leaving
    // 350.
    measureThrough(measured_ + kMeasureSlice - 1);
    if (measured_ < count()) measureTimer_.start();
    else updateGeometry();
}

// A scroll area puts its widget inside a viewport, so the area is the grandparent. The widget()
// test rules out a strip that is some other child of that viewport.
QScrollArea* CategoryChipStrip::ownScrollArea() const {
    QWidget* viewport = parentWidget();
    auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    return area && area->widget() == this ? area : nullptr;
}

// updateGeometry merely posts a layout request; sending it at once lets the scroll area resize the
// strip and extend its scroll range before the caller goes on.
void CategoryChipStrip::settleGeometry() {
    if (extent_ <= width() || !parentWidget()) return;
    updateGeometry();
    QCoreApplication::sendPostedEvents(parentWidget(), QEvent::LayoutRequest);
}

// Inside a scroll area the hint is the width measured so far, so it grows with later slices and
// must be asked for again after each updateGeometry.
QSize CategoryChipStrip::sizeHint() const {
    if (ownScrollArea()) measureCovering(parentWidget()->width());
    else measureThrough(count() - 1);
    return {extent_, height_};
}

QSize CategoryChipStrip::minimumSizeHint() const { return sizeHint(); }

QRect CategoryChipStrip::chipRect(int index) const {
    if (index < 0 || index >= count()) return {};
    measureThrough(index);
    const int start = starts_[std::size_t(index)];
    const int width = widths_[std::size_t(index)];
    // In a strip 400 wide, a chip starting at 86 and 60 wide has its left edge at 254 in
    // right-to-left. The mirrored box depends on the strip's current width, so it moves when the
    // strip is resized.
    const int x = layoutDirection() == Qt::RightToLeft ? this->width() - start - width : start;
    return {x, std::max(0, (height() - height_) / 2), width, height_};
}

int CategoryChipStrip::chipAt(QPoint point) const {
    if (point.y() < 0 || point.y() >= height() || chips_.empty()) return -1;
    const int x = layoutDirection() == Qt::RightToLeft ? width() - 1 - point.x() : point.x();
    measureCovering(x);
    // The search covers the measured prefix alone, since later entries may be stale. With starts 0
    // and 86 and a first width of 80, x = 83 finds chip 0 but lies past its end, so the gap gives
    // -1.
    const auto after = std::upper_bound(starts_.begin(), starts_.begin() + measured_, x);
    if (after == starts_.begin()) return -1;
    const int index = int(after - starts_.begin()) - 1;
    return x < starts_[std::size_t(index)] + widths_[std::size_t(index)] && chipRect(index).contains(point) ? index : -1;
}

QStyleOptionButton CategoryChipStrip::optionFor(int index) const {
    QPushButton* look = lookOf(chips_[std::size_t(index)].selected);
    QStyleOptionButton option;
    option.initFrom(look);
    option.rect = chipRect(index);
    option.text = shownLabel(chips_[std::size_t(index)].text);
    option.features = QStyleOptionButton::None;
    // A mouse press looks sunken only while the pointer is over the chip, matching the release,
    // which taps only there. A Space press looks sunken wherever the pointer is.
    const bool down = index == pressed_ && (spaceDown_ || chipAt(mapFromGlobal(QCursor::pos())) == index);
    option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
    if (hasFocus() && index == current_) option.state |= QStyle::State_HasFocus;
    return option;
}

bool CategoryChipStrip::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
        // Cached widths depend on font and style, so they must go before remeasure, or the old
        // widths would be used again.
        for (QHash<QString, int>& known : knownWidths_) known.clear();
        remeasure();
        break;
    case QEvent::LayoutDirectionChange:
        // Stored positions count from the start edge, so a change of direction needs no new
        // measuring.
        update();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void CategoryChipStrip::paintEvent(QPaintEvent* event) {
    paintedLast_ = 0;
    if (chips_.empty()) return;
    const QRect area = event->rect();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Turns the dirty area into start-edge positions: in a right-to-left strip 400 wide, pixels 0
    // to 99 become 300 to 399.
    const int from = rtl ? width() - 1 - area.right() : area.left();
    const int to = rtl ? width() - 1 - area.left() : area.right();
    measureCovering(to);
    const auto measured = starts_.begin() + measured_;
    auto first = std::upper_bound(starts_.begin(), measured, from);
    // Steps back to the last chip that starts at or before the area, since it may reach into it.
    // If it ends earlier, the loop skips it.
    std::size_t index = first == starts_.begin() ? 0 : std::size_t(first - starts_.begin()) - 1;
    QPainter painter(this);
    for (; index < std::size_t(measured_) && starts_[index] <= to; ++index) {
        if (starts_[index] + widths_[index] <= from) continue;
        QPushButton* look = lookOf(chips_[index].selected);
        const QStyleOptionButton option = optionFor(int(index));
        painter.save();
        painter.setFont(look->font());
        painter.setPen(look->palette().color(look->foregroundRole()));
        look->style()->drawControl(QStyle::CE_PushButton, &option, &painter, look);
        painter.restore();
        ++paintedLast_;
    }
}

void CategoryChipStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = chipAt(event->position().toPoint());
    if (pressed_ < 0) return QWidget::mousePressEvent(event);
    setCurrent(pressed_);
    update(chipRect(pressed_));
}

void CategoryChipStrip::mouseMoveEvent(QMouseEvent* event) {
    const int under = chipAt(event->position().toPoint());
    setCursor(under >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // optionFor reads the pointer position, so the pressed chip is repainted as the pointer leaves
    // it or returns.
    if (pressed_ >= 0) update(chipRect(pressed_));
    QWidget::mouseMoveEvent(event);
}

void CategoryChipStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || pressed_ < 0 || spaceDown_) return QWidget::mouseReleaseEvent(event);
    const int index = pressed_;
    // Cleared before the tap, because the handler may replace the chips or delete the strip; no
    // member is used after tap returns.
    pressed_ = -1;
    update(chipRect(index));
    if (chipAt(event->position().toPoint()) == index) tap(index);
}

void CategoryChipStrip::keyPressEvent(QKeyEvent* event) {
    if (chips_.empty() || current_ < 0) return QWidget::keyPressEvent(event);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    switch (event->key()) {
    case Qt::Key_Space:
        // Space taps on release, so the press is just recorded here. Auto-repeats are swallowed,
        // and a mouse press already in progress keeps its chip.
        if (!event->isAutoRepeat() && pressed_ < 0) {
            spaceDown_ = true;
            pressed_ = current_;
            update(chipRect(current_));
        }
        return;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        tap(current_);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // The comparison flips the direction in right-to-left: Right gives true != true, so it
        // steps back towards the first chip.
        const bool forward = (event->key() == Qt::Key_Right) != rtl;
        setCurrent(std::clamp(current_ + (forward ? 1 : -1), 0, count() - 1));
        showChip(current_);
        return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        setCurrent(std::clamp(current_ + (event->key() == Qt::Key_Down ? 1 : -1), 0, count() - 1));
        showChip(current_);
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
        setCurrent(event->key() == Qt::Key_Home ? 0 : count() - 1);
        showChip(current_);
        return;
    default:
        return QWidget::keyPressEvent(event);
    }
}

void CategoryChipStrip::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space || event->isAutoRepeat() || !spaceDown_) return QWidget::keyReleaseEvent(event);
    spaceDown_ = false;
    const int index = pressed_;
    pressed_ = -1;
    update(chipRect(index));
    tap(index);
}

void CategoryChipStrip::focusInEvent(QFocusEvent* event) {
    // A mouse focus sets no chip here, as the press that follows picks it. When the window becomes
    // active again, the chip kept by focusOutEvent is still current.
    if (event->reason() == Qt::TabFocusReason) setCurrent(0);
    else if (event->reason() == Qt::BacktabFocusReason) setCurrent(count() - 1);
    else if (current_ < 0 && event->reason() != Qt::MouseFocusReason) setCurrent(0);
    if (current_ >= 0) showChip(current_);
    update();
    QWidget::focusInEvent(event);
}

void CategoryChipStrip::focusOutEvent(QFocusEvent* event) {
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) current_ = -1;
    // The release of Space would go to another widget, so the press is dropped without a tap.
    if (spaceDown_) {
        spaceDown_ = false;
        pressed_ = -1;
    }
    update();
    QWidget::focusOutEvent(event);
}

// Returning true tells Qt the focus has been dealt with. Past either end the base class moves on:
// with 5 chips and current 4, Tab gives target 5 and leaves the strip.
bool CategoryChipStrip::focusNextPrevChild(bool next) {
    const int target = current_ + (next ? 1 : -1);
    if (hasFocus() && current_ >= 0 && target >= 0 && target < count()) {
        setCurrent(target);
        showChip(target);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void CategoryChipStrip::setCurrent(int index) {
    if (index == current_) return;
    if (current_ >= 0) update(chipRect(current_));
    current_ = index;
    if (current_ < 0) return;
    update(chipRect(current_));
    // The chip is not a widget, so Qt cannot announce its focus; the event names it by the same
    // index that ChipStripAccessible::child takes.
    if (hasFocus() && QAccessible::isActive()) {
        QAccessibleEvent moved(this, QAccessible::Focus);
        moved.setChild(current_);
        QAccessible::updateAccessibility(&moved);
    }
}

void CategoryChipStrip::showChip(int index) {
    QScrollArea* area = ownScrollArea();
    if (!area || index < 0 || index >= count()) return;
    QWidget* viewport = parentWidget();
    measureThrough(index);
    // Must come before the scroll bar is used: setValue clamps to the maximum, which would still
    // fit the narrower strip.
    settleGeometry();
    // As QScrollArea::ensureVisible does, counted from the start edge: the scroll bar's value is
    // the start-edge offset in both directions (ensureVisible mirrors a point of a right-to-left
    // strip within the view, not within the strip, and scrolled a far chip the wrong way).
    const int width = widths_[std::size_t(index)];
    const int centre = starts_[std::size_t(index)] + (width - 1) / 2;
    const int margin = width / 2 + kShowMargin;
    QScrollBar* bar = area->horizontalScrollBar();
    const int view = viewport->width();
    // For a chip at 360, 81 wide, the centre is 400 and the margin 90. In a view of 300 at value
    // 0, 400 is past 210, so the bar moves to 190 if its maximum allows.
    if (centre - margin < bar->value()) bar->setValue(std::max(0, centre - margin));
    else if (centre > bar->value() + view - margin) bar->setValue(std::min(centre - view + margin, bar->maximum()));
}

// Indexes out of range and an empty handler are ignored, so callers may pass -1.
void CategoryChipStrip::tap(int index) {
    if (index < 0 || index >= count() || !onTap_) return;
    // The tap may rebuild the row that holds this strip: keep the handler alive through the call.
    const std::function<void(int)> onTap = onTap_;
    onTap(index);
}
