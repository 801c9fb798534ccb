#pragma once

#include <QWidget>

class CursorPageWindow;
class DesktopSplitView;
class OrdersDetailPane;
class OrdersListPane;
struct OrdersShellDeps;

// The cards view: the list pane beside the order detail pane, 3 : 4 with a 4 gap.
class OrdersCardsView : public QWidget {
public:
    OrdersCardsView(const OrdersShellDeps& deps, CursorPageWindow& window, QWidget* parent = nullptr);

    OrdersListPane* listPane() const { return list_; }
    OrdersDetailPane* detailPane() const { return detail_; }
    DesktopSplitView* split() const { return split_; }

private:
    DesktopSplitView* split_;
    OrdersListPane* list_;
    OrdersDetailPane* detail_;
};
