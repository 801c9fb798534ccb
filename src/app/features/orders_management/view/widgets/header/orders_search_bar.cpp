#include "features/orders_management/view/widgets/header/orders_search_bar.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <utility>

#include "features/orders_management/view/state/orders_bloc.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_button_styles.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

constexpr int kBadgeOverhang = 6;
constexpr int kBadgeMin = 18;

}  // namespace

OrdersFilterButton::OrdersFilterButton(OrdersBloc& bloc, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), bloc_(&bloc) {
    setObjectName(QStringLiteral("ordersFilterButton"));
    auto* box = new QHBoxLayout(this);
    // Room for the badge beyond the button's corner.
    box->setContentsMargins(kBadgeOverhang, kBadgeOverhang, kBadgeOverhang, kBadgeOverhang);
    AppActionButton::Options options;
    options.icon = QStringLiteral("adjustments-horizontal");
    options.style = ButtonStyleFn([this](const QWidget* w) {
        const bool active = count_ > 0;
        ButtonStyle style = AppButtonStyles::secondary(w, std::nullopt,
                                                       active ? std::optional<QColor>(ctx::colorScheme(w).primary) : std::nullopt);
        style.minHeight = 43;
        style.padding = QMarginsF(14, 0, 14, 0);
        return style;
    });
    button_ = new AppActionButton(QString(), std::move(onTap), options, this);
    button_->setObjectName(QStringLiteral("ordersFilterAction"));
    box->addWidget(button_);
    badge_ = new KitText(QString(), TextRole::labelSmall, this);
    badge_->setObjectName(QStringLiteral("ordersFilterBadge"));
    badge_->setWeight(700);
    badge_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    badge_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onPrimary; });
    badge_->setAttribute(Qt::WA_StyledBackground);
    badge_->hide();
    connect(&bloc, &BlocBase::stateChanged, this, [this] {
        if (bloc_) render(bloc_->state());
    });
    ThemeFollower::install(this, [this] { retranslate(); });
    render(bloc.state());
}

bool OrdersFilterButton::badgeShown() const { return !badge_->isHidden(); }

void OrdersFilterButton::render(const OrdersState& state) {
    const int count = int(state.scope().filterValues.size());
    if (count == count_) return;
    count_ = count;
    badge_->setText(bidi::ltr(QString::number(count)));
    badge_->setVisible(count > 0);
    retranslate();
}

void OrdersFilterButton::retranslate() {
    button_->setLabel(ctx::tr2(this, QStringLiteral("Filter"), QStringLiteral("تصفية")));
    const ColorScheme& scheme = ctx::colorScheme(this);
    badge_->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;").arg(scheme.primary.name()).arg(kBadgeMin / 2));
    button_->update();
    placeBadge();
}

void OrdersFilterButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBadge();
}

void OrdersFilterButton::placeBadge() {
    const QSize text = badge_->sizeHint();
    const int height = std::max(kBadgeMin, text.height());
    const int width = std::max({kBadgeMin, height, text.width() + 10});
    // The top-end corner of the button, the badge's centre 6 beyond each edge's inside.
    const QRect button = button_->geometry();
    const int x = ctx::isRtl(this) ? button.left() - kBadgeOverhang : button.right() + 1 + kBadgeOverhang - width;
    badge_->setGeometry(x, button.top() - kBadgeOverhang, width, height);
    badge_->raise();
}

OrdersSearchBar::OrdersSearchBar(OrdersBloc& bloc, std::function<void()> onFilter, Clock* clock, QWidget* parent)
    : QWidget(parent), bloc_(&bloc) {
    setObjectName(QStringLiteral("ordersSearchBar"));
    const OrdersState& state = bloc.state();
    dataset_ = state.activeDataset;
    search_ = state.scope().search;
    controller_ = std::make_unique<TextController>(search_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    AppSearchBar::Options options;
    options.height = 43;
    options.debounce = std::chrono::milliseconds(400);
    options.clock = clock;
    options.onChanged = [this](const QString& text) {
        if (std::exchange(dropPending_, false)) return;
        send(text);
    };
    options.onSubmitted = [this](const QString& text) {
        dropPending_ = false;
        send(text);
    };
    bar_ = new AppSearchBar(controller_.get(), std::move(options), this);
    bar_->setObjectName(QStringLiteral("ordersSearchField"));
    connect(bar_->field(), &QLineEdit::textEdited, this, [this] { dropPending_ = false; });
    row->addWidget(bar_, 1);
    filter_ = new OrdersFilterButton(bloc, std::move(onFilter), this);
    row->addWidget(filter_);
    connect(&bloc, &BlocBase::stateChanged, this, [this] {
        if (bloc_) render(bloc_->state());
    });
    ThemeFollower::install(this, [this] { retranslate(); });
}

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
        search_ = search;
        // Text typed under the other dataset is never sent to this one.
        dropPending_ = bar_->hasPendingReport();
        controller_->setText(search);
        return;
    }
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
