/*
 * Shows the open orders as a scrolling strip of chips, as a half-width selector for the active
 * one, and as a menu laid over the window. The strip and the selector are fed whole PosOrdersState
 * values through setState() and report taps through callbacks; they do not change the orders
 * themselves. The menu works from a list of items and hands the chosen action, or nothing, to its
 * done callback, then deletes itself. The rules for when an order offers deletion stand apart in
 * pos_tabs.
 */
#include "features/point_of_sale/view/widgets/pos_order_tabs.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/state/scope.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/scopes/widget_clock.h"

using namespace std::chrono_literals;

namespace pos_tabs {

// Gives "Order #12" for id 12. The number and its hash are wrapped as one left-to-right run so
// that they keep their order within Arabic text.
QString label(const QWidget* context, qint64 orderId) {
    return ctx::tr2(context, QStringLiteral("Order"), QStringLiteral("طلب")) + QLatin1Char(' ') +
           bidi::ltr(QLatin1Char('#') + QString::number(orderId));
}

// A single tab can be deleted once it has lines, since deleting an empty sole order would gain
// nothing. With two or more tabs the answer is true whatever they hold, and with none it is false.
bool deletableRule(const PosOrdersState& state) {
    if (state.tabs.size() == 1) return state.tabs.front().lineCount() > 0;
    return state.tabs.size() > 1;
}

// The state-wide rule comes in as deletable; a tab that is collecting, has a receipt or has locked
// payments refuses on top of it.
bool offersDelete(const SectionState& tab, bool deletable) {
    return deletable && tab.viewMode != PosViewMode::collecting && !tab.hasReceipt() && !tab.hasLockedPayments();
}

}  // namespace pos_tabs

namespace {

constexpr int kChipHeight = 36;
constexpr int kCloseSize = 16;

// sizeHint() and the painting share this font, so the measured width fits the text that is drawn.
QFont chipFont(const QWidget* w) { return ctx::font(w, TextRole::labelLarge, 600); }

}  // namespace

OrderTabChip::OrderTabChip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("posOrderTabChip"));
    setFixedHeight(kChipHeight);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

// Unchanged values return early, which spares a relayout on state changes that do not concern this
// chip. The label and the close mark both affect sizeHint(), hence updateGeometry().
void OrderTabChip::set(const QString& label, bool active, bool closable) {
    if (label == label_ && active == active_ && closable == closable_) return;
    label_ = label;
    active_ = active;
    closable_ = closable;
    setAccessibleName(label);
    updateGeometry();
    update();
}

QSize OrderTabChip::sizeHint() const {
    const QFontMetricsF fm(chipFont(this));
    // The 28 is the 14-pixel padding on both sides. A text 60.2 wide on a closable chip asks for
    // 61 + 28 + 24 = 113 before the clamp; a longer label than the maximum allows is elided when
    // painted.
    const int wanted = int(std::ceil(fm.horizontalAdvance(label_))) + 28 + (closable_ ? kCloseSize + 8 : 0);
    return QSize(std::clamp(wanted, kMinWidth, kMaxWidth), kChipHeight);
}

// The close mark sits at the trailing edge, 12 pixels in: on a chip 120 wide x is 92 left to right
// and 12 right to left. A chip that cannot be closed gives an empty rectangle.
QRect OrderTabChip::closeRect() const {
    if (!closable_) return {};
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int x = rtl ? 12 : width() - 12 - kCloseSize;
    return QRect(x, (height() - kCloseSize) / 2, kCloseSize, kCloseSize);
}

void OrderTabChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    const QColor fill = active_ ? s.primary : s.surface;
    const QColor ink = active_ ? s.surface : s.primary;
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(active_ ? s.primary : withAlpha(s.primary, 0.35), 1));
    // The hover tint is for inactive chips; the active one keeps its solid fill, on which the
    // surface-coloured text stays readable.
    p.setBrush(hovered_ && !active_ ? withAlpha(s.primary, 0.06) : fill);
    p.drawRoundedRect(box, 10, 10);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRect text = rect().adjusted(14, 0, -14, 0);
    if (closable_) {
        // The text gives way on the side of the close mark, with a gap of about 6 pixels, so a
        // long label is elided before it runs into the mark.
        if (rtl) text.setLeft(closeRect().right() + 6);
        else text.setRight(closeRect().left() - 6);
        KitIcons::paint(p, QRectF(closeRect()), QStringLiteral("x"), ink, 2);
    }
    p.setFont(chipFont(this));
    p.setPen(ink);
    const QString shown = p.fontMetrics().elidedText(label_, Qt::ElideRight, text.width());
    p.drawText(text, int(Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft)), shown);
}

void OrderTabChip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    // The target grows by 4 pixels on each side, from 16 to 24 square, to be easier to hit. The
    // return keeps a tap on it from selecting the tab as well.
    if (closable_ && closeRect().adjusted(-4, -4, 4, 4).contains(event->position().toPoint())) {
        if (onClose) onClose();
        return;
    }
    if (onTap) onTap();
}

void OrderTabChip::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void OrderTabChip::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

PosOrderTabStrip::PosOrderTabStrip(std::function<void(int)> onSelect, std::function<void(qint64)> onDelete, QWidget* parent)
    : QScrollArea(parent), onSelect_(std::move(onSelect)), onDelete_(std::move(onDelete)) {
    setObjectName(QStringLiteral("posOrderTabStrip"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setFixedHeight(kChipHeight + 4);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    // The row has no parent yet; setWidget() below hands it to the scroll area, which then owns
    // it.
    row_ = new QWidget;
    row_->setAutoFillBackground(false);
    layout_ = new QHBoxLayout(row_);
    layout_->setContentsMargins(0, 2, 0, 2);
    layout_->setSpacing(8);
    // The stretch stays last, as chips are inserted before it by index. It takes the spare width
    // and keeps the chips together at the leading edge.
    layout_->addStretch(1);
    setWidget(row_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize PosOrderTabStrip::sizeHint() const { return QSize(OrderTabChip::kMaxWidth * 2, kChipHeight + 4); }

// Matches the number of chips to the tabs by adding or removing at the end, then refills each chip
// in place. A chip therefore belongs to a position, not to an order, and its callbacks must be
// renewed on each call.
void PosOrderTabStrip::setState(const PosOrdersState& state) {
    const std::size_t n = state.tabs.size();
    while (chips_.size() < n) {
        auto* chip = new OrderTabChip(row_);
        layout_->insertWidget(int(chips_.size()), chip);
        chips_.push_back(chip);
    }
    while (chips_.size() > n) {
        // Deleting the widget also takes it out of the layout.
        delete chips_.back();
        chips_.pop_back();
    }
    const bool deletable = pos_tabs::deletableRule(state);
    for (std::size_t i = 0; i < n; ++i) {
        const SectionState& tab = state.tabs[i];
        OrderTabChip* chip = chips_[i];
        chip->set(pos_tabs::label(this, tab.order.id), int(i) == state.activeTabIndex, pos_tabs::offersDelete(tab, deletable));
        // Selection goes by position and deletion by order id, so a delete still names the right
        // order if positions shift before it is handled.
        const int index = int(i);
        const qint64 id = tab.order.id;
        chip->onTap = [this, index] {
            if (onSelect_) onSelect_(index);
        };
        chip->onClose = [this, id] {
            if (onDelete_) onDelete_(id);
        };
    }
    // Scrolls just when the active index changes, so other state changes do not undo the user's
    // own scrolling.
    if (state.activeTabIndex != shownActive_ && state.activeTabIndex >= 0 && std::size_t(state.activeTabIndex) < n) {
        shownActive_ = state.activeTabIndex;
        QPointer<OrderTabChip> active = chips_[std::size_t(state.activeTabIndex)];
        // The timer waits for the event loop, by which time the layout can have placed new chips.
        // The chip may be deleted before then, hence the QPointer.
        QTimer::singleShot(0, this, [this, active] {
            if (active) ensureWidgetVisible(active, 8, 0);
        });
    }
}

PosOrderTabSelector::PosOrderTabSelector(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("posOrderTabSelector"));
    setFixedHeight(36);
    setCursor(Qt::PointingHandCursor);
}

QSize PosOrderTabSelector::sizeHint() const { return QSize(int(ctx::deviceSizeWidth(this) * 0.5), 36); }

void PosOrderTabSelector::setState(const PosOrdersState& state) {
    const QString label = state.hasTabs() ? pos_tabs::label(this, state.activeTab().order.id) : QString();
    // The width is set ahead of the early return, so a changed window width takes effect even when
    // the label stays the same.
    setFixedWidth(int(ctx::deviceSizeWidth(this) * 0.5));
    if (label == label_) return;
    label_ = label;
    setAccessibleName(label);
    update();
}

void PosOrderTabSelector::paintEvent(QPaintEvent*) {
    // Without tabs the label is empty: nothing is painted here, and mouseReleaseEvent() ignores
    // taps.
    if (label_.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    p.setPen(QPen(withAlpha(s.primary, 0.35), 1));
    p.setBrush(withAlpha(s.primary, 0.06));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The arrow keeps 10 pixels from the trailing edge. At a width of 200 it starts at 174 left to
    // right, and the text's right edge is set to 168.
    const QRectF arrow(rtl ? 10 : width() - 26, (height() - 16) / 2.0, 16, 16);
    KitIcons::paint(p, arrow, QStringLiteral("chevron-down"), s.primary, 2);
    QRect text = rect().adjusted(12, 0, -12, 0);
    if (rtl) text.setLeft(int(arrow.right()) + 6);
    else text.setRight(int(arrow.left()) - 6);
    p.setFont(chipFont(this));
    p.setPen(s.primary);
    p.drawText(text, int(Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft)),
               p.fontMetrics().elidedText(label_, Qt::ElideRight, text.width()));
}

void PosOrderTabSelector::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !label_.isEmpty() && rect().contains(event->position().toPoint()) && onTap_)
        onTap_();
}

namespace {

// The error-coloured close button of a menu entry.
class MenuDeleteButton : public QAbstractButton {
public:
    explicit MenuDeleteButton(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("posOrderTabMenuDelete"));
        setFixedSize(28, 28);
        setCursor(Qt::PointingHandCursor);
        setToolTip(ctx::tr2(parent, QStringLiteral("Delete"), QStringLiteral("حذف")));
        setAccessibleName(toolTip());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor error = ctx::colorScheme(this).error;
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(error, 0.1));
            p.drawEllipse(QRectF(rect()));
        }
        KitIcons::paint(p, QRectF(6, 6, 16, 16), QStringLiteral("x"), error, 2);
    }
};

// One row of the menu: the label in the primary colour, the selected one on a faint primary tint.
class MenuEntry : public QWidget {
public:
    MenuEntry(const QString& label, bool selected, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), selected_(selected), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("posOrderTabMenuEntry"));
        setMinimumHeight(44);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 4, 6, 4);
        row->setSpacing(6);
        auto* text = new KitText(label, TextRole::labelLarge, this);
        text->setWeight(selected ? 700 : 500);
        text->setMaxLines(1);
        text->setColor([](const QWidget* w) { return ctx::colorScheme(w).primary; });
        row->addWidget(text, 1, Qt::AlignVCenter);
    }
    bool isSelected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!selected_) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(ctx::colorScheme(this).primary, 0.08));
        p.drawRoundedRect(QRectF(rect()).adjusted(4, 2, -4, -2), 8, 8);
    }
    // The delete button is a child that handles its own left clicks, so these do not also choose
    // the entry.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    }

private:
    bool selected_;
    std::function<void()> onTap_;
};

// The menu panel's surface.
class MenuPanel : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void paintEvent(QPaintEvent* event) override {
        // A scroll area's paintEvent() serves its viewport, so the painter has to be opened on the
        // viewport and not on the panel.
        QPainter p(viewport());
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        p.setPen(QPen(withAlpha(s.outlineVariant, 0.6), 1));
        p.setBrush(s.surface);
        p.drawRoundedRect(QRectF(viewport()->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        QScrollArea::paintEvent(event);
    }
};

}  // namespace

// The anchor's box is translated into window coordinates because the menu is a child of the
// window. The focus is needed for Escape to arrive. The menu deletes itself on closing, so a
// caller should not hold the returned pointer beyond that.
PosOrderTabsMenu* PosOrderTabsMenu::open(QWidget* anchor, std::vector<OrderTabPopupItem> items, Done done) {
    QWidget* window = anchor->window();
    const QRect rect(anchor->mapTo(window, QPoint(0, 0)), anchor->size());
    auto* menu = new PosOrderTabsMenu(window, anchor, rect, std::move(items), std::move(done));
    menu->show();
    menu->raise();
    menu->setFocus();
    return menu;
}

PosOrderTabsMenu::PosOrderTabsMenu(QWidget* window, QWidget* opener, QRect anchor, std::vector<OrderTabPopupItem> items,
                                   Done done)
    : QWidget(window), anchor_(anchor), items_(std::move(items)), done_(std::move(done)) {
    setObjectName(QStringLiteral("posOrderTabsMenu"));
    // Laid over the whole window, it reads the theme and the language where it was opened.
    Scope::continueAt(this, opener);
    // Covering the whole window lets the menu receive the presses outside its panel, which dismiss
    // it.
    setGeometry(window->rect());
    setFocusPolicy(Qt::StrongFocus);
    setLayoutDirection(ctx::isRtl(window) ? Qt::RightToLeft : Qt::LeftToRight);
    window->installEventFilter(this);
    panel_ = new MenuPanel(this);
    panel_->setObjectName(QStringLiteral("posOrderTabsMenuPanel"));
    panel_->setFrameShape(QFrame::NoFrame);
    panel_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel_->setWidgetResizable(true);
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const OrderTabPopupItem& item = items_[i];
        const OrderTabMenuAction select = item.onSelect;
        auto* entry = new MenuEntry(item.label, item.isSelected, [this, select] { closeWithAction(select); }, list);
        // A null is stored for entries without a delete action, which keeps deleteButtons_ and
        // entries_ in step by index.
        QWidget* del = nullptr;
        if (item.onDelete) {
            const OrderTabMenuAction remove = *item.onDelete;
            auto* button = new MenuDeleteButton(entry);
            QObject::connect(button, &QAbstractButton::clicked, this, [this, remove] { closeWithAction(remove); });
            static_cast<QHBoxLayout*>(entry->layout())->addWidget(button, 0, Qt::AlignVCenter);
            del = button;
        }
        entries_.push_back(entry);
        deleteButtons_.push_back(del);
        column->addWidget(entry);
    }
    column->addStretch(1);
    panel_->setWidget(list);
    // Three entries of 44 with the margins want 3 * 44 + 8 + 2 = 142. In a window 1000 high the
    // limit is 300, so seven entries, wanting 318, are cut to 300 and scroll.
    const int wanted = list->sizeHint().height() + 2;
    const int limit = int(window->height() * 0.3);
    // bottom() is the last row inside the anchor, so the visible gap is 3 pixels: an anchor from
    // 100 with height 36 ends at 135 and the panel starts at 139.
    panel_->setGeometry(QRect(anchor_.left(), anchor_.bottom() + 4, anchor_.width(), std::min(wanted, limit)));
}

// Reports a dismissal if the menu is destroyed while open, for instance along with its window, so
// the opener still gets its answer.
PosOrderTabsMenu::~PosOrderTabsMenu() { finish(std::nullopt); }

QRect PosOrderTabsMenu::panelGeometry() const { return panel_->geometry(); }

// Null for an entry without a delete action; at() throws for an index out of range.
QWidget* PosOrderTabsMenu::deleteButton(int index) const { return deleteButtons_.at(std::size_t(index)); }

// The first choice wins, as closing_ turns later ones away. The action runs after a short delay,
// not inside the click handler of the entry or button that the menu owns. If the menu goes away in
// the meantime, the QPointer is null and the destructor has already reported a dismissal.
void PosOrderTabsMenu::closeWithAction(std::optional<OrderTabMenuAction> action) {
    if (closing_) return;
    closing_ = true;
    QPointer<PosOrderTabsMenu> self(this);
    afterDelay(this, 16ms, [self, action] {
        if (!self) return;
        self->finish(action);
        self->deleteLater();
    });
}

// The single exit for each way of closing. finished_ is set before hide() and the callback, so a
// nested or later call, including the destructor's, returns at once and done runs no more than
// once. The callback is moved to a local, which releases its captures when this returns.
void PosOrderTabsMenu::finish(std::optional<OrderTabMenuAction> action) {
    if (finished_) return;
    finished_ = true;
    hide();
    Done done = std::move(done_);
    if (done) done(action);
}

void PosOrderTabsMenu::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // The panel is a child of the menu, so its geometry and the event position share the same
    // coordinates. Presses on the panel's own margins leave the menu open.
    if (!panel_->geometry().contains(event->position().toPoint())) {
        finish(std::nullopt);
        deleteLater();
    }
}

void PosOrderTabsMenu::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Accepted so that the same Escape does not travel on to the window and close that too.
        event->accept();
        finish(std::nullopt);
        deleteLater();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool PosOrderTabsMenu::eventFilter(QObject* watched, QEvent* event) {
    // The menu's size and the panel's position are computed once in the constructor and would no
    // longer fit, so a resize dismisses the menu. The event itself still goes on to the window.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        finish(std::nullopt);
        deleteLater();
    }
    return QWidget::eventFilter(watched, event);
}
