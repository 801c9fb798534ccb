/*
 * Shows the current orders page by page and swaps in placeholders, an error view or an empty view
 * as the list's state demands. State changes of the bloc go to render, which takes a slice of the
 * state, returns if that slice is unchanged, syncs the page window and then picks one page of the
 * stack. A loaded list with items goes on to showList, which cuts the current page out of it,
 * hands that to the list view and builds a new footer. The footer's buttons move the window and
 * render again.
 */
#include "features/orders_management/view/widgets/list/orders_list_pane.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/utils/order_flag_ticker.h"
#include "features/orders_management/view/utils/orders_pages_footer.h"
#include "features/orders_management/view/widgets/header/orders_filter_sheet.h"
#include "features/orders_management/view/widgets/header/orders_result_count.h"
#include "features/orders_management/view/widgets/header/orders_search_bar.h"
#include "features/orders_management/view/widgets/list/cursor_page_window.h"
#include "features/orders_management/view/widgets/list/list_placeholders.h"
#include "features/orders_management/view/widgets/list/order_card_delegate.h"
#include "features/orders_management/view/widgets/list/order_card_skeleton.h"
#include "features/orders_management/view/widgets/list/orders_list_model.h"
#include "ui_kit/layout/device_class.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/footers/app_pages_footer.h"

namespace {

// The kit's skeleton list count by device class.
int skeletonCount(const QWidget* widget) {
    switch (deviceClassWith(widget)) {
    case DeviceClass::handheld:
    case DeviceClass::mobile: return 6;
    case DeviceClass::tablet: return 8;
    case DeviceClass::desktop: return 10;
    case DeviceClass::largeDesktop: return 12;
    }
    // Reached only by a value outside the named classes; it then counts as desktop.
    return 10;
}

// Joins dataset, tab and query key with a bar, so the window gets another key when the user moves
// to another list.
QString windowKey(const OrdersState& state) {
    const DatasetScope& scope = state.scope();
    return describeOrderDataset(state.activeDataset) + u'|' + scope.activeTab + u'|' + scope.queryKey();
}

}  // namespace

OrdersList::OrdersList(OrdersBloc& bloc, OrderFlagTicker& ticker, QWidget* parent)
    : QListView(parent), bloc_(&bloc), ticker_(ticker) {
    setObjectName(QStringLiteral("ordersList"));
    model_ = new OrdersListModel(this);
    setModel(model_);
    delegate_ = new OrderCardDelegate(ticker_, OrderCardPainter::Form::desktop, this);
    delegate_->attach(this);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Long pages are measured a batch at a time, so the first rows show at once.
    setLayoutMode(QListView::Batched);
    setBatchSize(40);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        // The shared pointer is captured by value, so the order stays alive even if the rows are
        // replaced before the timer fires.
        const OrderPtr order = model_->orderPtrAt(index.row());
        if (!order) return;  // a divider
        QPointer<OrdersList> self(this);
        // A zero timer runs once control is back in the event loop. If the list has been hidden or
        // the bloc is gone by then, the tap is dropped.
        QTimer::singleShot(0, this, [self, order] {
            if (self && self->isVisible() && self->bloc_) self->bloc_->add(SelectOrder{order});
        });
    });
}

// This hides QWidget::show() for callers that hold an OrdersList pointer. The rows go in before
// the selection, so setSelected looks for its key among the new rows.
void OrdersList::show(const QList<OrderPtr>& orders, std::optional<OrderKey> selected) {
    model_->setEntries(groupOrdersByDay(ctx::isAr(this), orders, ticker_.now()));
    model_->setSelected(selected);
}

// Dividers give an empty pointer and are passed over, but they still count, so the result is a
// model row and not a position among the orders.
int OrdersList::rowOf(const OrderKey& key) const {
    for (int row = 0; row < model_->rowCount(); ++row)
        if (const OrderPtr order = model_->orderPtrAt(row); order && keyOf(*order) == key) return row;
    return -1;
}

// The deps must carry a ticker, since it is dereferenced for the list below. The clock may be
// null.
OrdersListPane::OrdersListPane(OrdersBloc& bloc, CursorPageWindow& window, OrdersListPaneDeps deps, QWidget* parent)
    : QWidget(parent), bloc_(&bloc), window_(window), deps_(std::move(deps)) {
    setObjectName(QStringLiteral("ordersListPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<OrdersListPane> self(this);
    search_ = new OrdersSearchBar(
        bloc,
        [self] {
            if (self && self->bloc_)
                openOrdersFilter(self, *self->bloc_, self->deps_.filterOptions, self->deps_.clock, false);
        },
        deps_.clock, this);
    column->addWidget(search_);
    column->addSpacing(12);
    count_ = new OrdersResultCount(bloc, std::nullopt, this);
    column->addWidget(count_);

    stack_ = new QStackedWidget(this);
    // The scroll area lets the placeholder column be taller than the pane; with both bars off,
    // what does not fit is cut.
    auto* skeletonScroll = new QScrollArea(stack_);
    skeletonScroll->setObjectName(QStringLiteral("ordersListSkeletons"));
    skeletonScroll->setFrameShape(QFrame::NoFrame);
    skeletonScroll->setWidgetResizable(true);
    skeletonScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    skeletonScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    skeletonScroll->viewport()->setAutoFillBackground(false);
    auto* skeletonColumn = new QWidget;
    skeletonColumn->setAutoFillBackground(false);
    auto* skeletons = new QVBoxLayout(skeletonColumn);
    skeletons->setContentsMargins(0, 0, 0, 0);
    skeletons->setSpacing(12);
    // Taken once, so a later change of device class does not alter the number of placeholders.
    const int count = skeletonCount(parent ? parent : this);
    for (int i = 0; i < count; ++i) skeletons->addWidget(new OrderCardSkeleton(false, skeletonColumn));
    skeletons->addStretch(1);
    skeletonScroll->setWidget(skeletonColumn);
    skeletons_ = skeletonScroll;
    stack_->addWidget(skeletons_);

    listPage_ = new QWidget(stack_);
    listColumn_ = new QVBoxLayout(listPage_);
    listColumn_->setContentsMargins(0, 0, 0, 0);
    listColumn_->setSpacing(8);
    list_ = new OrdersList(bloc, *deps_.ticker, listPage_);
    listColumn_->addWidget(list_, 1);
    stack_->addWidget(listPage_);
    column->addWidget(stack_, 1);

    connect(&bloc, &BlocBase::stateChanged, this, [this] {
        if (bloc_) render(bloc_->state(), false);
    });
    // The first render comes last, because it uses the stack, the list and the columns made above.
    render(bloc.state(), true);
}

// Swaps the widget held in a stack slot. The old one is hidden at once but deleted later, so a
// handler of its own that is still running can finish. A null widget just clears the slot.
void OrdersListPane::replace(QWidget*& slot, QWidget* widget) {
    if (slot) {
        stack_->removeWidget(slot);
        slot->hide();
        slot->deleteLater();
    }
    slot = widget;
    if (widget) stack_->addWidget(widget);
}

void OrdersListPane::render(const OrdersState& state, bool force) {
    const DatasetScope& scope = state.scope();
    Slice slice{state.activeDataset, scope.activeTab, scope.currentList(), scope.selectedOrderId, scope.selectedOrderType};
    if (!force && slice_ && *slice_ == slice) return;
    // A change of selection alone leaves the list equal and so keeps the mark.
    if (!slice_ || slice_->list != slice.list) askedFor_.reset();  // the holder took the ask up
    slice_ = std::move(slice);
    const OrderList& list = slice_->list;
    const OrderList::Loaded* loaded = list.asLoaded();
    // Synced before any of the returns below, so the window also hears of loading and failed
    // lists, with a count of 0, and has its page ready when showList reads it.
    window_.sync(!loaded, loaded && loaded->isLoadingMore, loaded ? int(loaded->items.size()) : 0, windowKey(state));
    if (const OrderList::Error* failed = list.asError()) {
        QPointer<OrdersBloc> target = bloc_;
        // replace takes a QWidget pointer by reference, which the member's derived type cannot
        // bind to. A local stands in and is cast back afterwards.
        QWidget* slot = error_;
        replace(slot, new ListErrorView(failed->failure, [target] {
                    if (target) target->add(LoadTab{std::nullopt, std::nullopt, true, false});
                }, stack_));
        error_ = static_cast<ListErrorView*>(slot);
        stack_->setCurrentWidget(error_);
        shown_ = Shown::error;
        return;
    }
    if (!loaded) {
        stack_->setCurrentWidget(skeletons_);
        shown_ = Shown::loading;
        return;
    }
    if (loaded->items.isEmpty()) {
        QWidget* slot = empty_;
        // The view is told whether a search is in force; a search of blanks alone counts as none.
        replace(slot, new EmptyList(!scope.search.trimmed().isEmpty(), stack_));
        empty_ = static_cast<EmptyList*>(slot);
        stack_->setCurrentWidget(empty_);
        shown_ = Shown::empty;
        return;
    }
    showList(state);
}

// Needs a slice whose list is loaded, which render has checked before calling.
void OrdersListPane::showList(const OrdersState& state) {
    const DatasetScope& scope = state.scope();
    const OrderList::Loaded& loaded = *slice_->list.asLoaded();
    const QList<OrderPtr> page = window_.slice(loaded.items);
    std::optional<OrderKey> selected;
    // A key needs both id and type; with just one of them no card is marked.
    if (scope.selectedOrderId && scope.selectedOrderType) selected = OrderKey{*scope.selectedOrderId, *scope.selectedOrderType};
    list_->show(page, selected);

    AppPagesFooter::Options options;
    options.currentPage = window_.page();
    options.pageCount = window_.pageCount();
    options.startIndex = window_.startIndex();
    options.itemCount = int(page.size());
    if (const std::optional<int> total = orders_pages_footer::totalForDataset(&loaded.meta, state.activeDataset))
        options.total = double(*total);
    options.hasMore = orders_pages_footer::hasMoreForDataset(&loaded.meta, state.activeDataset);
    options.isLoadingMore = loaded.isLoadingMore;
    QPointer<OrdersListPane> self(this);
    // On page 1 the back action stays unset.
    if (window_.page() > 1) options.onBack = [self] {
        if (self) self->back();
    };
    options.onNext = [self] {
        if (self) self->next();
    };
    options.onPage = [self](int page) {
        if (self) self->goToPage(page);
    };
    // The old footer is deleted later and not here, because its own button may have led to this
    // call through back, next or goToPage.
    if (footer_) {
        listColumn_->removeWidget(footer_);
        footer_->hide();
        footer_->deleteLater();
    }
    footer_ = new AppPagesFooter(std::move(options), listPage_);
    footer_->setObjectName(QStringLiteral("ordersPagesFooter"));
    listColumn_->addWidget(footer_);
    stack_->setCurrentWidget(listPage_);
    shown_ = Shown::list;
}

void OrdersListPane::back() {
    window_.prev();
    // Only the window's page has moved and the slice does not contain it, so without force render
    // would return early.
    if (bloc_) render(bloc_->state(), true);
}

void OrdersListPane::next() {
    if (!bloc_ || !slice_) return;
    // This points into slice_, which add and render may replace, so it must not be read after
    // them.
    const OrderList::Loaded* loaded = slice_->list.asLoaded();
    if (!loaded) return;
    const bool hasMore = orders_pages_footer::hasMoreForDataset(&loaded->meta, slice_->dataset);
    // One request per list shown: a second press before the holder marks it loading asks nothing.
    if (window_.next(hasMore, loaded->isLoadingMore) && askedFor_ != slice_->list) {
        // Marked before the add. If the bloc changed state at once, slice_ would already hold the
        // new list, and marking that one would block its own request.
        askedFor_ = slice_->list;
        bloc_->add(LoadMore{});
    }
    render(bloc_->state(), true);
}

// Unlike next, this sends no LoadMore.
void OrdersListPane::goToPage(int page) {
    window_.setPage(page);
    if (bloc_) render(bloc_->state(), true);
}
