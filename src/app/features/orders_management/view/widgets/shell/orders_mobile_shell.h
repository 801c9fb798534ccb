#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "features/orders_management/view/state/orders_state.h"
#include "features/orders_management/view/widgets/detail/orders_detail_pane.h"
#include "features/orders_management/view/widgets/list/orders_list_model.h"

class AppCountBadge;
class AppPullToRefresh;
class AppSpinner;
class Clock;
class ClockTimer;
class CompactAppBar;
class KitText;
class ModalRoute;
class OrderCardDelegate;
class OrdersBloc;
class QHBoxLayout;
class QListView;
class QScrollArea;
class QStackedWidget;

// What the mobile shell is handed besides its state holder.
struct OrdersMobileShellDeps {
    // What the detail page reaches (its action buttons and the flag ticker).
    OrdersDetailPaneDeps detail;
    // The load-more throttle and the refresh wait.
    Clock* clock = nullptr;
    std::function<void()> goBack;
    // Opens the filter sheet in its compact form.
    std::function<void(QWidget* context)> openFilter;
};

namespace orders_mobile {

// One dataset tab: its label and count; the active one in the primary colour over a 2-high bar.
class DatasetTab : public QWidget {
public:
    DatasetTab(OrderDataset dataset, bool selected, int count, std::function<void()> onPress, QWidget* parent = nullptr);
    OrderDataset dataset() const { return dataset_; }
    bool isSelected() const { return selected_; }
    KitText* label() const { return label_; }
    AppCountBadge* badge() const { return badge_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The label shrinks (down to 9 px) to keep its whole text on one line.
    void fitLabel();
    OrderDataset dataset_;
    bool selected_;
    std::function<void()> onPress_;
    KitText* label_;
    AppCountBadge* badge_;
};

// The row of the three datasets with their counts; a press on another one selects it.
class CompactDatasetTabs : public QWidget {
public:
    explicit CompactDatasetTabs(OrdersBloc& bloc, QWidget* parent = nullptr);
    QList<DatasetTab*> tabs() const { return tabs_; }
    int buildCount() const { return buildCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onState();
    void rebuild();

    QPointer<OrdersBloc> bloc_;
    QList<int> shownKey_;
    QList<DatasetTab*> tabs_;
    QHBoxLayout* row_;
    int buildCount_ = 0;
};

// The status chips of the active dataset with their counts ("Pending:3"), or five placeholders
// while the configuration first loads.
class CompactStatusBadges : public QWidget {
public:
    explicit CompactStatusBadges(OrdersBloc& bloc, QWidget* parent = nullptr);
    // The chips' labels in order; empty while the placeholders show.
    QStringList labels() const;
    bool showsPlaceholders() const { return placeholders_; }
    QWidget* chip(const QString& key) const;
    int buildCount() const { return buildCount_; }

private:
    struct Key {
        OrderDataset dataset;
        QString tab;
        std::optional<OrderConfigEntity> config;
        SchemaStatus status;
        TabCounts counts;
        bool operator==(const Key&) const = default;
    };
    void onState();
    void rebuild();

    QPointer<OrdersBloc> bloc_;
    std::optional<Key> shown_;
    QScrollArea* scroll_;
    QWidget* row_ = nullptr;
    QStringList keys_;
    QList<QWidget*> chips_;
    bool placeholders_ = false;
    int buildCount_ = 0;
};

// The rows of the mobile list: the day-grouped cards without a divider above the first day and,
// while more load, one spinner row at the end.
class MobileOrdersModel : public OrdersListModel {
public:
    static constexpr int kSpinnerRole = Qt::UserRole + 7;

    explicit MobileOrdersModel(QObject* parent = nullptr);
    void setOrders(const QList<OrderPtr>& orders, bool loadingMore, bool arabic, const QDateTime& now);
    bool hasSpinnerRow() const { return loadingMore_; }
    // The grouping, its first divider left out.
    static QList<OrderListEntry> entriesFor(const QList<OrderPtr>& orders, bool arabic, const QDateTime& now);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void setLoadingMore(bool loadingMore);
    bool loadingMore_ = false;
};

// Paints the mobile rows: compact cards 20 apart and compact day dividers as the orders
// lists do; the spinner row is a widget of its own.
class MobileEntryDelegate : public QStyledItemDelegate {
public:
    MobileEntryDelegate(OrderFlagTicker& ticker, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    OrderCardDelegate* cards_;
};

// The loaded orders as one scrolling list: pulled past the top it asks for a refresh; within 320
// of the end it asks for the next page, at most once in 800 ms.
class MobileScrollableList : public QWidget {
public:
    static constexpr int kEndDistance = 320;
    static constexpr std::chrono::milliseconds kThrottle{800};
    static constexpr int kPullDistance = 64;

    MobileScrollableList(OrdersBloc& bloc, Clock& clock, OrderFlagTicker& ticker, std::function<void()> onRefresh,
                         std::function<void(OrderPtr)> onTap, QWidget* parent = nullptr);
    void setOrders(const QList<OrderPtr>& orders, bool loadingMore);
    QListView* view() const { return view_; }
    MobileOrdersModel* model() const { return model_; }
    // Checks the position as a scroll movement does.
    void checkEnd();

private:
    void tapped(const QModelIndex& index);

    QPointer<OrdersBloc> bloc_;
    Clock& clock_;
    std::function<void(OrderPtr)> onTap_;
    QListView* view_;
    MobileOrdersModel* model_;
    MobileEntryDelegate* delegate_;
    AppPullToRefresh* pull_;
    std::optional<std::chrono::milliseconds> lastLoadMore_;
    QPoint pressAt_;
    bool dragged_ = false;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The current list of the active scope: placeholders, error, empty, or the scrolling list. It
// opens the detail page for a tapped order (one page at a time) and clears the selection when
// the page closes.
class MobileOrdersList : public QWidget {
public:
    static constexpr std::chrono::milliseconds kRefreshWait{8000};

    MobileOrdersList(OrdersBloc& bloc, OrdersMobileShellDeps deps, QWidget* parent = nullptr);
    ~MobileOrdersList() override;

    // 0 placeholders, 1 error, 2 empty, 3 the list.
    int shownPane() const;
    MobileScrollableList* list() const { return list_; }
    bool isRefreshing() const { return refreshing_; }
    bool isPageOpen() const { return pageOpen_; }
    QPointer<ModalRoute> pageRoute() const { return route_; }
    // The empty or error view's text.
    QString messageText() const;
    // The pull's refresh.
    void refresh();
    // A tap on an order's card.
    void open(OrderPtr order);

private:
    void onState();
    void endRefresh();
    void showMessage(QWidget* view, int kind);

    QPointer<OrdersBloc> bloc_;
    OrdersMobileShellDeps deps_;
    std::optional<std::tuple<OrderDataset, QString, OrderList>> shown_;
    QStackedWidget* stack_;
    QWidget* placeholders_;
    QPointer<QWidget> message_;
    int messageKind_ = 0;  // 1 error, 2 empty
    QPointer<MobileScrollableList> list_;
    AppSpinner* indicator_;
    bool refreshing_ = false;
    bool sawLoading_ = false;
    std::unique_ptr<ClockTimer> refreshTimer_;
    bool pageOpen_ = false;
    QPointer<ModalRoute> route_;
};

}  // namespace orders_mobile

// The orders page below 920: the compact bar with search and filter, dataset tabs, status chips
// and the list of compact cards; a tapped order opens the detail page.
class OrdersMobileShell : public QWidget {
public:
    OrdersMobileShell(OrdersBloc& bloc, OrdersMobileShellDeps deps, QWidget* parent = nullptr);

    CompactAppBar* appBar() const { return bar_; }
    orders_mobile::CompactDatasetTabs* datasetTabs() const { return datasets_; }
    orders_mobile::CompactStatusBadges* statusBadges() const { return statuses_; }
    orders_mobile::MobileOrdersList* ordersList() const { return list_; }

private:
    void onState();
    void onSearch(const QString& text);
    void retranslate();

    QPointer<OrdersBloc> bloc_;
    OrdersMobileShellDeps deps_;
    OrderDataset dataset_;
    CompactAppBar* bar_;
    KitText* title_;
    QWidget* content_;
    orders_mobile::CompactDatasetTabs* datasets_;
    orders_mobile::CompactStatusBadges* statuses_;
    orders_mobile::MobileOrdersList* list_;
};
