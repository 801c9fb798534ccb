#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "features/orders_management/domain/entities/order_config_entity.h"
#include "features/orders_management/view/state/order_list.h"
#include "features/orders_management/view/state/orders_enums.h"
#include "features/orders_management/view/widgets/header/orders_choice_button.h"

class OrdersBloc;
class QHBoxLayout;
class QScrollArea;
class QStackedWidget;
struct OrdersState;

// One status tab: its label only; the selected one in the primary colour over a 2-high
// underline, the others smaller in the outline colour. Only an unselected tab reports a press.
class OrdersStatusTab : public OrdersChoiceButton {
public:
    OrdersStatusTab(OrderTabDef tab, bool selected, QWidget* parent = nullptr);

    const OrderTabDef& tab() const { return tab_; }
    bool isSelectedTab() const { return isChosen(); }
    QString label() const;
    QColor labelColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QFont labelFont() const;

    OrderTabDef tab_;
};

// Eight shimmering 74 x 25 pills, "Loading tabs", while the configuration loads.
class OrdersTabSkeletons : public QWidget {
public:
    explicit OrdersTabSkeletons(QWidget* parent = nullptr);
    static constexpr int kCount = 8;
};

// The status tabs of the active dataset in one horizontally scrolling row over a 2-high track:
// the configuration's tabs, else the built-in six; placeholders while the configuration loads
// and none is held. Pressing an unselected tab sends SelectTab.
class OrdersStatusTabs : public QWidget {
public:
    explicit OrdersStatusTabs(OrdersBloc& bloc, QWidget* parent = nullptr);

    // The tabs shown now (none while the placeholders show).
    QList<OrdersStatusTab*> tabs() const { return tabs_; }
    bool showsSkeletons() const;
    int rebuilds() const { return rebuilds_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the row shows; it rebuilds when this changes.
    struct Shown {
        OrderDataset dataset = OrderDataset::all;
        QString activeTab;
        std::optional<OrderConfigEntity> config;
        SchemaStatus configStatus = SchemaStatus::idle;
        TabCounts counts;
        bool operator==(const Shown&) const = default;
    };
    void render(const OrdersState& state);
    void rebuild();

    QPointer<OrdersBloc> bloc_;
    std::optional<Shown> shown_;
    QStackedWidget* stack_;
    OrdersTabSkeletons* skeletons_;
    QScrollArea* scroll_;
    QWidget* row_;
    QHBoxLayout* rowLayout_;
    QList<OrdersStatusTab*> tabs_;
    int rebuilds_ = 0;
};
