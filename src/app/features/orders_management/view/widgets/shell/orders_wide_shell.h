#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "features/orders_management/view/state/orders_enums.h"
#include "features/orders_management/view/widgets/shell/orders_shell_deps.h"

class AppWideFooter;
class OrdersSplit;
class OrdersStatusTabs;
class OrdersTitleBar;
class QStackedWidget;
class QVBoxLayout;
class WideAppBar;

// The orders page from 920 wide: the app bar, the title bar, the status tabs (an empty space in
// the kitchen view), the active view and the footer (Reload: LoadConfig then LoadTab refreshing;
// "Orders": ClearSelection).
class OrdersWideShell : public QWidget {
public:
    explicit OrdersWideShell(OrdersShellDeps deps, QWidget* parent = nullptr);

    WideAppBar* appBar() const { return appBar_; }
    OrdersTitleBar* titleBar() const { return titleBar_; }
    OrdersStatusTabs* statusTabs() const { return tabs_; }
    bool tabsShown() const;
    OrdersSplit* split() const { return split_; }
    AppWideFooter* footer() const { return footer_; }
    void reload();

private:
    void buildFooter();
    void followView();

    OrdersShellDeps deps_;
    QVBoxLayout* column_;
    WideAppBar* appBar_;
    OrdersTitleBar* titleBar_;
    QStackedWidget* tabsSlot_;
    OrdersStatusTabs* tabs_;
    OrdersSplit* split_;
    AppWideFooter* footer_ = nullptr;
    std::optional<OrderView> view_;
    QString footerLanguage_;
};
