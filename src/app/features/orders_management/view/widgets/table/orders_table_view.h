#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "features/orders_management/view/state/orders_state.h"
#include "features/orders_management/view/widgets/detail/orders_detail_pane.h"
#include "ui_kit/widgets/table/grid_row.h"

class AppDataTableCard;
class CursorPageWindow;
class GridController;
class OrdersBloc;
class QHBoxLayout;
class QVariantAnimation;
class TextController;

// What the table view is handed: the detail pane's needs, the run's clock and the toolbar's
// filter button (made by the title bar's code).
struct OrdersTableDeps {
    OrdersDetailPaneDeps detail;
    Clock* clock = nullptr;
    std::function<QWidget*(QWidget* parent)> filterButton;
};

// The detail beside the table: closed it is 0 wide; open, 0.6 of the window (440 to 660) after
// a 12 gap, reached over 300 ms. Its content keeps the open width throughout and is clipped
// while the pane grows or shrinks.
class TableDetailPane : public QWidget {
public:
    static constexpr int kGap = 12;

    TableDetailPane(OrdersBloc& bloc, OrdersDetailPaneDeps deps, QWidget* parent = nullptr);

    void setOpen(bool open);
    bool isOpen() const { return open_; }
    // The open width for a window width.
    static int openWidthFor(int windowWidth);
    int openWidth() const;
    QWidget* content() const { return content_; }
    OrdersDetailPane* detail() const { return detail_; }
    bool isAnimating() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {shown_, 0}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setShown(int width);
    void placeContent();
    int target() const { return open_ ? openWidth() + kGap : 0; }

    bool open_ = false;
    int shown_ = 0;
    QWidget* content_;
    OrdersDetailPane* detail_;
    QVariantAnimation* animation_;
};

// The orders table: the active scope's current list, one server page at a time through the
// split's page window (shared with the cards view), in the kit's table card with its search
// field, the filter button and the column chooser; the detail pane beside it while an order
// is selected, when only the compact set of columns shows.
class OrdersTableView : public QWidget {
public:
    OrdersTableView(OrdersBloc& bloc, OrdersTableDeps deps, CursorPageWindow& window, QWidget* parent = nullptr);
    ~OrdersTableView() override;

    AppDataTableCard* card() const { return card_; }
    TableDetailPane* detailPane() const { return pane_; }
    TextController* searchText() const { return search_.get(); }
    // The orders of the page on screen, by orderRowKey.
    const QHash<QString, OrderPtr>& pageOrders() const { return byKey_; }
    int rebuildCount() const { return rebuilds_; }

    // The fields kept while an order is selected.
    static QStringList compactFields(OrderDataset dataset);
    // A tap on a row: the order of its "_id" and "_type" in the current list is selected; a row
    // without either, or whose order has left the list, selects nothing.
    void selectRow(const GridRow& row);

private:
    struct Shown {
        OrderDataset dataset = OrderDataset::all;
        QString tab;
        OrderList list;
        std::optional<int> selectedId;
        std::optional<OrderType> selectedType;
        std::optional<OrderConfigEntity> config;
        QString language;
        bool operator==(const Shown&) const = default;
    };

    void onState();
    void rebuild();
    void applyColumnVisibility();
    void syncSearchField(const OrdersState& state, bool datasetChanged);
    QWidget* buildFooter(const OrdersState& state, const OrderList& list, int rowCount);
    void retranslate();

    QPointer<OrdersBloc> bloc_;
    OrdersTableDeps deps_;
    CursorPageWindow& window_;
    std::unique_ptr<TextController> search_;
    AppDataTableCard* card_ = nullptr;
    QWidget* footerHost_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* empty_ = nullptr;
    TableDetailPane* pane_ = nullptr;
    QPointer<GridController> manager_;
    QHash<QString, OrderPtr> byKey_;
    std::optional<Shown> shown_;
    QString shownSearch_;
    OrderDataset typedIn_ = OrderDataset::all;  // the scope the field was last typed in
    bool appliedSelection_ = false;
    OrderDataset appliedDataset_ = OrderDataset::all;
    int rebuilds_ = 0;
};
