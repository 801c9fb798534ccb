#include "features/orders_management/view/pages/orders_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/state/scope.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/utils/order_format.h"
#include "features/orders_management/view/widgets/list/order_card_delegate.h"
#include "features/orders_management/view/widgets/list/order_card_skeleton.h"
#include "features/orders_management/view/widgets/list/orders_list_model.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

constexpr int kSkeletons = 3;

}  // namespace

OrdersPage::OrdersPage(OrdersPageServices services, std::optional<QString> initialQuery,
                       std::optional<OrderResponseEntity> seed, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("ordersPage"));
    Scope::provide<OrdersBloc>(this, services_.bloc.get());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    back_ = new QPushButton(this);
    back_->setObjectName(QStringLiteral("ordersBack"));
    back_->setFlat(true);
    connect(back_, &QPushButton::clicked, this, [this] {
        if (services_.goBack) services_.goBack();
    });
    titleRow->addWidget(back_);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("ordersTitle"));
    titleRow->addWidget(title_, 1);
    column->addLayout(titleRow);

    tabsRow_ = new QHBoxLayout;
    tabsRow_->setSpacing(8);
    tabsRow_->addStretch(1);
    column->addLayout(tabsRow_);

    stack_ = new QStackedWidget(this);
    auto* placeholders = new QWidget(stack_);
    auto* skeletons = new QVBoxLayout(placeholders);
    skeletons->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kSkeletons; ++i) skeletons->addWidget(new OrderCardSkeleton(false, placeholders));
    skeletons->addStretch(1);
    stack_->addWidget(placeholders);

    list_ = new QListView(stack_);
    list_->setObjectName(QStringLiteral("ordersList"));
    list_->setFrameShape(QFrame::NoFrame);
    model_ = new OrdersListModel(list_);
    list_->setModel(model_);
    delegate_ = new OrderCardDelegate(*services_.ticker, std::nullopt, list_);
    delegate_->attach(list_);
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.row() < 0 || index.row() >= model_->orders().size()) return;
        services_.bloc->add(SelectOrder{model_->orders().at(index.row())});
    });
    stack_->addWidget(list_);

    message_ = new QLabel(stack_);
    message_->setObjectName(QStringLiteral("ordersMessage"));
    message_->setTextFormat(Qt::PlainText);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    stack_->addWidget(message_);
    column->addWidget(stack_, 1);

    connect(services_.bloc.get(), &BlocBase::stateChanged, this, [this] { onState(); });
    ThemeFollower::install(this, [this] { retranslate(); });
    sendFirstEvents(std::move(initialQuery), std::move(seed));
    onState();
}

OrdersPage::~OrdersPage() {
    // The holder lives exactly as long as the visit.
    if (services_.bloc) services_.bloc->close();
}

void OrdersPage::sendFirstEvents(std::optional<QString> initialQuery, std::optional<OrderResponseEntity> seed) {
    OrdersBloc& bloc = *services_.bloc;
    bloc.add(LoadConfig{});
    const QString query = initialQuery.value_or(QString()).trimmed();
    if (query.isEmpty()) bloc.add(LoadTab{});
    else if (seed) bloc.add(SeedSearched{query, std::move(*seed)});
    else bloc.add(SearchOrders{query});
}

int OrdersPage::shownPane() const { return stack_->currentIndex(); }

void OrdersPage::retranslate() {
    title_->setText(ctx::tr2(this, QStringLiteral("Orders"), QStringLiteral("الطلبات")));
    back_->setText(ctx::isRtl(this) ? QStringLiteral("→") : QStringLiteral("←"));
    back_->setToolTip(ctx::tr2(this, QStringLiteral("Back"), QStringLiteral("رجوع")));
    title_->setFont(ctx::font(this, TextRole::titleLarge, QFont::DemiBold));
    const ColorScheme& scheme = ctx::colorScheme(this);
    QPalette text = title_->palette();
    text.setColor(QPalette::WindowText, scheme.onSurface);
    title_->setPalette(text);
    back_->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: none; padding: 6px 10px; }")
                             .arg(scheme.onSurface.name()));
    QPalette muted = message_->palette();
    muted.setColor(QPalette::WindowText, scheme.onSurfaceVariant);
    message_->setPalette(muted);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    rebuildTabs();
    showList();
}

void OrdersPage::rebuildTabs() {
    const OrdersState& state = services_.bloc->state();
    const QList<OrderTabDef> defs = tabDefsFor(state.config, state.activeDataset);
    QStringList keys;
    for (const OrderTabDef& def : defs) keys.append(def.key);
    if (keys != tabKeys_) {
        for (QPushButton* button : std::as_const(tabButtons_)) button->deleteLater();
        tabButtons_.clear();
        tabKeys_ = keys;
        for (const QString& key : std::as_const(keys)) {
            auto* button = new QPushButton(this);
            button->setObjectName(QStringLiteral("ordersTab_") + key);
            button->setCheckable(true);
            button->setCursor(Qt::PointingHandCursor);
            connect(button, &QPushButton::clicked, this, [this, key] {
                if (services_.bloc->state().scope().activeTab != key) services_.bloc->add(SelectTab{key});
                styleTabs();
            });
            tabsRow_->insertWidget(tabsRow_->count() - 1, button);
            tabButtons_.append(button);
        }
    }
    const bool arabic = ctx::isAr(this);
    const DatasetScope& scope = state.scope();
    for (int i = 0; i < defs.size(); ++i) {
        QString label = order_format::orderTabLabel(arabic, defs.at(i));
        if (const int count = scope.counts.value(defs.at(i).key); count > 0)
            label += QLatin1Char(' ') + bidi::ltr(QString::number(count));
        tabButtons_.at(i)->setText(label);
    }
    styleTabs();
}

void OrdersPage::styleTabs() {
    const QString active = services_.bloc->state().scope().activeTab;
    const ColorScheme& scheme = ctx::colorScheme(this);
    for (int i = 0; i < tabButtons_.size(); ++i) {
        QPushButton* button = tabButtons_.at(i);
        const bool selected = tabKeys_.at(i) == active;  // a tab no button shows selects none
        button->setChecked(selected);
        const QColor back = selected ? scheme.primary : scheme.surfaceContainerHigh;
        const QColor fore = selected ? scheme.onPrimary : scheme.onSurface;
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 16px;"
                                             " padding: 6px 14px; }")
                                  .arg(back.name(), fore.name()));
    }
}

void OrdersPage::onState() {
    rebuildTabs();
    showList();
}

void OrdersPage::showList() {
    const DatasetScope& scope = services_.bloc->state().scope();
    const OrderList list = scope.currentList();
    model_->setOrders(list.itemsOrEmpty());
    if (scope.selectedOrderId && scope.selectedOrderType)
        model_->setSelected(OrderKey{*scope.selectedOrderId, *scope.selectedOrderType});
    else
        model_->setSelected(std::nullopt);
    if (const auto* error = list.asError()) {
        message_->setText(ctx::isAr(this) ? error->failure.ar : error->failure.en);
        stack_->setCurrentIndex(2);
    } else if (!list.isLoaded()) {
        stack_->setCurrentIndex(0);
    } else if (model_->orders().isEmpty()) {
        message_->setText(ctx::tr2(this, QStringLiteral("No orders found"), QStringLiteral("لا توجد طلبات")));
        stack_->setCurrentIndex(2);
    } else {
        stack_->setCurrentIndex(1);
    }
}
