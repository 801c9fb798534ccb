/*
 * Stacks the wide orders page in one column and keeps two parts in step with the outside: the tabs
 * slot with the bloc's view, and the footer with the language. The constructor dereferences the
 * bloc, so it must be set by then; later calls test it first. Reloading and clearing the selection
 * go out as bloc events.
 */
#include "features/orders_management/view/widgets/shell/orders_wide_shell.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/widgets/header/orders_status_tabs.h"
#include "features/orders_management/view/widgets/header/orders_title_bar.h"
#include "features/orders_management/view/widgets/shell/orders_split.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/footers/app_wide_footer.h"
#include "ui_kit/widgets/theme_follower.h"

OrdersWideShell::OrdersWideShell(OrdersShellDeps deps, QWidget* parent) : QWidget(parent), deps_(std::move(deps)) {
    setObjectName(QStringLiteral("ordersWideShell"));
    OrdersBloc& bloc = *deps_.bloc;
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    WideAppBar::Options bar;
    bar.showBack = true;
    bar.onBack = [back = deps_.goBack] {
        if (back) back();
    };
    bar.logoVariant = WideAppBarLogoVariant::tenant;
    appBar_ = new WideAppBar(std::move(bar), this);
    column_->addWidget(appBar_);
    titleBar_ = new OrdersTitleBar(bloc, this);
    column_->addWidget(titleBar_);
    tabsSlot_ = new QStackedWidget(this);
    tabs_ = new OrdersStatusTabs(bloc, tabsSlot_);
    tabsSlot_->addWidget(tabs_);
    auto* none = new QWidget(tabsSlot_);
    none->setObjectName(QStringLiteral("ordersTabsNone"));
    tabsSlot_->addWidget(none);
    column_->addWidget(tabsSlot_);
    split_ = new OrdersSplit(deps_, this);
    column_->addWidget(split_, 1);
    // Connected once the slot and its pages exist, since followView uses them; the direct call
    // below takes in the state that is already there.
    connect(&bloc, &BlocBase::stateChanged, this, [this] { followView(); });
    followView();
    ThemeFollower::install(this, [this] { buildFooter(); });
}

void OrdersWideShell::followView() {
    if (!deps_.bloc) return;
    const OrderView view = deps_.bloc->state().scope().view;
    // view_ starts empty, so the first call goes through; later states with the same view stop
    // here.
    if (view_ == view) return;
    view_ = view;
    // The kitchen board has no tabs: an empty space stands in their place.
    const bool kitchen = view == OrderView::kitchen;
    tabsSlot_->setCurrentIndex(kitchen ? 1 : 0);
    // A stack's size hint takes in its hidden pages, so switching the page alone would keep the
    // tabs' height; the zero maximum closes the gap.
    tabsSlot_->setMaximumHeight(kitchen ? 0 : QWIDGETSIZE_MAX);
}

bool OrdersWideShell::tabsShown() const { return tabsSlot_->currentWidget() == tabs_ && tabsSlot_->maximumHeight() > 0; }

void OrdersWideShell::reload() {
    if (!deps_.bloc) return;
    deps_.bloc->add(LoadConfig{});
    deps_.bloc->add(LoadTab{std::nullopt, std::nullopt, true, false});
}

void OrdersWideShell::buildFooter() {
    // The footer takes its texts when made: made again for another language.
    const QString language = ctx::locale(this);
    // A theme change in the same language keeps the footer.
    if (footer_ && language == footerLanguage_) return;
    footerLanguage_ = language;
    if (footer_) {
        // removeWidget leaves the widget a visible child; it is hidden at once, as deleteLater
        // waits for the event loop.
        column_->removeWidget(footer_);
        footer_->hide();
        footer_->deleteLater();
    }
    QPointer<OrdersWideShell> self(this);
    footer_ = new AppWideFooter(
        [self] {
            if (self) self->reload();
        },
        [self] {
            if (self && self->deps_.bloc) self->deps_.bloc->add(ClearSelection{});
        },
        ctx::tr2(this, QStringLiteral("Orders"), QStringLiteral("الطلبات")), this);
    column_->addWidget(footer_);
}
