#pragma once

#include <QWidget>
#include <utility>

class AppPageHeader;
class AppWideFooter;
class DesktopSplitView;
class QVBoxLayout;
class VantoIconButton;
class WideAppBar;

namespace delivery {

class DeliveryListPane;
class DeliveryStatusTabs;
class OrdersDeliveryPage;

// The wide delivery list: the app bar, the title bar (the title; scan, sub-order and wallet),
// the status tabs, the list pane beside the detail pane (3 : 4) and the footer with "Reload" and
// "Wallet balance". It asks for the list once when made.
class OrdersDeliveryWideShell : public QWidget {
public:
    explicit OrdersDeliveryWideShell(OrdersDeliveryPage* page, QWidget* parent = nullptr);

    WideAppBar* appBar() const { return appBar_; }
    AppPageHeader* title() const { return title_; }
    VantoIconButton* scanButton() const { return scan_; }
    VantoIconButton* subOrderButton() const { return subOrder_; }
    VantoIconButton* walletButton() const { return wallet_; }
    DeliveryStatusTabs* tabs() const { return tabs_; }
    DesktopSplitView* split() const { return split_; }
    DeliveryListPane* listPane() const { return listPane_; }
    QWidget* detailPane() const { return detail_; }
    AppWideFooter* footer() const { return footer_; }

    void openScan();
    void openSubOrder();
    void openWallet();

private:
    void retranslate();

    OrdersDeliveryPage* page_;
    QVBoxLayout* column_ = nullptr;
    WideAppBar* appBar_ = nullptr;
    AppPageHeader* title_ = nullptr;
    VantoIconButton* scan_ = nullptr;
    VantoIconButton* subOrder_ = nullptr;
    VantoIconButton* wallet_ = nullptr;
    DeliveryStatusTabs* tabs_ = nullptr;
    DesktopSplitView* split_ = nullptr;
    DeliveryListPane* listPane_ = nullptr;
    QWidget* detail_ = nullptr;
    AppWideFooter* footer_ = nullptr;
};

}  // namespace delivery
