/*
 * Connects a search field and a filter button to the orders bloc in both directions. Text reported
 * by the field goes through send() as a SearchOrders event, while state changes come back through
 * render(), which decides whether the field may be refilled. The last dataset and search text seen
 * are remembered so that render() can tell a dataset switch from a new search. A one-shot flag,
 * dropPending_, covers the case where a delayed report is still waiting when the dataset changes.
 */
#include "features/orders_management/view/widgets/header/orders_search_bar.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <utility>

#include "features/orders_management/view/state/orders_bloc.h"
#include "ui_kit/widgets/buttons/app_filter_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/theme_follower.h"

AppFilterButton* ordersFilterButton(OrdersBloc& bloc, std::function<void()> onTap, QWidget* parent) {
    auto* button = new AppFilterButton(std::move(onTap), AppFilterButton::Form::labelled, parent);
    button->setObjectName(QStringLiteral("ordersFilterButton"));
    const auto count = [](const OrdersState& state) { return int(state.scope().filterValues.size()); };
    button->setActiveCount(count(bloc.state()));
    QPointer<OrdersBloc> source(&bloc);
    // The button is the context object, so the connection ends with it and the captured raw
    // pointer is not used afterwards.
    QObject::connect(&bloc, &BlocBase::stateChanged, button, [button, source, count] {
        if (source) button->setActiveCount(count(source->state()));
    });
    return button;
}

OrdersSearchBar::OrdersSearchBar(OrdersBloc& bloc, std::function<void()> onFilter, Clock* clock, QWidget* parent)
    : QWidget(parent), bloc_(&bloc) {
    setObjectName(QStringLiteral("ordersSearchBar"));
    const OrdersState& state = bloc.state();
    dataset_ = state.activeDataset;
    search_ = state.scope().search;
    // Created before the bar, which takes a plain pointer to it; this class keeps the ownership.
    controller_ = std::make_unique<TextController>(search_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    AppSearchBar::Options options;
    options.height = 43;
    options.debounce = std::chrono::milliseconds(400);
    options.clock = clock;
    options.onChanged = [this](const QString& text) {
        // Reads and clears the flag in one step, so exactly one report is dropped and the next one
        // is sent.
        if (std::exchange(dropPending_, false)) return;
        send(text);
    };
    options.onSubmitted = [this](const QString& text) {
        // A submit is a deliberate search, so it is sent even if a waiting report was marked to be
        // dropped.
        dropPending_ = false;
        send(text);
    };
    bar_ = new AppSearchBar(controller_.get(), std::move(options), this);
    bar_->setObjectName(QStringLiteral("ordersSearchField"));
    // QLineEdit emits textEdited for user edits only, not for setText(). Typing after a dataset
    // switch thus clears the flag, and the new text is reported normally.
    connect(bar_->field(), &QLineEdit::textEdited, this, [this] { dropPending_ = false; });
    row->addWidget(bar_, 1);
    filter_ = ordersFilterButton(bloc, std::move(onFilter), this);
    row->addWidget(filter_);
    connect(&bloc, &BlocBase::stateChanged, this, [this] {
        if (bloc_) render(bloc_->state());
    });
    ThemeFollower::install(this, [this] { retranslate(); });
}

// Defined here because the header only forward-declares TextController, and unique_ptr needs the
// complete type to delete it.
OrdersSearchBar::~OrdersSearchBar() = default;

void OrdersSearchBar::send(const QString& text) {
    if (!bloc_ || bloc_->isClosed()) return;
    bloc_->add(SearchOrders{text});
}

void OrdersSearchBar::render(const OrdersState& state) {
    const QString& search = state.scope().search;
    if (state.activeDataset != dataset_) {
        // Another dataset: its own text, sending nothing.
        dataset_ = state.activeDataset;
        // Updated along with dataset_, so the next state with the same text is not taken for a new
        // search.
        search_ = search;
        // Text typed under the other dataset is never sent to this one.
        dropPending_ = bar_->hasPendingReport();
        controller_->setText(search);
        return;
    }
    // The user's own search also comes back this way: after typing "12" the state's search becomes
    // "12", search_ takes it over, and the field, not being empty, is left as it is.
    if (search == search_) return;
    search_ = search;
    // A search from elsewhere fills an empty field; typed text is never overwritten.
    if (controller_->isEmpty() && !search.isEmpty()) controller_->setText(search);
}

void OrdersSearchBar::retranslate() {
    bar_->field()->setPlaceholderText(AppSearchBar::standardHint(this));
    bar_->field()->setAccessibleName(
        ctx::tr2(this, QStringLiteral("Search by order ID or customer name"), QStringLiteral("البحث برقم الطلب أو اسم العميل")));
}
