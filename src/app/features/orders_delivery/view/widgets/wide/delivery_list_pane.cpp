/*
 * Puts a search field, a filter button and an order count above the order list and keeps them in
 * step with one bloc. Input travels one way: typed text, a cleared field and chosen filters become
 * events added to the bloc. Its stateChanged signal then brings the new state back; the list
 * renders it and the count is taken from the rows the list shows. The bloc is held through
 * QPointer and tested before each later use, so signals and callbacks that come after its
 * destruction do nothing.
 */
#include "features/orders_delivery/view/widgets/wide/delivery_list_pane.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/constant/count_text.h"
#include "core/helpers/clock.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/widgets/overlays/order_filters_modal.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

DeliveryFilterButton::DeliveryFilterButton(OrdersDeliveryBloc& bloc, Form form, QWidget* parent)
    : AppFilterButton([this] { open(); }, form, parent), bloc_(&bloc) {
    setObjectName(QStringLiteral("deliveryFilterButton"));
    // Set once by hand, because the connection below only reports later changes.
    setActiveCount(bloc.state().filters.activeCount());
    connect(&bloc, &BlocBase::stateChanged, this, [this] {
        if (bloc_) setActiveCount(bloc_->state().filters.activeCount());
    });
}

void DeliveryFilterButton::open() {
    if (!bloc_) return;
    const OrdersDeliveryState& s = bloc_->state();
    OrderFiltersModal::Inputs inputs{s.filters, s.availableDestinations(), s.availableResponsibleLocations(), s.statuses};
    // The callback captures its own guarded pointer instead of this, so the chosen filters can
    // still reach the bloc if the button is gone by then.
    QPointer<OrdersDeliveryBloc> bloc = bloc_;
    OrderFiltersModal::show(this, std::move(inputs), [bloc](const OrderFilters& filters) {
        if (bloc) bloc->add(DeliveryApplyFilters{filters});
    });
}

int DeliveryListPane::countOf(const QList<BaseOrder>& rows) {
    int n = 0;
    // Two orders and a group of three sub-orders give 1 + 1 + 3 = 5; an empty group adds 0.
    for (const BaseOrder& row : rows) n += std::holds_alternative<Order>(row) ? 1 : int(std::get<SubGroup>(row).subOrders.size());
    return n;
}

DeliveryListPane::DeliveryListPane(OrdersDeliveryBloc& bloc, OrdersListView::Options listOptions, QWidget* parent)
    : QWidget(parent), bloc_(&bloc), text_(new TextController(QString(), this)) {
    setObjectName(QStringLiteral("deliveryListPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* searchRow = new QWidget(this);
    auto* row = new QHBoxLayout(searchRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    AppSearchBar::Options search;
    search.semanticLabel = QStringLiteral("Search by orderId or Customer name");
    search.debounce = std::chrono::milliseconds(400);
    search.height = 43;
    search.clock = listOptions.clock;
    QPointer<OrdersDeliveryBloc> holder(&bloc);
    search.onChanged = [holder](const QString& text) {
        // Trimming means that a field holding only spaces sends an empty query.
        if (holder) holder->add(DeliverySearchOrder{text.trimmed()});
    };
    search.onSubmitted = [holder](const QString& text) {
        if (holder) holder->add(DeliverySearchOrder{text.trimmed()});
    };
    search.onCleared = [holder] {
        if (holder) holder->add(DeliveryReturnLocalList{});
    };
    search_ = new AppSearchBar(text_, search, searchRow);
    search_->setObjectName(QStringLiteral("deliverySearch"));
    row->addWidget(search_, 1);
    filter_ = new DeliveryFilterButton(bloc, AppFilterButton::Form::labelled, searchRow);
    row->addWidget(filter_);
    column->addWidget(searchRow);
    column->addSpacing(8);

    count_ = new KitText(QString(), TextRole::labelLarge, this);
    count_->setObjectName(QStringLiteral("deliveryResultCount"));
    count_->setMaxLines(1);
    count_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    column->addWidget(count_);
    column->addSpacing(6);

    // The options are moved only here, after their clock was copied for the search bar; they must
    // not be read below this line.
    list_ = new OrdersListView(bloc, std::move(listOptions), this);
    column->addWidget(list_, 1);
    connect(&bloc, &BlocBase::stateChanged, this, [this] {
        if (bloc_) render(bloc_->state());
    });
    // Installed after search_, count_ and list_ exist, since retranslate() uses all three.
    ThemeFollower::install(this, [this] { retranslate(); });
    render(bloc.state());
}

DeliveryListPane::~DeliveryListPane() = default;

void DeliveryListPane::retranslate() {
    const QString label = ctx::tr2(this, QStringLiteral("Search by orderId or Customer name"),
                                   QStringLiteral("ابحث برقم الطلب أو اسم العميل"));
    search_->setToolTip(label);
    search_->field()->setAccessibleName(label);
    search_->field()->setPlaceholderText(AppSearchBar::standardHint(this));
    // The number may be unchanged while its wording is not. Forgetting it gets renderCount() past
    // its early return, so the text is made again in the new language.
    shownCount_.reset();
    renderCount();
}

void DeliveryListPane::render(const OrdersDeliveryState& state) {
    // The list goes first: renderCount() reads the rows it shows, and would otherwise count those
    // of the previous state.
    list_->render(state);
    renderCount();
}

void DeliveryListPane::renderCount() {
    const std::optional<QList<BaseOrder>>& rows = list_->shownRows();
    const std::optional<int> n = rows ? std::optional<int>(countOf(*rows)) : std::nullopt;
    // Skips the work only when the same number is already shown: 5 after 5 returns here. Without
    // rows both sides are nullopt, and the second test lets that case through, so the label is
    // cleared and hidden even the first time. An empty list is different: it counts 0 and the
    // label stays visible.
    if (n == shownCount_ && shownCount_) return;
    shownCount_ = n;
    count_->setText(n ? countText(*n, count_nouns::orders, ctx::isAr(this)) : QString());
    count_->setVisible(n.has_value());
}

}  // namespace delivery
