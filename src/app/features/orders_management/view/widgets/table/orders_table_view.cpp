/*
 * Shows one page of orders in a table card, with a detail pane that slides open beside it. Bloc
 * states arrive in onState, which compares them with the last snapshot and calls rebuild when
 * something shown has changed; rebuild cuts the page from the window, maps its orders by key, then
 * refreshes rows, footer and pane. Searching and selecting go out as bloc events and come back as
 * new states, while paging moves the window and rebuilds directly. Rows carry keys, not orders, so
 * the map must match the rows on show.
 */
#include "features/orders_management/view/widgets/table/orders_table_view.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

#include "core/helpers/clock.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/utils/orders_pages_footer.h"
#include "features/orders_management/view/widgets/list/cursor_page_window.h"
#include "features/orders_management/view/widgets/list/list_placeholders.h"
#include "features/orders_management/view/widgets/table/orders_data_table.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/footers/app_pages_footer.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/scopes/widget_clock.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include "ui_kit/widgets/table/app_data_grid.h"
#include "ui_kit/widgets/table/app_data_table_card.h"
#include "ui_kit/widgets/table/grid_controller.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

constexpr int kPlaceholderRows = 12;

// Twelve placeholder rows: a wide line, a 72 x 22 chip, a wide line, a narrow line and a 64
// wide line, 20 apart.
QWidget* loadingRows() {
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("ordersTableLoading"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    for (int i = 0; i < kPlaceholderRows; ++i) {
        auto* row = new QWidget(holder);
        row->setFixedHeight(52);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(20);
        // The chip, the last line and the four gaps take 72 + 64 + 80 = 216, and the stretches
        // share the rest 2:2:1. A row 716 wide gives lines of 200, 200 and 100.
        line->addWidget(AppSkeleton::line(std::nullopt, 12), 2);
        line->addWidget(AppSkeleton::box(11, 72, 22));
        line->addWidget(AppSkeleton::line(std::nullopt, 12), 2);
        line->addWidget(AppSkeleton::line(std::nullopt, 12), 1);
        line->addWidget(AppSkeleton::line(64, 12));
        column->addWidget(row);
    }
    // Takes the spare height, so the rows stay together at the top.
    column->addStretch(1);
    return AppSkeleton::wrap(holder);
}

}  // namespace

// Slides by changing its own fixed width, from 0 when closed, while the content inside keeps its
// full width. Closing from within the pane sends ClearSelection; the pane itself closes when the
// resulting state reaches setOpen.
TableDetailPane::TableDetailPane(OrdersBloc& bloc, OrdersDetailPaneDeps deps, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tableDetailPane"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("tableDetailContent"));
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(15, 24, 15, 24);
    QPointer<OrdersBloc> holder(&bloc);
    detail_ = new OrdersDetailPane(bloc, std::move(deps), [holder] {
        if (holder) holder->add(ClearSelection{});
    }, content_);
    column->addWidget(detail_);
    animation_ = new QVariantAnimation(this);
    animation_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { setShown(value.toInt()); });
    setShown(0);
}

// Six tenths of the window's width, held between 440 and 660: a window of 700 gives 440 (not 420),
// 1000 gives 600, and 1400 gives 660 (not 840).
int TableDetailPane::openWidthFor(int windowWidth) { return std::clamp(int(windowWidth * 0.6), 440, 660); }

int TableDetailPane::openWidth() const { return openWidthFor(window() ? window()->width() : 0); }

bool TableDetailPane::isAnimating() const { return animation_->state() == QAbstractAnimation::Running; }

void TableDetailPane::setOpen(bool open) {
    // Each rebuild of the table calls this, so it does nothing when the pane already rests at the
    // right width. A changed target width still goes through, even if open stays the same.
    if (open == open_ && !isAnimating() && shown_ == target()) return;
    open_ = open;
    const auto duration = AppMotion::fromContext(this, AppMotion::medium);
    animation_->stop();
    // With motion turned off, or while the pane is not visible, it jumps straight to the final
    // width.
    if (duration.count() <= 0 || !isVisible()) {
        setShown(target());
        return;
    }
    animation_->setDuration(int(duration.count()));
    // Starts from the width on show, so closing a half-open pane goes on from there without a
    // jump.
    animation_->setStartValue(shown_);
    animation_->setEndValue(target());
    animation_->start();
}

void TableDetailPane::setShown(int width) {
    // Every width change, animated or not, passes through here, which keeps the fixed width, the
    // content's visibility and its place in step. At 0 the content is hidden, so it cannot take
    // the keyboard focus while the pane is closed.
    shown_ = std::max(0, width);
    setFixedWidth(shown_);
    content_->setVisible(shown_ > 0);
    placeContent();
}

QSize TableDetailPane::sizeHint() const { return {shown_, 400}; }

void TableDetailPane::placeContent() {
    // The content keeps the open width after the gap, from the pane's start edge; the pane's
    // width clips the rest while it grows or shrinks.
    const int w = openWidth();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // From right to left the start edge is on the right, so x is negative while the pane is still
    // too narrow, and the content's left part is cut off.
    content_->setGeometry(rtl ? width() - kGap - w : kGap, 0, w, height());
    update();
}

void TableDetailPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new window width changes the open width.
    if (!isAnimating() && open_ && shown_ != target()) setShown(target());
    placeContent();
}

void TableDetailPane::paintEvent(QPaintEvent*) {
    if (shown_ <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& scheme = ctx::colorScheme(this);
    // The inset of half a pixel keeps the whole 0.8 wide border inside the content's rectangle,
    // where its edge would otherwise be clipped.
    const QRectF card = QRectF(content_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(withAlpha(scheme.outline, 0.18), 0.8));
    p.setBrush(ctx::surfaces(this).card());
    p.drawRoundedRect(card, 12, 12);
}

// Columns that stay while the detail pane takes up room. Sub-orders keep source and destination,
// since buildOrderRows gives them no total; main orders keep customer and total, as their source
// and destination are dashes.
QStringList OrdersTableView::compactFields(OrderDataset dataset) {
    if (dataset == OrderDataset::subOrders)
        return {QStringLiteral("order_id"), QStringLiteral("status"), QStringLiteral("source"), QStringLiteral("destination")};
    return {QStringLiteral("order_id"), QStringLiteral("status"), QStringLiteral("customer"), QStringLiteral("total")};
}

OrdersTableView::OrdersTableView(OrdersBloc& bloc, OrdersTableDeps deps, CursorPageWindow& window, QWidget* parent)
    : QWidget(parent), bloc_(&bloc), deps_(std::move(deps)), window_(window) {
    setObjectName(QStringLiteral("ordersTableView"));
    Clock& clock = Clock::required(deps_.clock, "OrdersTableView");
    // Made before the card, whose options take a pointer to it. shownSearch_ starts with the same
    // text, so the first state does not count as a changed search.
    search_ = std::make_unique<TextController>(bloc.state().scope().search);
    shownSearch_ = bloc.state().scope().search;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(0);
    row->addSpacing(20);

    loading_ = loadingRows();
    empty_ = new EmptyList(false);
    empty_->setObjectName(QStringLiteral("ordersTableEmpty"));
    footerHost_ = new QWidget;
    footerHost_->setObjectName(QStringLiteral("ordersTableFooter"));
    auto* footerColumn = new QVBoxLayout(footerHost_);
    footerColumn->setContentsMargins(0, 0, 0, 0);

    AppDataTableCard::Options options;
    options.onSelected = [this](const GridRow& r) { selectRow(r); };
    options.onLoaded = [this](GridController* manager) {
        manager_ = manager;
        if (AppDataGrid* grid = manager->grid()) {
            QPointer<OrdersTableView> self(this);
            // Looks the order up at paint time, so one delegate serves every later page. A row
            // whose key is no longer in the map gives null, and its cell is drawn as plain text.
            // The view is the delegate's parent because setItemDelegate takes no ownership.
            auto* delegate = new OrdersTableCellDelegate([self](const GridRow& r) -> OrderPtr {
                return self ? self->byKey_.value(orderRowKey(r.value(QStringLiteral("_id")).toInt(),
                                                             r.value(QStringLiteral("_type")).toString()))
                            : nullptr;
            }, grid->view());
            grid->view()->setItemDelegate(delegate);
        }
        // The card may load its grid after an order was selected, so the columns are set to the
        // current selection here too.
        applyColumnVisibility();
    };
    options.searchController = search_.get();
    options.onSearchChanged = [this](const QString& text) {
        // Typed in another scope's text: that search is over.
        if (!bloc_ || bloc_->state().activeDataset != typedIn_) return;
        // Noted before the event goes out, so that the state bringing this text back is not taken
        // for a search changed elsewhere.
        shownSearch_ = text;
        bloc_->add(SearchOrders{text});
    };
    options.toolbarActions = deps_.filterButton ? deps_.filterButton(nullptr) : nullptr;
    options.footer = footerHost_;
    options.loadingWidget = loading_;
    options.emptyWidget = empty_;
    options.clock = &clock;
    card_ = new AppDataTableCard(std::move(options), AppDataTableCard::Input{}, this);
    row->addWidget(card_, 1);
    typedIn_ = bloc.state().activeDataset;
    // textEdited fires for the user's typing but not for setText, so filling the field on a
    // dataset switch leaves typedIn_ alone. A search reported after a switch then still carries
    // the dataset it was typed in, and is dropped above.
    connect(card_->searchBar()->field(), &QLineEdit::textEdited, this, [this] {
        if (bloc_) typedIn_ = bloc_->state().activeDataset;
    });

    pane_ = new TableDetailPane(bloc, deps_.detail, this);
    row->addWidget(pane_);

    connect(&bloc, &BlocBase::stateChanged, this, [this] { onState(); });
    ThemeFollower::install(this, [this] { retranslate(); });
}

OrdersTableView::~OrdersTableView() = default;

void OrdersTableView::retranslate() {
    card_->searchBar()->field()->setPlaceholderText(AppSearchBar::standardHint(this));
    // Forgetting the snapshot makes onState rebuild even when the bloc's state is the same, so
    // texts and colours are made anew.
    shown_.reset();
    onState();
}

void OrdersTableView::onState() {
    if (!bloc_) return;
    const OrdersState& state = bloc_->state();
    const DatasetScope& scope = state.scope();
    Shown next{state.activeDataset, scope.activeTab, scope.currentList(), scope.selectedOrderId, scope.selectedOrderType,
               state.config, ctx::locale(this)};
    const bool datasetChanged = shown_ && shown_->dataset != next.dataset;
    // Must run before the early return, as the search text is not part of the snapshot, and before
    // shown_ is replaced, as it compares the old list with the new one.
    syncSearchField(state, datasetChanged);
    if (shown_ && *shown_ == next) return;
    shown_ = std::move(next);
    rebuild();
}

void OrdersTableView::syncSearchField(const OrdersState& state, bool datasetChanged) {
    const DatasetScope& scope = state.scope();
    if (datasetChanged) {
        // Another scope: its own text, sending nothing; a half-typed search of the other scope
        // goes nowhere.
        search_->setText(scope.search);
        shownSearch_ = scope.search;
        return;
    }
    const bool searchChanged = scope.search != shownSearch_;
    shownSearch_ = scope.search;
    // Fills an empty field only. If the user has typed "123" while the state still says "12", the
    // typed text stays.
    if (search_->isEmpty() && !scope.search.isEmpty()) search_->setText(scope.search);
    // Goes on to the focus step when the search text or the list has changed; a state that changes
    // something else, such as the config, must not pull the keyboard back.
    if (!searchChanged && !(shown_ && !(shown_->list == scope.currentList()))) return;
    // With an order selected the user is in the detail pane, so the focus stays where it is.
    if (scope.search.isEmpty() || scope.selectedOrderId) return;
    // A running search keeps the keyboard in the field while its results arrive.
    QTimer::singleShot(0, this, [self = QPointer<OrdersTableView>(this)] {
        // Runs after the current state has been handled, by which time the view may be gone or
        // hidden. The cursor goes to the end so that typing carries on after the text.
        if (!self || !self->isVisible()) return;
        QLineEdit* field = self->card_->searchBar()->field();
        if (!field || field->hasFocus()) return;
        field->setFocus(Qt::OtherFocusReason);
        field->setCursorPosition(int(field->text().size()));
    });
}

void OrdersTableView::rebuild() {
    ++rebuilds_;
    const OrdersState& state = bloc_->state();
    const DatasetScope& scope = state.scope();
    const OrderList list = scope.currentList();
    QWidget* errorView = nullptr;
    if (const auto* error = list.asError()) {
        QPointer<OrdersBloc> holder = bloc_;
        errorView = new ListErrorView(error->failure, [holder] {
            if (holder) holder->add(LoadTab{std::nullopt, std::nullopt, true});
        });
    }
    // Whatever is neither loaded nor failed counts as loading, so a list not yet asked for shows
    // the placeholder rows too.
    const bool loading = !list.isLoaded() && !list.isError();
    const QList<OrderPtr> items = list.itemsOrEmpty();
    const bool loadingMore = list.isLoadingMore();
    // Synced before slice, so that the page is cut by the current item count. The key joins
    // dataset, tab and query with "|", so it differs as soon as one of them does.
    window_.sync(loading, loadingMore, int(items.size()),
                 describeOrderDataset(state.activeDataset) + QLatin1Char('|') + scope.activeTab + QLatin1Char('|') + scope.queryKey());
    const QList<OrderPtr> page = window_.slice(items);
    // Refilled before the card gets its rows, because the total's renderer and the cell delegate
    // look orders up in it. It holds the page on show, not the whole list.
    byKey_.clear();
    for (const OrderPtr& order : page) byKey_.insert(orderRowKey(order->id, orderTypeName(order->type)), order);

    QPointer<OrdersTableView> self(this);
    const OrderOfRow itemOf = [self](const GridRow& r) -> OrderPtr {
        if (!self) return nullptr;
        return self->byKey_.value(orderRowKey(r.value(QStringLiteral("_id")).toInt(), r.value(QStringLiteral("_type")).toString()));
    };
    AppDataTableCard::Input input;
    input.columns = buildOrderColumns(this, state.config, itemOf);
    input.rows = buildOrderRows(this, page, state.config, Clock::required(deps_.clock, "OrdersTableView").now());
    input.gridKey = ctx::locale(this);
    input.isLoading = loading;
    input.errorWidget = errorView;

    const bool selected = scope.selectedOrder() != nullptr;
    // Columns are hidden or shown again only when a selection starts or ends or the dataset
    // changes, not on each rebuild. The call is put off so that it runs after setInput below has
    // handed over the new columns.
    if (selected != appliedSelection_ || state.activeDataset != appliedDataset_) {
        appliedSelection_ = selected;
        appliedDataset_ = state.activeDataset;
        QTimer::singleShot(0, this, [self] {
            if (self) self->applyColumnVisibility();
        });
    }
    // The footer shows what the window holds; it is left out while loading.
    QLayoutItem* old = footerHost_->layout()->takeAt(0);
    if (old) {
        delete old->widget();
        delete old;
    }
    if (!loading) footerHost_->layout()->addWidget(buildFooter(state, list, int(page.size())));
    footerHost_->setVisible(!loading);
    card_->setInput(std::move(input));
    pane_->setOpen(selected);
}

QWidget* OrdersTableView::buildFooter(const OrdersState& state, const OrderList& list, int rowCount) {
    // Points into the list and is null unless the list is loaded. The callbacks below therefore
    // capture plain flags by value, not this pointer.
    const OrderPaginationEntity* meta = list.asLoaded() ? &list.asLoaded()->meta : nullptr;
    AppPagesFooter::Options o;
    o.currentPage = window_.page();
    o.pageCount = window_.pageCount();
    o.startIndex = window_.startIndex();
    o.itemCount = rowCount;
    if (const std::optional<int> total = orders_pages_footer::totalForDataset(meta, state.activeDataset)) o.total = *total;
    o.hasMore = orders_pages_footer::hasMoreForDataset(meta, state.activeDataset);
    o.isLoadingMore = list.isLoadingMore();
    QPointer<OrdersTableView> self(this);
    // The first page gets no back callback.
    if (window_.page() > 1)
        o.onBack = [self] {
            if (!self) return;
            self->window_.prev();
            self->rebuild();
        };
    // next() tells whether more orders must be fetched, and LoadMore goes out just then. The
    // rebuild follows in both cases, since the window may have moved within the orders already
    // held. Both flags are as of this footer's making; each rebuild makes a new one.
    o.onNext = [self, hasMore = o.hasMore, loadingMore = o.isLoadingMore] {
        if (!self) return;
        if (self->window_.next(hasMore, loadingMore) && self->bloc_) self->bloc_->add(LoadMore{});
        self->rebuild();
    };
    o.onPage = [self](int page) {
        if (!self) return;
        self->window_.setPage(page);
        self->rebuild();
    };
    auto* footer = new AppPagesFooter(std::move(o));
    footer->setObjectName(QStringLiteral("ordersTablePages"));
    return footer;
}

void OrdersTableView::applyColumnVisibility() {
    GridController* manager = manager_.data();
    if (!manager || !bloc_) return;
    const QStringList compact = compactFields(bloc_->state().activeDataset);
    // The selection as rebuild last noted it. With an order selected, four of the twelve visible
    // columns stay; without one, all twelve come back.
    const bool selected = appliedSelection_;
    for (const GridColumn& c : manager->columns()) {
        // Internal fields are passed over, since with nothing selected this loop shows each column
        // it reaches.
        if (isInternalField(c.field)) continue;
        const bool hide = selected && !compact.contains(c.field);
        if (manager->isHidden(c.field) != hide) manager->hideColumn(c.field, hide);
    }
}

// Finds the order by id and type together, so a click on sub-order 7 cannot select order 7. It
// searches the bloc's current list rather than the page map; a row without usable keys, or whose
// order has left the list, selects nothing.
void OrdersTableView::selectRow(const GridRow& row) {
    if (!bloc_ || !row.contains(QStringLiteral("_id")) || !row.contains(QStringLiteral("_type"))) return;
    bool ok = false;
    const int id = row.value(QStringLiteral("_id")).toInt(&ok);
    const QString type = row.value(QStringLiteral("_type")).toString();
    if (!ok || type.isEmpty()) return;
    for (const OrderPtr& order : bloc_->state().scope().currentList().itemsOrEmpty()) {
        if (order->id == id && orderTypeName(order->type) == type) {
            bloc_->add(SelectOrder{order});
            return;
        }
    }
}
