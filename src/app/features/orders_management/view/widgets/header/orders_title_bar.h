#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "features/orders_management/view/state/orders_enums.h"
#include "features/orders_management/view/widgets/header/orders_choice_button.h"

class AppCountBadge;
class AppPageHeader;
class AppSegmentedIconToggle;
class KitText;
class OrdersBloc;
class QHBoxLayout;
struct OrdersState;

// One segment of the dataset toggle: its label and count badge; filled and outlined when it is
// the active dataset, which has no press action.
class OrdersDatasetSegment : public OrdersChoiceButton {
public:
    OrdersDatasetSegment(OrderDataset dataset, QWidget* parent = nullptr);

    void setShown(bool selected, int count);
    OrderDataset dataset() const { return dataset_; }
    bool isSelectedSegment() const { return isChosen(); }
    int count() const { return count_; }
    QString label() const;
    QColor labelColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void placeBadge();
    OrderDataset dataset_;
    int count_ = -1;
    AppCountBadge* badge_ = nullptr;
};

// The pill of the three datasets (all, orders, sub-orders) with their counts; pressing another
// dataset sends SelectDataset.
class OrdersDatasetToggle : public QWidget {
public:
    explicit OrdersDatasetToggle(OrdersBloc& bloc, QWidget* parent = nullptr);
    const QList<OrdersDatasetSegment*>& segments() const { return segments_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render(const OrdersState& state);
    QPointer<OrdersBloc> bloc_;
    QList<OrdersDatasetSegment*> segments_;
};

// Cards, table and kitchen as icon segments; choosing another sends SetView.
class OrdersViewToggle : public QWidget {
public:
    explicit OrdersViewToggle(OrdersBloc& bloc, QWidget* parent = nullptr);
    AppSegmentedIconToggle* toggle() const { return toggle_; }
    OrderView view() const { return view_; }
    // Presses the segment of the view (as a tap would).
    void choose(OrderView view);

private:
    void rebuild();
    QPointer<OrdersBloc> bloc_;
    QHBoxLayout* box_;
    AppSegmentedIconToggle* toggle_ = nullptr;
    OrderView view_ = OrderView::cards;
};

// The wide shell's title bar on the card surface: the page header, "Orders List....", with the
// dataset and view toggles as its actions (wrapping below the title when short); in the kitchen
// view only the view toggle.
class OrdersTitleBar : public QWidget {
public:
    explicit OrdersTitleBar(OrdersBloc& bloc, QWidget* parent = nullptr);

    AppPageHeader* title() const { return header_; }
    OrdersDatasetToggle* datasetToggle() const { return datasets_; }
    OrdersViewToggle* viewToggle() const { return views_; }
    bool isWrapped() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render(const OrdersState& state);

    QPointer<OrdersBloc> bloc_;
    QHBoxLayout* box_;
    AppPageHeader* header_;
    OrdersDatasetToggle* datasets_;
    OrdersViewToggle* views_;
    std::optional<OrderView> view_;
};
