#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <utility>

#include "features/orders_management/view/state/orders_enums.h"
#include "features/orders_management/view/widgets/header/orders_choice_button.h"

class AppCountBadge;
class AppSegmentedIconToggle;
class KitText;
class OrdersBloc;
class QGridLayout;
class QHBoxLayout;
class QLabel;
struct OrdersState;

// A title split at its last blank: the part before it, and the rest from the blank on with
// "...." appended; no rest for a text without a blank or whose last blank is its first character.
std::pair<QString, QString> splitOrdersTitle(const QString& text);

// "Orders List": the first word in the large title style, the rest and four dots in the primary
// colour.
class OrdersTitle : public QWidget {
public:
    explicit OrdersTitle(QWidget* parent = nullptr);
    QString head() const { return parts_.first; }
    QString tail() const { return parts_.second; }
    QColor headColor() const;
    QColor tailColor() const;

private:
    void retranslate();
    QLabel* label_;
    std::pair<QString, QString> parts_;
};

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

// The wide shell's title bar on the card surface: the title on one side, the dataset and view
// toggles on the other (wrapping below the title when short); in the kitchen view only the
// view toggle.
class OrdersTitleBar : public QWidget {
public:
    explicit OrdersTitleBar(OrdersBloc& bloc, QWidget* parent = nullptr);

    OrdersTitle* title() const { return title_; }
    OrdersDatasetToggle* datasetToggle() const { return datasets_; }
    OrdersViewToggle* viewToggle() const { return views_; }
    bool isWrapped() const { return wrapped_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render(const OrdersState& state);
    void relayout();

    QPointer<OrdersBloc> bloc_;
    QGridLayout* grid_;
    OrdersTitle* title_;
    QWidget* group_;
    OrdersDatasetToggle* datasets_;
    OrdersViewToggle* views_;
    std::optional<OrderView> view_;
    bool wrapped_ = false;
};
