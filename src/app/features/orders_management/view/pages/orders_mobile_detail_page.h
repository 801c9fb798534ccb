#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/orders_management/view/state/orders_state.h"
#include "features/orders_management/view/widgets/detail/detail_items_section.h"
#include "features/orders_management/view/widgets/detail/orders_detail_pane.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

class DetailItemsSection;
class KitText;
class ModalRoute;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace orders_mobile {

// The two tabs of the narrow detail: "Order Information" and "Order Items". The indicator spans
// the whole tab; the selected label is in the primary colour.
class MobileDetailTabBar : public QWidget {
public:
    explicit MobileDetailTabBar(std::function<void(int)> onSelect, QWidget* parent = nullptr);
    void setCurrent(int index);
    int current() const { return current_; }
    QWidget* tab(int index) const { return tabs_[index]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyle();

    std::function<void(int)> onSelect_;
    QWidget* tabs_[2] = {};
    KitText* labels_[2] = {};
    int current_ = 0;
};

// The information tab: the availability hint while editing, then the order's sections.
class InfoTab : public QWidget {
public:
    InfoTab(OrderPtr order, std::optional<OrderStatusDef> statusDef, std::optional<OrderConfigEntity> config, bool editing,
            const OrdersDetailPaneDeps& deps, QWidget* parent = nullptr);
    QList<QWidget*> sections() const { return sections_; }
    bool showsHint() const { return hint_ != nullptr; }

private:
    QList<QWidget*> sections_;
    QWidget* hint_ = nullptr;
};

// The items tab: the order's items, with check boxes and quantities while editing.
class ItemsTab : public QWidget {
public:
    ItemsTab(OrderPtr order, bool editing, DetailItemsSection::OnChanged onChanged, std::function<void()> onRevert,
             QWidget* parent = nullptr);
    DetailItemsSection* items() const { return items_; }

private:
    DetailItemsSection* items_;
};

// The bar of action buttons across the bottom: one full width, two in halves, more in a centred
// wrap. It rebuilds on a new order or editing flag, and on a change of the scope's flow. Without
// buttons it takes no space.
class CompactActionBar : public QWidget {
public:
    CompactActionBar(OrderActionDeps deps, QWidget* parent = nullptr);

    // No order: no buttons (a read-only copy).
    void setOrder(OrderPtr order, bool editing, std::function<void()> onCheckAvailability);
    const QList<QWidget*>& buttons() const { return buttons_; }
    int buildCount() const { return buildCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    OrderActionDeps deps_;
    OrderPtr order_;
    bool editing_ = false;
    std::function<void()> onCheck_;
    OperationFlow flow_;
    QList<QWidget*> buttons_;
    QWidget* holder_ = nullptr;
    int buildCount_ = 0;
};

// One order in the narrow detail: the compact bar with the print and document icons, the tab
// bar over the two tabs, and the action bar. It keeps the availability check's editing and
// selection while it shows one order (by kind and id). A read-only copy has no action bar and
// no print icon.
class MobileDetailScaffold : public QWidget {
public:
    static constexpr int kSwipeDistance = 60;

    MobileDetailScaffold(OrderPtr order, std::optional<OrderConfigEntity> config, bool readOnly, OrdersDetailPaneDeps deps,
                         std::function<void()> onBack, QWidget* parent = nullptr);

    void setOrder(OrderPtr order, std::optional<OrderConfigEntity> config, bool readOnly);
    const OrderPtr& order() const { return order_; }
    bool isEditing() const { return editing_; }
    bool isReadOnly() const { return readOnly_; }
    bool isPrinting() const { return printing_; }
    const QList<ItemAvailability>& selections() const { return selections_; }
    int currentTab() const;
    void showTab(int index);
    // The check-availability press: start editing on the Items tab, or confirm and stop.
    void checkAvailability();

    MobileDetailTabBar* tabBar() const { return tabBar_; }
    InfoTab* infoTab() const { return info_; }
    ItemsTab* itemsTab() const { return items_; }
    CompactActionBar* actionBar() const { return actionBar_; }
    AppToolbarIconButton* printButton() const { return print_; }
    AppToolbarIconButton* documentButton() const { return document_; }
    // Starts the ticket print; a press while one runs prints nothing.
    void printTicket();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void rebuildBar();
    void rebuildTabs();
    QCoro::Task<> runPrint();

    OrderPtr order_;
    std::optional<OrderConfigEntity> config_;
    bool readOnly_;
    OrdersDetailPaneDeps deps_;
    std::function<void()> onBack_;
    bool editing_ = false;
    bool printing_ = false;
    std::optional<QPoint> swipeFrom_;
    QList<ItemAvailability> selections_;
    QVBoxLayout* column_;
    QWidget* barSlot_;
    QPointer<QWidget> appBar_;
    QPointer<AppToolbarIconButton> print_;
    QPointer<AppToolbarIconButton> document_;
    MobileDetailTabBar* tabBar_;
    QStackedWidget* stack_;
    QPointer<InfoTab> info_;
    QPointer<ItemsTab> items_;
    CompactActionBar* actionBar_;
};

}  // namespace orders_mobile

// The narrow window's order detail, pushed over the orders page with the page's state holder.
// It shows the active scope's selected order (the last one shown while the selection no longer
// resolves, then read-only), reports each ended operation of the scope, and closes when the
// selection is cleared once it is the top route again.
class OrdersMobileDetailPage : public QWidget {
public:
    OrdersMobileDetailPage(QPointer<OrdersBloc> bloc, OrdersDetailPaneDeps deps, QWidget* parent = nullptr);

    // Pushes a page over the context's window; the route finishes when the page has closed.
    static QPointer<ModalRoute> push(QWidget* context, QPointer<OrdersBloc> bloc, OrdersDetailPaneDeps deps);

    orders_mobile::MobileDetailScaffold* scaffold() const { return scaffold_; }
    bool showsProgress() const { return progress_ != nullptr; }
    // Pops this page's route when it is the top one.
    void closePage();

private:
    void onState(const OrdersState& state);
    void render(const OrdersState& state);
    bool isOnTop() const;
    void closeWhenOnTop();

    QPointer<OrdersBloc> bloc_;
    OrdersDetailPaneDeps deps_;
    std::optional<int> selectedId_;
    OrderDataset dataset_ = OrderDataset::all;
    OperationFlow flow_;
    OrderPtr selected_;
    OrderPtr lastShown_;
    std::optional<OrderConfigEntity> config_;
    bool built_ = false;
    bool closePending_ = false;
    QPointer<ModalRoute> watched_;
    QVBoxLayout* column_;
    QPointer<orders_mobile::MobileDetailScaffold> scaffold_;
    QPointer<QWidget> progress_;
};
