/*
 * Builds the orders page for narrow windows: an app bar with search, dataset tabs, status chips, a
 * result count and the list of cards. The parts share one OrdersBloc: presses, searches, scrolling
 * and refreshes add events to it, and its stateChanged signal brings the result back. To avoid
 * needless rebuilding, the tabs, chips and list compare a key of what they show with the new
 * state. The list swaps placeholders, error, empty and card panes in one stack, and a tapped order
 * opens the detail page as a route that the list closes if it is destroyed first.
 */
#include "features/orders_management/view/widgets/shell/orders_mobile_shell.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "features/orders_management/view/pages/orders_mobile_detail_page.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/utils/order_format.h"
#include "features/orders_management/view/widgets/list/order_card_delegate.h"
#include "features/orders_management/view/widgets/header/orders_result_count.h"
#include "features/orders_management/view/widgets/list/list_placeholders.h"
#include "features/orders_management/view/widgets/list/order_card_skeleton.h"
#include "features/orders_management/view/widgets/list/orders_list_model.h"
#include "ui_kit/layout/horizontal_spacing.h"
#include "ui_kit/widgets/app_bar/compact_app_bar.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_button_styles.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/chips/vanto_badge.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/holder_layout.h"
#include "ui_kit/widgets/display/app_gradient_background.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_pull_to_refresh.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

QString datasetLabel(bool arabic, OrderDataset dataset) {
    switch (dataset) {
    case OrderDataset::all:
        return arabic ? QStringLiteral("الكل") : QStringLiteral("All");
    case OrderDataset::orders:
        return arabic ? QStringLiteral("الطلبات") : QStringLiteral("Orders");
    case OrderDataset::subOrders:
        return arabic ? QStringLiteral("الطلبات الفرعية") : QStringLiteral("Sub Orders");
    }
    return {};
}

// An ended load, whether it succeeded or failed, so that a failed refresh also takes the indicator
// away.
bool isFinal(const OrderList& list) { return list.isLoaded() || list.isError(); }

}  // namespace

namespace orders_mobile {

// The selection and the count are set once here; CompactDatasetTabs makes new tabs when either
// changes.
DatasetTab::DatasetTab(OrderDataset dataset, bool selected, int count, std::function<void()> onPress, QWidget* parent)
    : QWidget(parent), dataset_(dataset), selected_(selected), onPress_(std::move(onPress)) {
    setObjectName(QStringLiteral("datasetTab_%1").arg(int(dataset)));
    if (!selected_) setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 2);
    row->setSpacing(3);
    row->addStretch(1);
    label_ = new KitText(datasetLabel(ctx::isAr(this), dataset_), TextRole::labelLarge, this);
    label_->setMaxLines(1);
    if (selected_) label_->setWeight(600);
    label_->setColor(selected_ ? ThemeColor([](const QWidget* w) { return ctx::colorScheme(w).primary; })
                               : ThemeColor([](const QWidget* w) { return ctx::colorScheme(w).outline; }));
    row->addWidget(label_, 0);
    badge_ = new AppCountBadge(count, selected_, {}, this);
    row->addWidget(badge_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // The label gives way (elides) before the badge does.
    label_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    label_->setMinimumWidth(0);
}

void DatasetTab::resizeEvent(QResizeEvent*) { fitLabel(); }

void DatasetTab::fitLabel() {
    // The 8 and 3 are the row's side margins (4 + 4) and its spacing from the constructor, and
    // must change with them. A tab 100 wide with a badge of 20 leaves 100 - 8 - 3 - 20 = 69 for
    // the label.
    const int room = width() - 8 - 3 - badge_->sizeHint().width();
    const double natural = ctx::textStyle(this, TextRole::labelLarge).size;
    double size = natural;
    label_->setFontSize(0);
    // Goes down in half steps from the role's size: 14 is followed by 13.5, then 13, until the
    // text fits or the size is no longer above 9. A label that fits at once keeps the role's size.
    while (size > 9 && QFontMetricsF(label_->textFont()).horizontalAdvance(label_->text()) > room) {
        size -= 0.5;
        label_->setFontSize(size);
    }
}

void DatasetTab::paintEvent(QPaintEvent*) {
    if (!selected_) return;
    QPainter p(this);
    // The bar lies in the row's bottom margin of 2, clear of the label.
    p.fillRect(QRect(0, height() - 2, width(), 2), ctx::colorScheme(this).primary);
}

void DatasetTab::mouseReleaseEvent(QMouseEvent* event) {
    // The release must fall inside the tab, so dragging off cancels the press. The callback comes
    // last, as the event it adds can lead to a rebuild that replaces this tab.
    if (event->button() == Qt::LeftButton && !selected_ && rect().contains(event->position().toPoint()) && onPress_) onPress_();
}

CompactDatasetTabs::CompactDatasetTabs(OrdersBloc& bloc, QWidget* parent) : QWidget(parent), bloc_(&bloc) {
    setObjectName(QStringLiteral("compactDatasetTabs"));
    setFixedHeight(44);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 1);
    row_->setSpacing(0);
    connect(&bloc, &BlocBase::stateChanged, this, [this] { onState(); });
    ThemeFollower::install(this, [this] { rebuild(); });
}

void CompactDatasetTabs::onState() {
    if (!bloc_) return;
    const OrdersState& s = bloc_->state();
    // The values the tabs display, so other state changes, such as a loaded page with the same
    // counts, leave the widgets alone. With counts 12, 9 and 3 the key is the active dataset
    // followed by 12, 9, 3.
    const QList<int> key{int(s.activeDataset), s.dataSetCount(OrderDataset::all), s.dataSetCount(OrderDataset::orders),
                         s.dataSetCount(OrderDataset::subOrders)};
    if (key != shownKey_) rebuild();
}

// Also runs from the theme callback, where it builds even if the key is unchanged, since the
// labels and colours are set at construction.
void CompactDatasetTabs::rebuild() {
    if (!bloc_) return;
    ++buildCount_;
    const OrdersState& s = bloc_->state();
    // Must list the same values in the same order as onState(), or the comparison there would fail
    // on every state and rebuild each time.
    shownKey_ = {int(s.activeDataset), s.dataSetCount(OrderDataset::all), s.dataSetCount(OrderDataset::orders),
                 s.dataSetCount(OrderDataset::subOrders)};
    emptyLayout(row_);
    tabs_.clear();
    // Stretch factors out of 14: a row 350 wide is shared as 100, 125 and 125, as far as the tabs'
    // contents allow.
    const std::pair<OrderDataset, int> shares[] = {{OrderDataset::all, 4}, {OrderDataset::orders, 5}, {OrderDataset::subOrders, 5}};
    for (const auto& [dataset, share] : shares) {
        const QPointer<OrdersBloc> bloc = bloc_;
        const OrderDataset d = dataset;
        auto* tab = new DatasetTab(dataset, dataset == s.activeDataset, s.dataSetCount(dataset), [bloc, d] {
            // The dataset is compared again at the press, because the state may have moved on
            // since this tab was built.
            if (bloc && bloc->state().activeDataset != d) bloc->add(SelectDataset{d});
        }, this);
        row_->addWidget(tab, share);
        tabs_.append(tab);
    }
}

void CompactDatasetTabs::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor line = ctx::colorScheme(this).outlineVariant;
    line.setAlphaF(0.7);
    // Drawn in the row's bottom margin of 1, which the tabs leave uncovered.
    p.fillRect(QRect(0, height() - 1, width(), 1), line);
}

CompactStatusBadges::CompactStatusBadges(OrdersBloc& bloc, QWidget* parent) : QWidget(parent), bloc_(&bloc) {
    setObjectName(QStringLiteral("compactStatusBadges"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll_->viewport()->setAutoFillBackground(false);
    // The chips' 30 plus the margins of 10 above and below that rebuild() gives the row.
    scroll_->setFixedHeight(30 + 20);
    column->addWidget(scroll_);
    connect(&bloc, &BlocBase::stateChanged, this, [this] { onState(); });
    ThemeFollower::install(this, [this] { rebuild(); });
}

void CompactStatusBadges::onState() {
    if (!bloc_) return;
    const OrdersState& s = bloc_->state();
    // Holds what the chips are made from: the config gives the tabs, the counts their numbers, and
    // the active tab the selected one. An input added to rebuild() belongs here too, or its
    // changes would not show.
    const Key key{s.activeDataset, s.scope().activeTab, s.config, s.configStatus, s.scope().counts};
    if (!shown_ || !(*shown_ == key)) rebuild();
}

void CompactStatusBadges::rebuild() {
    if (!bloc_) return;
    ++buildCount_;
    const OrdersState& s = bloc_->state();
    shown_ = Key{s.activeDataset, s.scope().activeTab, s.config, s.configStatus, s.scope().counts};
    // Read before the row is replaced and set again at the end, so that a changed count does not
    // throw the user back to the first chip.
    const int x = scroll_->horizontalScrollBar()->value();
    row_ = new QWidget;
    row_->setAutoFillBackground(false);
    auto* line = new QHBoxLayout(row_);
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(8);
    // These pointers lead into the old row, which setWidget() deletes below.
    keys_.clear();
    chips_.clear();
    // Placeholders stand in only until the first config; a reload with a config at hand keeps the
    // chips on screen.
    placeholders_ = s.configStatus == SchemaStatus::loading && !s.config;
    const bool ar = ctx::isAr(this);
    if (placeholders_) {
        auto* group = new QWidget(row_);
        auto* pills = new QHBoxLayout(group);
        pills->setContentsMargins(0, 0, 0, 0);
        pills->setSpacing(8);
        for (int i = 0; i < 5; ++i) pills->addWidget(AppSkeleton::box(15, 78, 30));
        line->addWidget(AppSkeleton::wrap(group, ar ? QStringLiteral("جارٍ تحميل التبويبات") : QStringLiteral("Loading tabs")));
    } else {
        const DatasetScope& scope = s.scope();
        // A tab whose key has no entry in the counts shows 0, the default of value().
        for (const OrderTabDef& def : tabDefsFor(s.config, s.activeDataset)) {
            const bool selected = def.key == scope.activeTab;
            // A count as a left-to-right run after the label.
            const QString text = order_format::orderTabLabel(ar, def) + QLatin1Char(':') +
                                 bidi::ltr(QString::number(scope.counts.value(def.key)));
            AppFilterChip::Colors colors;
            QColor faint = ctx::colorScheme(this).outlineVariant;
            faint.setAlphaF(0.18);
            colors.background = faint;
            colors.borderColor = QColor(Qt::transparent);
            const QPointer<OrdersBloc> bloc = bloc_;
            const QString key = def.key;
            std::function<void()> press;
            // The selected chip gets an empty callback. The others check the active tab again at
            // the press, as it may have changed since the build.
            if (!selected)
                press = [bloc, key] {
                    if (bloc && bloc->state().scope().activeTab != key) bloc->add(SelectTab{key});
                };
            auto* chip = new AppFilterChip(text, selected, press, {}, colors, AppSpacing::symmetric(12, 6), row_);
            chip->setObjectName(QStringLiteral("statusChip_") + def.key);
            line->addWidget(chip);
            keys_.append(def.key);
            chips_.append(chip);
        }
    }
    line->addStretch(1);
    // Besides deleting the former row, QScrollArea::setWidget() turns autoFillBackground on for
    // the new one, which is why it is switched off again afterwards.
    scroll_->setWidget(row_);
    row_->setAutoFillBackground(false);  // the chips stand on the page's gradient
    scroll_->horizontalScrollBar()->setValue(x);
}

QStringList CompactStatusBadges::labels() const {
    QStringList out;
    // The cast relies on rebuild() putting nothing but AppFilterChip objects into the list.
    for (QWidget* chip : chips_) out.append(static_cast<AppChip*>(chip)->label());
    return out;
}

// keys_ and chips_ are filled side by side, so one index serves both. An unknown key gives null,
// as does any key while the placeholders show.
QWidget* CompactStatusBadges::chip(const QString& key) const {
    const qsizetype at = keys_.indexOf(key);
    return at < 0 ? nullptr : chips_.at(at);
}

MobileOrdersModel::MobileOrdersModel(QObject* parent) : OrdersListModel(parent) {}

QList<OrderListEntry> MobileOrdersModel::entriesFor(const QList<OrderPtr>& orders, bool arabic, const QDateTime& now) {
    // Entries of divider, A, B, divider, C come out as A, B, divider, C; the later dividers stay.
    QList<OrderListEntry> entries = groupOrdersByDay(arabic, orders, now);
    // The first day group has no divider above it.
    if (!entries.isEmpty() && std::holds_alternative<DayDividerEntry>(entries.first())) entries.removeFirst();
    return entries;
}

void MobileOrdersModel::setOrders(const QList<OrderPtr>& orders, bool loadingMore, bool arabic, const QDateTime& now) {
    // A spinner that ends is removed before the entries change, and one that starts is added
    // after, so that its row number is worked out from the entry count it belongs to.
    if (!loadingMore) setLoadingMore(false);
    setEntries(entriesFor(orders, arabic, now));
    if (loadingMore) setLoadingMore(true);
}

void MobileOrdersModel::setLoadingMore(bool loadingMore) {
    // Without this check a repeated call would announce a row inserted or removed that did not
    // change.
    if (loadingMore == loadingMore_) return;
    // The base class counts entries alone, so with 12 of them the spinner is row 12, just past the
    // last. The flag must flip between the begin and end calls, because rowCount() depends on it.
    const int row = OrdersListModel::rowCount();
    if (loadingMore) beginInsertRows({}, row, row);
    else beginRemoveRows({}, row, row);
    loadingMore_ = loadingMore;
    if (loadingMore) endInsertRows();
    else endRemoveRows();
}

int MobileOrdersModel::rowCount(const QModelIndex& parent) const {
    // Zero below a valid parent, as Qt expects of a flat list.
    return parent.isValid() ? 0 : OrdersListModel::rowCount() + (loadingMore_ ? 1 : 0);
}

QVariant MobileOrdersModel::data(const QModelIndex& index, int role) const {
    // The spinner's row lies beyond the base class's entries, so it is answered here and not
    // passed on.
    if (index.isValid() && loadingMore_ && index.row() == OrdersListModel::rowCount()) return role == kSpinnerRole ? QVariant(true) : QVariant();
    return OrdersListModel::data(index, role);
}

namespace {

constexpr int kCardBelow = 20;
// The spinner's 24 plus the margins of 16 above and below that setOrders() gives its holder.
constexpr int kSpinnerRow = 24 + 32;

bool isSpinnerRow(const QModelIndex& index) { return index.data(MobileOrdersModel::kSpinnerRole).toBool(); }

}  // namespace

MobileEntryDelegate::MobileEntryDelegate(OrderFlagTicker& ticker, QObject* parent)
    : QStyledItemDelegate(parent), cards_(new OrderCardDelegate(ticker, OrderCardPainter::Form::compact, this)) {}

void MobileEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Left blank, since the index widget set by setOrders() fills this row.
    if (isSpinnerRow(index)) return;
    QStyleOptionViewItem row = option;
    // Cards keep 20 below them in the mobile list.
    if (OrdersListModel::orderAt(index)) row.rect.adjust(0, 0, 0, -(kCardBelow - OrderCardDelegate::kGap));
    cards_->paint(painter, row, index);
}

QSize MobileEntryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (isSpinnerRow(index)) return QSize(option.rect.width(), kSpinnerRow);
    QSize size = cards_->sizeHint(option, index);
    // The same difference that paint() takes off the rectangle again, so the card keeps its height
    // and only the space below grows. If kGap were 12, the row would be 8 taller and the card
    // would be painted in a rectangle 8 shorter.
    if (OrdersListModel::orderAt(index)) size.rheight() += kCardBelow - OrderCardDelegate::kGap;
    return size;
}

MobileScrollableList::MobileScrollableList(OrdersBloc& bloc, Clock& clock, OrderFlagTicker& ticker,
                                           std::function<void()> onRefresh, std::function<void(OrderPtr)> onTap,
                                           QWidget* parent)
    : QWidget(parent), bloc_(&bloc), clock_(clock), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("mobileScrollableList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    view_ = new QListView(this);
    view_->setObjectName(QStringLiteral("mobileOrdersView"));
    view_->setFrameShape(QFrame::NoFrame);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view_->setResizeMode(QListView::Adjust);
    // Rows are laid out 60 at a time with the event loop running in between, so a long list does
    // not block the window.
    view_->setLayoutMode(QListView::Batched);
    view_->setBatchSize(60);
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setMouseTracking(true);
    view_->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    view_->viewport()->setAutoFillBackground(false);
    model_ = new MobileOrdersModel(view_);
    view_->setModel(model_);
    delegate_ = new MobileEntryDelegate(ticker, view_);
    view_->setItemDelegate(delegate_);
    // The mouse events of an item view arrive at its viewport, so the filter that tells drags from
    // taps sits there.
    view_->viewport()->installEventFilter(this);
    column->addWidget(view_);
    pull_ = new AppPullToRefresh(view_, std::move(onRefresh), view_, kPullDistance);
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { checkEnd(); });
    connect(view_, &QListView::clicked, this, [this](const QModelIndex& index) { tapped(index); });
}

void MobileScrollableList::setOrders(const QList<OrderPtr>& orders, bool loadingMore) {
    // Kept across the model change so that new entries do not move the reader; setting it back can
    // emit valueChanged and so run checkEnd().
    const int before = view_->verticalScrollBar()->value();
    model_->setOrders(orders, loadingMore, ctx::isAr(this), clock_.now());
    view_->verticalScrollBar()->setValue(before);
    // The spinner row while more load.
    if (model_->hasSpinnerRow()) {
        const QModelIndex last = model_->index(model_->rowCount() - 1);
        // This method can run several times during one load, so the widget is made only where the
        // row has none. The view owns it and drops it with the row.
        if (!view_->indexWidget(last)) {
            auto* holder = new QWidget;
            holder->setObjectName(QStringLiteral("mobileListSpinner"));
            auto* centre = new QHBoxLayout(holder);
            centre->setContentsMargins(16, 16, 16, 16);
            centre->addWidget(new AppSpinner(24, 2.5, std::nullopt, holder), 0, Qt::AlignCenter);
            view_->setIndexWidget(last, holder);
        }
    }
}

void MobileScrollableList::checkEnd() {
    if (!bloc_) return;
    const OrderList list = bloc_->state().scope().currentList();
    if (list.isLoadingMore()) return;
    const QScrollBar* bar = view_->verticalScrollBar();
    // Asks for more once the position is within kEndDistance of the end: with a maximum of 3000
    // and a distance of 200, from 2800 on.
    if (bar->value() < bar->maximum() - kEndDistance) return;
    const std::chrono::milliseconds now = clock_.elapsed();
    // Scrolling emits many values near the end, so a request within kThrottle of the last one is
    // dropped. A new list has no last time and may ask at once.
    if (lastLoadMore_ && now - *lastLoadMore_ < kThrottle) return;
    lastLoadMore_ = now;
    const QPointer<MobileScrollableList> self(this);
    // Put off to the event loop because the scroll signal can come from inside setOrders(), while
    // a state is still being shown. By then the list may be hidden, and a hidden one asks for
    // nothing.
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible() && self->bloc_) self->bloc_->add(LoadMore{});
    });
}

bool MobileScrollableList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            pressAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
            dragged_ = false;
        } else if (event->type() == QEvent::MouseMove) {
            // The distance is across plus down: 7 and 5 make 12 and still count as a tap, 7 and 6
            // make 13 and count as a drag. The flag holds until the next press, even if the
            // pointer returns to where it began.
            if ((static_cast<QMouseEvent*>(event)->position().toPoint() - pressAt_).manhattanLength() > 12) dragged_ = true;
        }
    }
    // The filter only watches; the view still gets its events for scrolling and clicks.
    return QWidget::eventFilter(watched, event);
}

void MobileScrollableList::tapped(const QModelIndex& index) {
    // A pull is no tap.
    if (dragged_) return;
    if (!index.isValid()) return;
    const OrderPtr order = model_->orderPtrAt(index.row());
    if (order && onTap_) onTap_(order);
}

MobileOrdersList::MobileOrdersList(OrdersBloc& bloc, OrdersMobileShellDeps deps, QWidget* parent)
    : QWidget(parent), bloc_(&bloc), deps_(std::move(deps)) {
    setObjectName(QStringLiteral("mobileOrdersList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    indicator_ = new AppSpinner(24, 2.5, std::nullopt, this);
    indicator_->setObjectName(QStringLiteral("mobileRefreshIndicator"));
    indicator_->hide();
    column->addWidget(indicator_, 0, Qt::AlignHCenter);
    stack_ = new QStackedWidget(this);
    placeholders_ = new QWidget(stack_);
    auto* skeletons = new QVBoxLayout(placeholders_);
    skeletons->setContentsMargins(0, 0, 0, 16);
    skeletons->setSpacing(12);
    for (int i = 0; i < 6; ++i) skeletons->addWidget(new OrderCardSkeleton(true, placeholders_));
    skeletons->addStretch(1);
    stack_->addWidget(placeholders_);

    column->addWidget(stack_, 1);

    connect(&bloc, &BlocBase::stateChanged, this, [this] { onState(); });
    // The day labels follow the language.
    ThemeFollower::install(this, [this] {
        // Clearing the key is what gets onState() past its comparison; with an unchanged state the
        // rows would otherwise keep their old day labels.
        shown_.reset();
        onState();
    });
}

MobileOrdersList::~MobileOrdersList() {
    // A swap to the wide shell closes the page and keeps the selection for the wide detail.
    if (route_) {
        // Disconnected before the pop, or the finished handler could add ClearSelection and lose
        // the selection that is to be kept.
        route_->disconnect(this);
        if (!route_->isClosing()) route_->pop();
    }
}

// 0 is the placeholders, 1 the error, 2 the empty message and 3 the list; 1 and 2 are the kinds
// onState() hands to showMessage().
int MobileOrdersList::shownPane() const {
    if (stack_->currentWidget() == placeholders_) return 0;
    if (list_ && stack_->currentWidget() == list_) return 3;
    return messageKind_;
}

// message_ stays set while the list or the placeholders show, so the text may belong to a pane
// that is out of view; shownPane() tells which one is up.
QString MobileOrdersList::messageText() const {
    if (auto* error = dynamic_cast<ListErrorView*>(message_.data())) return error->text();
    if (auto* empty = dynamic_cast<EmptyList*>(message_.data())) return empty->text();
    return {};
}

void MobileOrdersList::showMessage(QWidget* view, int kind) {
    if (message_) {
        stack_->removeWidget(message_);
        message_->hide();
        // Deleted later, not at once, because the change may have begun with a press on the old
        // view's own retry button.
        message_->deleteLater();
    }
    message_ = view;
    messageKind_ = kind;
    stack_->addWidget(view);
    stack_->setCurrentWidget(view);
}

void MobileOrdersList::onState() {
    if (!bloc_) return;
    const OrdersState& s = bloc_->state();
    const DatasetScope& scope = s.scope();
    const OrderList list = scope.currentList();
    // Comes before the key comparison, whose early return would skip it. When a refresh starts,
    // the old list is still loaded, so a final state counts only after a loading one: loaded is
    // passed over, loading sets the flag, and the next loaded or error ends the refresh.
    if (refreshing_) {
        if (list.isLoading()) sawLoading_ = true;
        else if (sawLoading_ && isFinal(list)) endRefresh();
    }
    auto key = std::make_tuple(s.activeDataset, scope.activeTab, list);
    if (shown_ && *shown_ == key) return;
    shown_ = std::move(key);
    if (list.isIdle() || list.isLoading()) {
        stack_->setCurrentWidget(placeholders_);
        if (list_) {
            // When the list comes back it starts at the top with a fresh throttle.
            stack_->removeWidget(list_);
            list_->hide();
            list_->deleteLater();
            list_ = nullptr;
        }
        return;
    }
    if (const OrderList::Error* error = list.asError()) {
        const QPointer<OrdersBloc> bloc = bloc_;
        // Retrying adds the same event as refresh(), but without the indicator and its timer.
        auto* view = new ListErrorView(error->failure, [bloc] {
            if (bloc) bloc->add(LoadTab{std::nullopt, std::nullopt, true});
        }, stack_);
        view->setObjectName(QStringLiteral("mobileListError"));
        showMessage(view, 1);
        return;
    }
    const QList<OrderPtr> orders = list.itemsOrEmpty();
    if (orders.isEmpty()) {
        // Tells the view whether a search is active; one of blanks alone counts as none.
        auto* view = new EmptyList(!scope.search.trimmed().isEmpty(), stack_);
        view->setObjectName(QStringLiteral("mobileListEmpty"));
        showMessage(view, 2);
        return;
    }
    // Made when there are first orders to show, and again after a load has removed it. By then
    // deps_.detail.ticker must be set, as it is dereferenced here.
    if (!list_) {
        Clock& clock = Clock::required(deps_.clock, "MobileOrdersList");
        const QPointer<MobileOrdersList> self(this);
        list_ = new MobileScrollableList(*bloc_, clock, *deps_.detail.ticker, [self] {
            if (self) self->refresh();
        }, [self](OrderPtr order) {
            if (self) self->open(std::move(order));
        }, stack_);
        stack_->addWidget(list_);
    }
    list_->setOrders(orders, list.isLoadingMore());
    stack_->setCurrentWidget(list_);
}

void MobileOrdersList::refresh() {
    if (!bloc_) return;
    // The flags, the indicator and the timer are all in place before the event is added, so an
    // answer that comes at once still finds them.
    refreshing_ = true;
    sawLoading_ = false;
    indicator_->show();
    const QPointer<MobileOrdersList> self(this);
    // An answer that never comes closes the indicator after 8 s, without a message.
    refreshTimer_ = Clock::required(deps_.clock, "MobileOrdersList").singleShot(kRefreshWait, [self] {
        if (self) self->endRefresh();
    });
    bloc_->add(LoadTab{std::nullopt, std::nullopt, true});
}

void MobileOrdersList::endRefresh() {
    refreshing_ = false;
    sawLoading_ = false;
    indicator_->hide();
    // Called by the answer or by the timer, whichever is first. Stopping the timer keeps one left
    // from this refresh from ending a later one early.
    if (refreshTimer_) {
        refreshTimer_->stop();
        refreshTimer_.reset();
    }
}

void MobileOrdersList::open(OrderPtr order) {
    // A second tap while the page opens or is open opens nothing.
    if (pageOpen_ || !order) return;
    // Set before the deferred step, so a second tap in the same turn is already refused. Each way
    // out must clear it, or no order could be opened again: the order no longer shown, no route
    // made, or the page finished.
    pageOpen_ = true;
    const QPointer<MobileOrdersList> self(this);
    QTimer::singleShot(0, this, [self, order] {
        if (!self) return;
        // Between the tap and this call the list may have been replaced or the order may have left
        // it, so the order is looked up again by id and type.
        const bool shown = self->list_ && self->list_->isVisible() && self->bloc_ &&
                           indexOfOrder(self->bloc_->state().scope().currentList().itemsOrEmpty(), order->id, order->type) >= 0;
        if (!shown) {
            self->pageOpen_ = false;
            return;
        }
        self->bloc_->add(SelectOrder{order});
        OrdersDetailPaneDeps detail = self->deps_.detail;
        // Set on the copy alone; deps_ stays as it was handed in.
        detail.actions.bloc = self->bloc_;
        self->route_ = OrdersMobileDetailPage::push(self, self->bloc_, detail);
        if (!self->route_) {
            self->pageOpen_ = false;
            return;
        }
        connect(self->route_.data(), &ModalRoute::finished, self, [self] {
            if (!self) return;
            self->pageOpen_ = false;
            self->route_ = nullptr;
            // A list that is hidden when the page ends leaves the selection as it is.
            if (self->isVisible() && self->bloc_) self->bloc_->add(ClearSelection{});
        });
    });
}

}  // namespace orders_mobile

using namespace orders_mobile;

// dataset_ starts at the state's current dataset, so the first state change is not taken for a
// switch that would rewrite the search field.
OrdersMobileShell::OrdersMobileShell(OrdersBloc& bloc, OrdersMobileShellDeps deps, QWidget* parent)
    : QWidget(parent), bloc_(&bloc), deps_(std::move(deps)), dataset_(bloc.state().activeDataset) {
    setObjectName(QStringLiteral("ordersMobileShell"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    title_ = new KitText(QString(), TextRole::titleMedium);
    title_->setObjectName(QStringLiteral("mobileOrdersTitle"));
    title_->setWeight(600);
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    CompactAppBar::Options options;
    options.showBack = true;
    options.onBack = [this] {
        if (deps_.goBack) deps_.goBack();
    };
    options.centerTitle = true;
    options.titleWidget = title_;
    options.onSearch = [this](const QString& text) { onSearch(text); };
    // Without an openFilter callback, the bar is given no filter handler at all.
    if (deps_.openFilter)
        options.onFilter = [this] {
            if (deps_.openFilter) deps_.openFilter(this);
        };
    bar_ = new CompactAppBar(std::move(options), body);
    bar_->setObjectName(QStringLiteral("mobileOrdersBar"));
    // The scope's search stays in the field across the switch from the wide shell.
    bar_->controller()->setText(bloc.state().scope().search);
    if (!bloc.state().scope().search.isEmpty()) {
        bar_->openSearch();
        bar_->finishTransition();
    }
    column->addWidget(bar_);

    content_ = new QWidget(body);
    auto* inner = new QVBoxLayout(content_);
    inner->setSpacing(0);
    datasets_ = new CompactDatasetTabs(bloc, content_);
    inner->addWidget(datasets_);
    statuses_ = new CompactStatusBadges(bloc, content_);
    inner->addWidget(statuses_);
    inner->addWidget(new OrdersResultCount(bloc, QMargins(4, 4, 0, 6), content_));
    list_ = new MobileOrdersList(bloc, deps_, content_);
    inner->addWidget(list_, 1);
    column->addWidget(content_, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AppGradientBackground(body, AppGradientBackground::Kind::page, {}, this));
    connect(&bloc, &BlocBase::stateChanged, this, [this] { onState(); });
    ThemeFollower::install(this, [this] { retranslate(); });
}

// The constructor leaves the title empty and the content's margins unset; both are filled in here,
// again on each ThemeFollower callback.
void OrdersMobileShell::retranslate() {
    title_->setText(ctx::tr2(this, QStringLiteral("Orders"), QStringLiteral("الطلبات")));
    const QMarginsF pad = HorizontalPadding(this).getHorizontalPadding(15);
    content_->layout()->setContentsMargins(int(pad.left()), int(pad.top()), int(pad.right()), int(pad.bottom()));
}

void OrdersMobileShell::onState() {
    if (!bloc_) return;
    const OrdersState& s = bloc_->state();
    // Returning for the same dataset leaves the field alone while the user types; writing the
    // state's text back then could undo letters the state does not have yet.
    if (s.activeDataset == dataset_) return;
    dataset_ = s.activeDataset;
    // The field takes the new scope's text, sending nothing.
    const QString text = s.scope().search;
    bar_->controller()->setText(text);
    // A scope with a search opens the field so that the active text is visible. A scope without
    // one leaves the field as it is, open or closed.
    if (!text.isEmpty() && !bar_->isSearchOpen()) bar_->openSearch();
}

void OrdersMobileShell::onSearch(const QString& text) {
    if (!bloc_) return;
    // The field showing the scope's own text (after a dataset switch) asks nothing.
    if (text == bloc_->state().scope().search) return;
    // The text goes out as typed, untrimmed, and the state that results comes back to the list
    // through its own onState().
    bloc_->add(SearchOrders{text});
}
