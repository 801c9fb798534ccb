/*
 * Draws orders and day dividers as rows of a list view and keeps the time-dependent flags current
 * without repainting whole cards. paint records the flag it drew for each desktop card; on a
 * ticker tick these records are compared with the flags due now, and those that differ fade over
 * from their old look. Card heights are cached by sizeHint and dropped when the model, language or
 * theme changes. attach connects the delegate to a view and must come after the view has its
 * model, whose signals it uses.
 */
#include "features/orders_management/view/widgets/list/order_card_delegate.h"

#include <QEvent>
#include <QListView>
#include <QResizeEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>

#include "features/orders_management/view/widgets/list/order_day_divider.h"
#include "features/orders_management/view/widgets/list/orders_list_model.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/layout/responsive_info.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/theme_follower.h"

OrderCardDelegate::OrderCardDelegate(OrderFlagTicker& ticker, std::optional<OrderCardPainter::Form> form, QObject* parent)
    : QStyledItemDelegate(parent), ticker_(ticker), form_(form) {
    flagFade_ = new QVariantAnimation(this);
    flagFade_->setStartValue(0.0);
    flagFade_->setEndValue(1.0);
    connect(flagFade_, &QVariantAnimation::valueChanged, this, [this] { repaintFlags(); });
    connect(flagFade_, &QVariantAnimation::finished, this, [this] {
        // Cleared before the last repaint, so the flags are drawn in their final look.
        fadingFrom_.clear();
        repaintFlags();
    });
}

OrderCardDelegate::~OrderCardDelegate() = default;

void OrderCardDelegate::attach(QListView* view) {
    view_ = view;
    // The view does not take ownership of its delegate, so the delegate's lifetime is up to its
    // parent or creator.
    view->setItemDelegate(this);
    view->setResizeMode(QListView::Adjust);
    view->setUniformItemSizes(false);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setMouseTracking(true);
    view->viewport()->setAutoFillBackground(false);
    // Two filters are needed: the view reports being shown, hidden or resized, the viewport
    // reports the width left for the cards.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    const auto relisten = [this] {
        // The cache is keyed by order pointer. Once rows change, an address may belong to another
        // order, so old entries must not survive.
        heights_.clear();
        updateListening();
    };
    if (QAbstractItemModel* model = view->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, relisten);
        connect(model, &QAbstractItemModel::rowsInserted, this, relisten);
        connect(model, &QAbstractItemModel::rowsRemoved, this, relisten);
        // Changed data can alter a card's height but not the row count, so the subscription is
        // left as it is.
        connect(model, &QAbstractItemModel::dataChanged, this, [this] { heights_.clear(); });
    }
    // Another language or theme measures the cards again.
    ThemeFollower::install(view, [this] {
        heights_.clear();
        shownFlags_.clear();  // another language's label is no change of the flag
        if (view_) view_->doItemsLayout();
    });
    updateListening();
}

OrderCardPainter::Form OrderCardDelegate::formFor(const QWidget* view) const {
    if (form_) return *form_;
    return responsive(view).isWide() ? OrderCardPainter::Form::desktop : OrderCardPainter::Form::compact;
}

bool OrderCardDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (view_ && watched == view_->viewport() && event->type() == QEvent::Resize) {
        // The vertical scroll bar came or went: the cards take the width it leaves at once, so
        // the list never scrolls sideways.
        const auto* resize = static_cast<const QResizeEvent*>(event);
        // Only a new width alters the card layout; a change of height alone needs no new
        // measuring.
        if (resize->size().width() != resize->oldSize().width()) view_->doItemsLayout();
    }
    if (watched == view_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Resize: updateListening(); break;
        default: break;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void OrderCardDelegate::updateListening() {
    // An empty, hidden or compact list has no flags to refresh, so it holds no subscription.
    const bool wanted = view_ && view_->isVisible() && view_->model() && view_->model()->rowCount() > 0 &&
                        formFor(view_) == OrderCardPainter::Form::desktop;
    if (wanted && !subscription_.isActive()) subscription_ = ticker_.subscribe([this] { tick(); });
    else if (!wanted && subscription_.isActive()) subscription_.reset();
}

// sizeHint adds kGap below each card, and this takes it off again, so painting and flag areas
// leave the gap free.
QRectF OrderCardDelegate::cardRect(const QRect& itemRect) const {
    return QRectF(itemRect).adjusted(0, 0, 0, -kGap);
}

void OrderCardDelegate::tick() {
    lastTickRepaints_ = 0;
    if (!view_) return;
    const QDateTime now = ticker_.now();
    QWidget* viewport = view_->viewport();
    const QRect visible = viewport->rect();
    const bool arabic = ctx::isAr(viewport);
    // The flags the tick changes fade from their old look.
    fadingFrom_.clear();
    // The walk starts at the row under the top edge, probed at mid-width, and stops at the first
    // row below the viewport, so its cost follows the visible rows and not the whole list.
    for (QModelIndex index = view_->indexAt(QPoint(visible.width() / 2, 0)); index.isValid();
         index = index.sibling(index.row() + 1, 0)) {
        if (view_->visualRect(index).top() > visible.bottom()) break;
        const OrderEntity* order = OrdersListModel::orderAt(index);
        if (!order) continue;
        const auto shown = shownFlags_.constFind(order->id);
        const std::optional<OrderFlag> flag = order_chip_styles::flagForOrder(arabic, *order, now);
        // A fade needs both an old and a new look: a flag never recorded, or one that is no longer
        // due, does not fade.
        if (shown != shownFlags_.cend() && flag && *flag != *shown) fadingFrom_.insert(order->id, *shown);
    }
    // Stopping a fade before its end does not emit finished, so the entries just collected in
    // fadingFrom_ are not cleared by that handler.
    flagFade_->stop();
    // The motion settings can bring the duration down to 0, in which case the new look is shown at
    // once.
    const int ms = int(AppMotion::fromContext(view_, std::chrono::milliseconds(kFlagFadeMs)).count());
    if (!fadingFrom_.isEmpty() && ms > 0) {
        flagFade_->setDuration(ms);
        flagFade_->start();
    } else {
        fadingFrom_.clear();
    }
    // Flags are repainted even when none fades, since their drawing depends on the current time.
    lastTickRepaints_ = repaintFlags();
}

// Called on each tick, on each step of a fade and at its end. It schedules updates for the visible
// flag areas only and returns how many there were.
int OrderCardDelegate::repaintFlags() {
    if (!view_) return 0;
    int repainted = 0;
    QWidget* viewport = view_->viewport();
    const QDateTime now = ticker_.now();
    const QRect visible = viewport->rect();
    const bool arabic = ctx::isAr(viewport);
    const bool rtl = ctx::isRtl(viewport);
    for (QModelIndex index = view_->indexAt(QPoint(visible.width() / 2, 0)); index.isValid();
         index = index.sibling(index.row() + 1, 0)) {
        const QRect item = view_->visualRect(index);
        if (item.top() > visible.bottom()) break;
        const OrderEntity* order = OrdersListModel::orderAt(index);
        if (!order) continue;
        const QRectF flag = OrderCardPainter::flagRect(*order, cardRect(item), arabic, rtl, now);
        if (flag.isEmpty()) continue;
        viewport->update(flag.toAlignedRect());
        ++repainted;
    }
    return repainted;
}

void OrderCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QWidget* context = option.widget ? option.widget : view_.data();
    if (const QVariant divider = index.data(OrdersListModel::kDividerRole); divider.isValid()) {
        OrderDayDivider::paint(*painter, option.rect, divider.toString(), formFor(context) == OrderCardPainter::Form::compact,
                               context);
        return;
    }
    const OrderEntity* order = OrdersListModel::orderAt(index);
    if (!order) return;
    // Selection is known only to an OrdersListModel; with any other model the card is drawn
    // unselected.
    const auto* model = dynamic_cast<const OrdersListModel*>(index.model());
    const bool selected = model && model->isSelected(*order);
    const QDateTime now = ticker_.now();
    const OrderCardPainter::Form form = formFor(context);
    // During a fade, the old look comes from fadingFrom_, because shownFlags_ already holds the
    // new flag after the first repaint.
    std::optional<OrderCardPainter::FlagFade> fade;
    if (const auto from = fadingFrom_.constFind(order->id); from != fadingFrom_.cend() && flagFade_->state() == QAbstractAnimation::Running)
        fade = OrderCardPainter::FlagFade{*from, flagFade_->currentValue().toDouble()};
    OrderCardPainter::paint(*painter, cardRect(option.rect), *order, form, selected, context, now, fade ? &*fade : nullptr);
    // Records what is now on screen as the baseline for the next tick. Compact cards are left out
    // because the ticker is not followed in that form.
    if (form == OrderCardPainter::Form::desktop) {
        if (const std::optional<OrderFlag> flag = order_chip_styles::flagForOrder(ctx::isAr(context), *order, now))
            shownFlags_.insert(order->id, *flag);
        else shownFlags_.remove(order->id);
    }
}

QSize OrderCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const OrderEntity* order = OrdersListModel::orderAt(index);
    const QWidget* context = option.widget ? option.widget : view_.data();
    const auto* list = qobject_cast<const QAbstractItemView*>(context);
    // The viewport's width is used because it already excludes the vertical scroll bar.
    const int width = list ? list->viewport()->width() : option.rect.width();
    if (index.data(OrdersListModel::kDividerRole).isValid())
        return QSize(width, OrderDayDivider::height(formFor(context) == OrderCardPainter::Form::compact, context));
    // A view not yet laid out can have no width; returning here keeps such a measurement out of
    // the cache.
    if (!order || width <= 0) return QSize(width, 0);
    const OrderCardPainter::Form form = formFor(context);
    const bool arabic = ctx::isAr(context);
    // An entry counts only if width, form and language all match. A height measured at width 400
    // is measured again at 385, and the new entry replaces the old one.
    const auto cached = heights_.constFind(order);
    if (cached != heights_.constEnd() && cached->width == width && cached->form == form && cached->arabic == arabic)
        return QSize(width, cached->height);
    const int height = OrderCardPainter::heightFor(*order, form, width, context) + kGap;
    heights_.insert(order, Height{width, form, arabic, height});
    return QSize(width, height);
}
