/*
 * Shows the processing orders as cards on a scrolling board and keeps it in step with the bloc.
 * Each state change arrives in onState, which stores the new list and action and calls render if
 * either differs; render then chooses between the status pane and the board pane. Further pages
 * are requested from two places, the scroll bar and a deferred check for a board too short to
 * scroll, both through sendLoadMore. A press on a card goes to markReady, whose key blocks further
 * presses until the action flow stops loading or the order leaves the board.
 */
#include "features/orders_management/view/widgets/kitchen/orders_kitchen_view.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/widgets/kitchen/kitchen_board.h"
#include "features/orders_management/view/widgets/list/list_placeholders.h"
#include "features/orders_management/view/widgets/shared/order_detail_actions.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_icon_badge.h"
#include "ui_kit/widgets/scopes/widget_clock.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// The small round badge with a spinner that floats over the board while a further page loads.
AppIconBadge* loadMoreBadge(QWidget* parent) {
    AppIconBadge::Options options;
    options.side = 36;
    options.margin = 0.5;
    options.fill = [](const QWidget* w) { return ctx::surfaces(w).elevated(); };
    options.border = [](const QWidget* w) { return ctx::colorScheme(w).outlineVariant; };
    auto* badge = new AppIconBadge(std::move(options), parent);
    badge->setObjectName(QStringLiteral("kitchenLoadingMore"));
    // Clicks and wheel turns must reach the cards underneath the badge.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* spinner = new AppSpinner(20, 2.5, std::nullopt, badge);
    spinner->setColorSource([badge] { return ctx::colorScheme(badge).primary; });
    // (36 - 20) / 2 = 8 on each side centres the spinner in the badge.
    spinner->setGeometry(8, 8, 20, 20);
    return badge;
}

LoadTab firstLoad(bool refresh) {
    return LoadTab{OrderDataset::all, OrdersKitchenView::kTab, refresh, true};
}

}  // namespace

OrdersKitchenView::OrdersKitchenView(OrdersBloc& bloc, OrdersKitchenDeps deps, QWidget* parent)
    : QWidget(parent), bloc_(&bloc), deps_(std::move(deps)) {
    setObjectName(QStringLiteral("ordersKitchenView"));
    // The bloc and, below, the clock fill in only what the caller left null; markReady later
    // passes these same deps to the action handler.
    if (!deps_.actions.bloc) deps_.actions.bloc = &bloc;
    Clock& clock = Clock::required(deps_.clock, "OrdersKitchenView");
    if (!deps_.actions.clock) deps_.actions.clock = &clock;

    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);

    status_ = new QWidget(this);
    status_->setObjectName(QStringLiteral("kitchenStatus"));
    statusColumn_ = new QVBoxLayout(status_);
    statusColumn_->setAlignment(Qt::AlignCenter);
    progress_ = new AppSpinner(32, 3, std::nullopt, status_);
    progress_->setObjectName(QStringLiteral("kitchenProgress"));
    progress_->setColorSource([this] { return ctx::colorScheme(this).primary; });
    statusColumn_->addWidget(progress_, 0, Qt::AlignCenter);
    empty_ = new EmptyList(false, status_);
    statusColumn_->addWidget(empty_, 1);
    stack_->addWidget(status_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("kitchenScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // layoutBoard sets the board's size itself, so the scroll area must not stretch it.
    scroll_->setWidgetResizable(false);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    KitchenCard::Deps cardDeps{&clock, deps_.actions.printTicket, [this](OrderPtr order) { markReady(std::move(order)); }};
    board_ = new KitchenBoard(std::move(cardDeps));
    // The board is created without a parent; setWidget hands its ownership to the scroll area.
    scroll_->setWidget(board_);
    // The viewport also changes width when the scroll bar appears or goes, which does not resize
    // this view, so resizeEvent alone would miss it.
    scroll_->viewport()->installEventFilter(this);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });
    stack_->addWidget(scroll_);

    // A direct child kept out of the stack, so that it can float over the board pane.
    badge_ = loadMoreBadge(this);
    badge_->hide();

    // Both are stored before connecting, so the first onState compares with the current state and
    // does not report an operation that had already ended.
    const OrdersState& state = bloc.state();
    list_ = state.all.tabList(kTab);
    action_ = state.scope().action;
    connect(&bloc, &BlocBase::stateChanged, this, [this] { onState(); });
    timer_ = clock.every(kRepaint, [self = QPointer<OrdersKitchenView>(this)] {
        if (self) self->repaint30();
    });
    ThemeFollower::install(this, [this] { retranslate(); });
    render();
    // The first load goes after the first frame; over a loaded list it asks nothing.
    QTimer::singleShot(0, this, [this] {
        if (bloc_) bloc_->add(firstLoad(false));
    });
}

OrdersKitchenView::~OrdersKitchenView() {
    if (timer_) timer_->stop();
}

int OrdersKitchenView::shownPane() const { return stack_->currentIndex(); }

bool OrdersKitchenView::loadMoreBadgeShown() const { return !badge_->isHidden(); }

QList<OrderPtr> OrdersKitchenView::shownOrders(const OrderList& list) {
    QList<OrderPtr> out;
    // Null entries are dropped here, so render can dereference what it gets.
    for (const OrderPtr& order : list.itemsOrEmpty())
        if (order && order->wireStatus() == OrderStatus::processing) out.append(order);
    return out;
}

void OrdersKitchenView::retranslate() {
    scroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    showStatus(list_);
    // The cards have taken their new texts: their heights change with them.
    QTimer::singleShot(0, this, [this] { layoutBoard(); });
}

void OrdersKitchenView::onState() {
    if (!bloc_) return;
    const OrdersState& state = bloc_->state();
    const OrderList list = state.all.tabList(kTab);
    const OperationFlow action = state.scope().action;
    // Compared before list_ and action_ are overwritten below.
    const bool listChanged = !(list == list_);
    const bool actionChanged = !(action == action_);
    list_ = list;
    action_ = action;
    // Forgetting the length lets a reloaded list ask again: if the check asked at 20 orders and a
    // reload brings 20 once more, the old value would block it.
    if (!list.isLoaded()) underfillAskedAt_ = -1;
    // This goes before render, which must see the marking key already released to free the
    // buttons.
    if (actionChanged) onAction(action);
    if (listChanged || actionChanged) render();
}

void OrdersKitchenView::onAction(const OperationFlow& action) {
    if (!action.isLoading() && markingKey_) markingKey_.reset();
    showOrderOperationFeedback(this, action);
}

// The key covers the time between the press and the bloc reporting the operation; the action flow
// also covers operations that were not started from this board.
bool OrdersKitchenView::busy() const { return markingKey_.has_value() || action_.isLoading(); }

void OrdersKitchenView::render() {
    const QList<OrderPtr> orders = shownOrders(list_);
    // A reload keeps the cards it replaces on screen until its page lands.
    const bool keepLast = list_.isLoading() && !shown_.isEmpty();
    if (!keepLast) shown_ = orders;
    // A mark whose order has left the board, with nothing running, is over.
    if (markingKey_ && !action_.isLoading()) {
        bool onBoard = false;
        for (const OrderPtr& order : std::as_const(shown_)) onBoard = onBoard || keyOf(*order) == *markingKey_;
        if (!onBoard) markingKey_.reset();
    }
    board_->setMarking(markingKey_, busy());
    badge_->setVisible(list_.isLoadingMore() && !shown_.isEmpty());
    placeBadge();
    if (shown_.isEmpty()) {
        // Clears the cards as well, so none of the old ones are left when the board pane returns.
        board_->setOrders({});
        showStatus(list_);
        stack_->setCurrentIndex(0);
        return;
    }
    // While a reload runs, the board already holds the cards of shown_, so they are not set again.
    if (!keepLast) board_->setOrders(shown_);
    stack_->setCurrentIndex(1);
    layoutBoard();
    loadMoreIfViewportUnderfilled();
}

void OrdersKitchenView::showStatus(const OrderList& list) {
    const auto* failed = list.asError();
    // A failure's view is made for its message.
    if (error_) {
        // Deletion is deferred because the old view's own retry callback may be what led here.
        error_->hide();
        error_->deleteLater();
    }
    if (failed) {
        error_ = new ListErrorView(failed->failure, [self = QPointer<OrdersKitchenView>(this)] {
            if (self && self->bloc_) self->bloc_->add(firstLoad(false));
        }, status_);
        statusColumn_->addWidget(error_, 1);
    }
    // Without a failure, error_ still points to the old view until the event loop deletes it, and
    // then the QPointer turns null.
    if (error_) error_->setVisible(failed != nullptr);
    // One of the three is visible at a time: the error for a failure, the progress for a list not
    // yet loaded, the empty view for a loaded one.
    progress_->setVisible(!failed && !list.isLoaded());
    empty_->setVisible(!failed && list.isLoaded());
}

// The board is made at least as tall as the viewport. With a viewport of 700, cards needing 500
// give a board of 700 and nothing to scroll; cards needing 1500 give a scroll range of 800.
void OrdersKitchenView::layoutBoard() {
    const int width = scroll_->viewport()->width();
    const int height = board_->relayout(width);
    board_->resize(width, std::max(height, scroll_->viewport()->height()));
}

void OrdersKitchenView::placeBadge() {
    const QRect area = scroll_->geometry();
    badge_->move(area.center().x() - badge_->width() / 2, area.bottom() - 16 - badge_->height());
    badge_->raise();
}

void OrdersKitchenView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBadge();
}

bool OrdersKitchenView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) {
        layoutBoard();
        placeBadge();
    }
    return QWidget::eventFilter(watched, event);
}

void OrdersKitchenView::sendLoadMore() {
    if (bloc_) bloc_->add(LoadMore{OrderDataset::all, kTab, true});
}

void OrdersKitchenView::onScroll() {
    const QScrollBar* bar = scroll_->verticalScrollBar();
    // With a maximum of 800 and a reach of 320, scrolling to 480 or beyond asks for the next page.
    if (bar->value() >= bar->maximum() - kLoadMoreReach) sendLoadMore();
}

// The check waits for the event loop so that the scroll range has taken the new layout, and the
// pending flag keeps several renders from queueing more than one. It reads the bloc's state
// afresh, since that can change in between.
void OrdersKitchenView::loadMoreIfViewportUnderfilled() {
    if (!list_.canLoadMore() || underfillCheckPending_) return;
    underfillCheckPending_ = true;
    QTimer::singleShot(0, this, [self = QPointer<OrdersKitchenView>(this)] {
        if (!self) return;
        self->underfillCheckPending_ = false;
        if (!self->bloc_ || self->stack_->currentIndex() != 1) return;
        const OrderList list = self->bloc_->state().all.tabList(kTab);
        if (!list.canLoadMore()) return;
        const QScrollBar* bar = self->scroll_->verticalScrollBar();
        // A maximum of 0 means everything fits. Otherwise the check goes on only when the position
        // is already within reach of the end.
        if (bar->maximum() > 0 && bar->value() < bar->maximum() - kLoadMoreReach) return;
        // This counts the whole list, not just the cards shown, so a page whose orders are all
        // filtered out still counts as growth. Asked at 20, a list of 40 asks again, while one
        // still at 20 stops.
        const qsizetype length = list.itemsOrEmpty().size();
        if (length == self->underfillAskedAt_) return;
        self->underfillAskedAt_ = length;
        self->sendLoadMore();
    });
}

void OrdersKitchenView::markReady(OrderPtr order) {
    // One request at a time across the board: a second press, on any card, waits for the first.
    if (!order || busy()) return;
    // Set before the action handler runs, so that any press arriving meanwhile finds the board
    // busy.
    markingKey_ = keyOf(*order);
    // render runs only on a state change, so the cards are told at once here.
    board_->setMarking(markingKey_, true);
    handleOrderAction(this, order, QStringLiteral("ready_for_pickup"), false, deps_.actions);
}

void OrdersKitchenView::repaint30() {
    if (!isVisible()) return;
    board_->repaintCards();
}
