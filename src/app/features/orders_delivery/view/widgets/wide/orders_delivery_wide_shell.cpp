/*
 * Assembles the wide delivery page and wires its buttons to the page. The tabs and the list pane
 * both get the page's bloc and follow its state themselves, so the shell passes no state between
 * them. Actions leave through the functions in the page's services, through its refresh(), or
 * through a modal that works on the bloc. The constructor builds the fixed parts, while
 * retranslate() supplies the button texts and makes the footer anew each time it runs.
 */
#include "features/orders_delivery/view/widgets/wide/orders_delivery_wide_shell.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "features/orders_delivery/view/pages/orders_delivery_page.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/widgets/overlays/partial_order_assign.h"
#include "features/orders_delivery/view/widgets/wide/delivery_list_pane.h"
#include "features/orders_delivery/view/widgets/wide/delivery_status_tabs.h"
#include "ui_kit/layout/desktop_split_view.h"
#include "ui_kit/layout/horizontal_spacing.h"
#include "ui_kit/widgets/app_bar/vanto_icon_button.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_page_header.h"
#include "ui_kit/widgets/footers/app_wide_footer.h"
#include "ui_kit/widgets/footers/footer_btn.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

// page must not be null, as its bloc and services are read at once. With no parent given, the page
// becomes the parent and so owns the shell.
OrdersDeliveryWideShell::OrdersDeliveryWideShell(OrdersDeliveryPage* page, QWidget* parent)
    : QWidget(parent ? parent : page), page_(page) {
    setObjectName(QStringLiteral("ordersDeliveryWideShell"));
    OrdersDeliveryBloc& bloc = page->bloc();
    const OrdersDeliveryPageServices& services = page->services();
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    WideAppBar::Options bar;
    bar.searchLayout = true;
    bar.logoVariant = WideAppBarLogoVariant::tenant;
    bar.showBack = true;
    // Callbacks given to other widgets hold the page weakly. goLanding may also be unset, so both
    // are tested at the moment of the tap.
    QPointer<OrdersDeliveryPage> guard(page);
    bar.onBack = [guard] {
        if (guard && guard->services().goLanding) guard->services().goLanding();
    };
    bar.showLanguageButton = true;
    bar.showThemeButton = true;
    bar.showSettings = true;
    bar.showNotifications = false;
    appBar_ = new WideAppBar(std::move(bar), this);
    appBar_->setObjectName(QStringLiteral("deliveryAppBar"));
    column_->addWidget(appBar_);

    auto* body = new QWidget(this);
    auto* bodyColumn = new QVBoxLayout(body);
    // The side margins are worked out once, from the page's device class. The layout takes whole
    // numbers, so a fraction is cut off: 24.5 becomes 24.
    const QMarginsF side = HorizontalSpacing::forDevice(deviceClassWith(page));
    bodyColumn->setContentsMargins(int(side.left()), 12, int(side.right()), 0);
    bodyColumn->setSpacing(8);
    AppPageHeader::Options header;
    header.titleEn = QStringLiteral("Order Delivery");
    header.titleAr = QStringLiteral("توصيل الطلبات");
    header.accentTail = true;
    title_ = new AppPageHeader(std::move(header), body);
    title_->setObjectName(QStringLiteral("deliveryTitle"));
    // The three buttons get their tooltips and accessible names in retranslate(), so that these
    // follow the language.
    scan_ = WideAppBar::buildIconButton(QStringLiteral("scan"), [this] { openScan(); }, QString());
    scan_->setObjectName(QStringLiteral("deliveryScanButton"));
    subOrder_ = WideAppBar::buildIconButton(QStringLiteral("package"), [this] { openSubOrder(); }, QString());
    subOrder_->setObjectName(QStringLiteral("deliverySubOrderButton"));
    wallet_ = WideAppBar::buildIconButton(QStringLiteral("wallet"), [this] { openWallet(); }, QString());
    wallet_->setObjectName(QStringLiteral("deliveryWalletButton"));
    for (VantoIconButton* b : {scan_, subOrder_, wallet_}) title_->addAction(b);
    bodyColumn->addWidget(title_);

    tabs_ = new DeliveryStatusTabs(bloc, body);
    bodyColumn->addWidget(tabs_);

    OrdersListView::Options list;
    list.desktop = true;
    list.clock = services.clock;
    // A retry from the list runs the same refresh() as the footer's reload.
    list.onRetry = [guard] {
        if (guard) guard->refresh();
    };
    listPane_ = new DeliveryListPane(bloc, std::move(list));
    // Without a factory an empty widget fills the right side, so the split still has two panes. A
    // factory that is set must return a widget, because detail_ is used on the next line.
    detail_ = services.makeDetailPane ? services.makeDetailPane(nullptr) : new QWidget;
    // A name the pane already has is kept; only a nameless one gets the default.
    detail_->setObjectName(detail_->objectName().isEmpty() ? QStringLiteral("deliveryDetailPane") : detail_->objectName());
    DesktopSplitView::Config split;
    split.left = listPane_;
    split.right = detail_;
    split.leftFlex = 3;
    split.rightFlex = 4;
    split.leftPadding = QMarginsF(0, 8, 0, 8);
    split_ = new DesktopSplitView(split, body);
    split_->setObjectName(QStringLiteral("deliverySplit"));
    // Only the split has a stretch factor here, so spare height goes to the list and detail panes
    // rather than to the title or tabs.
    bodyColumn->addWidget(split_, 1);
    column_->addWidget(body, 1);

    ThemeFollower::install(this, [this] { retranslate(); });
    // Comes last, so that the tabs and the list pane are already connected to the bloc when the
    // load changes its state.
    bloc.add(DeliveryListActiveOrders{});
}

void OrdersDeliveryWideShell::retranslate() {
    // The accessible name is read back from the tooltip, which keeps the two the same in either
    // language.
    const auto name = [this](VantoIconButton* button, const char* en, const QString& ar) {
        button->setToolTip(ctx::tr2(this, QString::fromUtf8(en), ar));
        button->setAccessibleName(button->toolTip());
    };
    name(scan_, "Scan Order", QStringLiteral("امسح الطلب"));
    name(subOrder_, "Sub-Order", QStringLiteral("طلب فرعي"));
    name(wallet_, "Wallet balance", QStringLiteral("رصيد المحفظة"));
    // The footer holds its label: a new language makes a new one.

    QPointer<OrdersDeliveryPage> guard(page_);
    // The wallet callback may use this directly, because the footer is a child of the shell; the
    // reload callback reaches for the page and guards it.
    auto* footer = new AppWideFooter([guard] { if (guard) guard->refresh(); }, [this] { openWallet(); },
                                     ctx::tr2(this, QStringLiteral("Wallet balance"), QStringLiteral("رصيد المحفظة")), this);
    footer->setObjectName(QStringLiteral("deliveryFooter"));
    footer->actionButton()->setGlyph(QStringLiteral("wallet"));
    // The first run appends the footer at the end of the column. Later runs put the new one in the
    // old one's place, and the old one is deleted once control is back in the event loop.
    if (footer_) {
        column_->replaceWidget(footer_, footer);
        footer_->deleteLater();
    } else {
        column_->addWidget(footer);
    }
    // Assigned last, since the branch above still needs the pointer to the old footer.
    footer_ = footer;
}

// The service is optional: when it is unset, the button does nothing.
void OrdersDeliveryWideShell::openScan() {
    if (page_->services().openScan) page_->services().openScan(false);
}

// Needs no service, unlike the scan and the wallet: the modal opens over the shell and gets the
// page's bloc directly.
void OrdersDeliveryWideShell::openSubOrder() { PartialOrderAssignModal::show(this, page_->bloc()); }

// Shared by the wallet button in the title bar and the footer's action, so both open the same
// thing, or nothing when the service is unset.
void OrdersDeliveryWideShell::openWallet() {
    if (page_->services().openWallet) page_->services().openWallet();
}

}  // namespace delivery
